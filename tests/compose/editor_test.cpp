// Every editor's body: F7 walks the text and corrects whole words, Space and Return warn of an
// unknown word, and the context menu writes markdown or corrects the word at the caret.
#include "compose/editor.h"

#include "compose/screens/ask.h"
#include "compose_fixture.h"
#include "core/output.h"

namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;

class EditorTest : public ComposeTest {
 protected:
  // A multi-line prompt holding `text`, as every editor's body works.
  mkm& editor(const wxString& text) {
    prompt_ = std::make_unique<mkm>(g.cl, "Your text.", "", true);
    prompt_->SetValue(text);
    return *prompt_;
  }

  // F7 in the body; the check must end with the box reporting `corrections`.
  void check(mkm& e, int corrections, harness::Dialogs& d) {
    d.message(wxOK, "Spell check complete. A total of " + std::to_string(corrections) +
                        " corrections were mmade.");
    key_down(e.body, WXK_F7);
  }

  void TearDown() override {
    prompt_.reset();
    ComposeTest::TearDown();
  }

 private:
  std::unique_ptr<mkm> prompt_;
};

TEST_F(EditorTest, F7AsksOncePerWordAndCorrectsWholeWords) {
  const struct {
    const char* text;
    const char* asked;
    const char* choice;
    const char* result;
  } cases[] = {
      {"teh cat teh", "teh", "the", "the cat the"},
      // Whole words only: "this" keeps its "th".
      {"th this th", "th", "the", "the this the"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    mkm& e = editor(c.text);
    e.body->SetInsertionPoint(4);
    {
      harness::Dialogs d;
      d.dialog<correction_dlg>([&](correction_dlg& dlg) {
        EXPECT_EQ(dlg.word, c.asked);
        EXPECT_EQ(dlg.recip->GetValue(), c.asked);
        EXPECT_EQ(dlg.bmenu->GetFocusedItem(), 0);
        return choose_suggestion(dlg, c.choice);
      });
      check(e, 1, d);
    }
    EXPECT_EQ(e.GetValue(), c.result);
    EXPECT_EQ(harness::shown_dialogs().back().title, "Great!");
    EXPECT_EQ(e.body->GetInsertionPoint(), 4) << "the caret comes back to the same number";
  }
}

TEST_F(EditorTest, F7OnAnEmptyBodyReportsNoCorrections) {
  mkm& e = editor("");
  harness::Dialogs d;
  check(e, 0, d);
}

// Leaving a word alone is not counted, and a word added to the dictionary is known from then
// on, also to the next check and to a new checker.
TEST_F(EditorTest, LeavingOrAddingAWordChangesNothingAndAddedWordsAreKnown) {
  mkm& e = editor("Olvo and Zuvo");
  {
    harness::Dialogs d;
    d.dialog<correction_dlg>([](correction_dlg& dlg) {
      EXPECT_EQ(dlg.word, "Olvo");
      dlg.endit();
      return dlg.GetReturnCode();
    });
    d.dialog<correction_dlg>([](correction_dlg& dlg) {
      EXPECT_EQ(dlg.word, "Zuvo");
      return wxID_CANCEL;  // the close box
    });
    check(e, 0, d);
  }
  {
    harness::Dialogs d;
    d.dialog<correction_dlg>([](correction_dlg& dlg) {
      dlg.addword();
      return dlg.GetReturnCode();
    });
    d.dialog<correction_dlg>([](correction_dlg& dlg) {
      dlg.addword();
      return dlg.GetReturnCode();
    });
    check(e, 0, d);
  }
  EXPECT_EQ(e.GetValue(), "Olvo and Zuvo");
  EXPECT_THAT(g.added, ElementsAre("Olvo", "Zuvo"));
  harness::Dialogs d;
  check(e, 0, d);  // asks nothing
}

TEST_F(EditorTest, SpaceOrReturnAfterAnUnknownWordPlaysTheWarning) {
  const struct {
    const char* text;
    int key;
    bool spc;
    const char* pack;
    bool warned;
  } cases[] = {
      {"I said helo", WXK_SPACE, true, "default", true},
      {"I said\nhelo", WXK_RETURN, true, "default", true},
      {"I said hello", WXK_SPACE, true, "default", false},
      {"I said helo", WXK_SPACE, false, "default", false},
      {"I said helo", WXK_SPACE, true, "No sounds.", false},
      {"I said helo", 'a', true, "default", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    harness::audio().clear();
    g.spc = c.spc;
    g.pack = c.pack;
    share_output_settings();
    mkm& e = editor(c.text);
    key_down(e.body, c.key);
    if (c.warned)
      EXPECT_THAT(harness::played(), ElementsAre(EndsWith("packs/default/badword.ogg")));
    else
      EXPECT_THAT(harness::played(), IsEmpty());
    EXPECT_EQ(e.GetValue(), c.text) << "the check never changes the text";
  }
}

// The dictionary is left unread until an editor opens, which reads it on a worker; a word
// typed meanwhile waits for that read rather than passing unchecked, and the user's words
// added before it are known.
TEST_F(EditorTest, TheFirstEditorReadsTheDictionaryAndItsFirstWordIsChecked) {
  g.spellchecker = SpellChecker::with_words("en", {"zuvo"});
  EXPECT_FALSE(g.spellchecker->loaded());
  g.spc = true;
  share_output_settings();
  mkm& e = editor("zuvo helo");
  key_down(e.body, WXK_SPACE);
  EXPECT_THAT(harness::played(), ElementsAre(EndsWith("packs/default/badword.ogg")));
  ASSERT_TRUE(harness::settle());
  EXPECT_TRUE(g.spellchecker->loaded());
  EXPECT_TRUE(g.spellchecker->check("zuvo"));
}

TEST_F(EditorTest, TheMenuOffersSuggestionsOnlyForAnUnknownWord) {
  mkm& e = editor("a wrod here");
  menu_at(e, 0, "");
  EXPECT_EQ(menu_rows.size(), 8u);
  EXPECT_EQ(menu_rows.front(), "Heading Level 1.");
  EXPECT_EQ(menu_rows.back(), "Block Quote.");

  {
    harness::Dialogs d;
    d.dialog<correction_dlg>([](correction_dlg& dlg) {
      EXPECT_EQ(dlg.word, "wrod");
      return choose_suggestion(dlg, "word");
    });
    menu_at(e, 4, "Suggestions...");
  }
  EXPECT_EQ(menu_rows.size(), 9u);
  EXPECT_EQ(menu_rows.front(), "Suggestions...");
  EXPECT_EQ(e.GetValue(), "a word here");
  EXPECT_EQ(e.body->GetInsertionPoint(), 4);
}

TEST_F(EditorTest, TheMenuWritesMarkdownAtTheCaret) {
  const struct {
    const char* row;
    const char* result;
  } cases[] = {{"Heading Level 4.", "ab#### cd"},
               {"Heading Level 1.", "ab# cd"},
               {"Block Quote.", "ab> cd"}};
  for (const auto& c : cases) {
    mkm& e = editor("abcd");
    menu_at(e, 2, c.row);
    EXPECT_EQ(e.GetValue(), c.result) << c.row;
  }
}

// Each row keeps its command id from one opening to the next, so that opening the menu uses up
// none of the toolkit's ids.
TEST_F(EditorTest, TheMenuRowsKeepTheirIdsAtEveryOpening) {
  mkm& e = editor("abcd");
  std::vector<std::vector<int>> openings;
  for (int i = 0; i < 3; ++i) {
    ui::set_menu_chooser([&](wxMenu& menu) {
      std::vector<int> ids;
      for (wxMenuItem* item : menu.GetMenuItems()) ids.push_back(item->GetId());
      openings.push_back(ids);
      return static_cast<int>(wxID_NONE);
    });
    wxContextMenuEvent event(wxEVT_CONTEXT_MENU, e.body->GetId());
    event.SetEventObject(e.body);
    e.body->HandleWindowEvent(event);
  }
  ASSERT_EQ(openings.size(), 3u);
  EXPECT_FALSE(openings[0].empty());
  EXPECT_EQ(openings[1], openings[0]);
  EXPECT_EQ(openings[2], openings[0]);
  EXPECT_EQ(e.GetValue(), "abcd") << "a menu left unchosen writes nothing";
}

TEST_F(EditorTest, TheLinkRowAsksForItsDestinationThenItsText) {
  const struct {
    std::vector<int> answers;
    const char* result;
  } cases[] = {{{wxID_OK, wxID_OK}, "see [t](u)"}, {{wxID_CANCEL, wxID_CANCEL}, "see []()"}};
  for (const auto& c : cases) {
    mkm& e = editor("see ");
    harness::Dialogs d;
    d.dialog<mkm>([&](mkm& prompt) {
      EXPECT_EQ(prompt.GetTitle(), "Please enter the destination of the link.");
      prompt.SetValue("u");
      return c.answers[0];
    });
    d.dialog<mkm>([&](mkm& prompt) {
      EXPECT_EQ(prompt.GetTitle(), "Now enter the text of the link.");
      prompt.SetValue("t");
      return c.answers[1];
    });
    menu_at(e, 4, "Link.");
    EXPECT_EQ(e.GetValue(), c.result);
  }
}

// Only the multi-line prompt has the menu; both have F7.
TEST_F(EditorTest, AOneLinePromptHasNoMenuButChecks) {
  mkm prompt(g.cl, "Name?", "");
  prompt.SetValue("cat");
  menu_at(prompt, 1, "Heading Level 1.");
  EXPECT_THAT(menu_rows, IsEmpty());
  EXPECT_EQ(prompt.GetValue(), "cat");
  harness::Dialogs d;
  d.message(wxOK, "A total of 0 corrections");
  key_down(prompt.body, WXK_F7);
}

}  // namespace
