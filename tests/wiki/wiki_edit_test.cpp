// Writing the wiki against the stand-in: the page editor from the page screen and from the page
// list, its reason prompt and failures, and new pages from the page list.
#include <fstream>

#include "olvo_paths.h"

#include "compose/screens/ask.h"
#include "text/markdown.h"
#include "wiki/screens/new_wiki_page_screen.h"
#include "wiki/screens/wiki_editor_screen.h"
#include "wiki_fixture.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// The stored markdown of r/olvo4reddit's index. The editor must show exactly this, with the link's
// target in it, and not the rendered text of the page screen.
constexpr const char* kSource = "# Olvo For Reddit\n\nSee [the keys](/r/olvo4reddit/wiki/keys).";

// The page editor and the new-page screen both live in the slot w->rewpanel. editor() and
// new_page() tell them apart by type and give null for a hidden screen, so a check on one of them
// covers both what is open and whether it is shown.
class WikiEditTest : public WikiTest {
 protected:
  // r/olvo4reddit's listing, then "Wiki.": its index, which the user moderates.
  void open_index() {
    open_subreddit("olvo4reddit");
    w->view_wiki2();
    ASSERT_TRUE(page());
    ASSERT_TRUE(page()->edit);
  }
  WikiEditorScreen* editor() const {
    auto* screen = dynamic_cast<WikiEditorScreen*>(w->rewpanel.get());
    return screen && screen->IsShown() ? screen : nullptr;
  }
  NewWikiPageScreen* new_page() const {
    auto* screen = dynamic_cast<NewWikiPageScreen*>(w->rewpanel.get());
    return screen && screen->IsShown() ? screen : nullptr;
  }
  // The reason prompt, answered `answer` (empty: cancelled).
  static void reason(harness::Dialogs& dialogs, const std::string& answer) {
    // The handler runs when the prompt opens, after this function has returned, hence the copy of
    // the answer. An empty answer presses Cancel, so these tests cannot confirm the prompt with a
    // blank reason.
    dialogs.dialog<mkm>([answer](mkm& d) {
      EXPECT_EQ(d.GetTitle(), "Please enter a reason for your edit. This may not be left blank.");
      d.SetValue(wxString::FromUTF8(answer));
      return answer.empty() ? wxID_CANCEL : wxID_OK;
    });
  }
  std::vector<standin::Recorded> edits() {
    return server->requests_to("POST", "r/olvo4reddit/api/wiki/edit");
  }
};

TEST_F(WikiEditTest, EditFromThePageSavesWithAReasonAndShowsTheNewText) {
  open_index();
  click(page()->edit);
  ASSERT_TRUE(editor());
  EXPECT_FALSE(w->wppanel->IsShown());
  EXPECT_EQ(ui::accessible_name(editor()->text), "Page Editor.");
  EXPECT_EQ(editor()->text->GetValue().utf8_string(), kSource);
  EXPECT_EQ(editor()->text->GetInsertionPoint(), 0);
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, editor()->text); }));
  harness::reset_recorders();
  ASSERT_TRUE(press(w, 0, WXK_F1));
  EXPECT_THAT(harness::spoken(), ElementsAre("This is the wiki page editor. The page's markdown "
                                             "source is in the text field; tab to Save., which "
                                             "asks for a reason, or to Cancel."));

  // No reason, no request: the editor stays as it is.
  {
    harness::Dialogs expected;
    // The cancelled prompt is the only dialog expected: no request follows it, and so no message
    // about a result.
    reason(expected, "");
    click(editor()->save);
  }
  EXPECT_TRUE(edits().empty());
  ASSERT_TRUE(editor());

  // Holds a link and a final newline: the newline shows whether the text is sent exactly as typed,
  // and the link matters for the "k" check further down.
  const std::string typed = "# Keys\n\nAlt+Left goes [back](/r/olvo4reddit/wiki/keys).\n";
  editor()->text->SetValue(wxString::FromUTF8(typed));
  {
    harness::Dialogs expected;
    reason(expected, "fix");
    expected.message(wxOK, "Page saved!");
    click(editor()->save);
  }
  EXPECT_EQ(harness::shown_dialogs().back().title, "Awesome!");
  auto sent_edits = edits();
  ASSERT_EQ(sent_edits.size(), 1u);
  // The source goes out byte for byte, as typed and not as rendered.
  EXPECT_EQ(sent_edits[0].form_value("content"), typed);
  EXPECT_EQ(sent_edits[0].form_value("page"), "index");
  EXPECT_EQ(sent_edits[0].form_value("reason"), "fix");
  EXPECT_FALSE(w->rewpanel);
  ASSERT_TRUE(page());
  // After a save the page shows the typed markdown as rendered by the program's own parser, so the
  // expected text is made the same way. The parser's carriage returns are removed because the text
  // control's value has none.
  std::string shown = text::parse_markdown(typed, g.mode);
  std::erase(shown, '\r');
  EXPECT_EQ(page()->text->GetValue().utf8_string(), shown);
  EXPECT_EQ(page()->text->GetDocumentCaret(), 0);
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, page()->text); }));
  // The old document is gone with the old text: "k" jumps nowhere.
  harness::reset_recorders();
  // The typed text does contain a link, so silence here shows that the keys no longer use the HTML
  // document of the earlier text.
  key(GDK_KEY_k);
  EXPECT_EQ(page()->text->GetDocumentCaret(), 0);
  EXPECT_TRUE(harness::spoken().empty());

  // The editor reads the page again: it shows what was saved.
  click(page()->edit);
  ASSERT_TRUE(editor());
  EXPECT_EQ(editor()->text->GetValue().utf8_string(), typed);
  // "Cancel." sends nothing and brings the page back.
  click(editor()->cancel);
  // Still the one save from before: neither reopening the editor nor cancelling it sends an edit.
  EXPECT_EQ(edits().size(), 1u);
  ASSERT_TRUE(page());
  EXPECT_EQ(page()->text->GetValue().utf8_string(), shown);
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, page()->text); }));
}

TEST_F(WikiEditTest, EditFromThePageListComesBackToTheList) {
  open_index();
  click(page()->page_list);
  ASSERT_TRUE(page_list_shown());
  // editwikipage takes its page from cur_page, which the list's menu would have set. The rows are
  // index, keys and faq, so entry 1 is "keys".
  w->cur_page = g.pages[1];  // "keys", as the list's menu chooses it
  // The argument names the place to return to. Both "Save." and "Cancel." then lead to the page
  // list, where the same editor opened from a page goes back to that page.
  w->editwikipage(WikiScreens::kEditFromPageList);
  ASSERT_TRUE(editor());
  EXPECT_FALSE(page_list_shown());
  EXPECT_EQ(editor()->text->GetValue().utf8_string(), "Alt+Left goes back.");
  {
    harness::Dialogs expected;
    reason(expected, "typo");
    expected.message(wxOK, "Page saved!");
    click(editor()->save);
  }
  ASSERT_EQ(edits().size(), 1u);
  EXPECT_EQ(edits()[0].form_value("page"), "keys");
  ASSERT_TRUE(page_list_shown());
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, w->pages); }));

  // cur_page is still "keys", so the editor can be opened again without choosing a page.
  w->editwikipage(WikiScreens::kEditFromPageList);
  click(editor()->cancel);
  EXPECT_EQ(edits().size(), 1u);
  ASSERT_TRUE(page_list_shown());
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, w->pages); }));
}

TEST_F(WikiEditTest, AConflictKeepsTheEditorAndAnUnreadableSourceIsSaid) {
  open_index();
  std::ifstream in(OLVO_CORPUS_DIR "/http__409_wiki_edit_conflict.json");
  // The extra parentheses around the first iterator keep this from being read as a function
  // declaration. A file that cannot be opened gives an empty string, which the next check catches.
  const std::string conflict((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  ASSERT_THAT(conflict, HasSubstr("EDIT_CONFLICT"));
  server->fail("POST", "r/olvo4reddit/api/wiki/edit", {.status = 409, .body = conflict});
  click(page()->edit);
  // Text that differs from the stored source, so that keeping the user's words can be told apart
  // from loading the page again.
  editor()->text->SetValue("mine");
  {
    harness::Dialogs expected;
    reason(expected, "fix");
    expected.message(wxOK, "An error cropped up while editing this page.");
    click(editor()->save);
  }
  // The message joins the status, 409, with the error code found in the response's body.
  EXPECT_THAT(harness::shown_dialogs().back().message.utf8_string(),
              StartsWith("An error cropped up while editing this page. Extra information: "
                         "Unknown Conflict(409)(EDIT_CONFLICT)"));
  ASSERT_TRUE(editor());
  EXPECT_EQ(editor()->text->GetValue(), "mine");
  click(editor()->cancel);

  // A source that cannot be read opens no editor whose "Save." would write the failure's words
  // over the page.
  server->fail("GET", "r/olvo4reddit/wiki/index", {.status = 500});
  {
    // Opening the editor reads the page from the server again, so the failure just set up meets
    // this click even though the page is already on the screen.
    harness::Dialogs expected;
    expected.message(wxOK, "Unable to retrieve page.");
    click(page()->edit);
  }
  EXPECT_FALSE(editor());
  ASSERT_TRUE(page());
  EXPECT_TRUE(page()->IsShown());
  // Refused requests are recorded too: the count of 1 is the conflicting save, and the failed
  // opening added none.
  EXPECT_EQ(edits().size(), 1u) << "only the refused save";
}

TEST_F(WikiEditTest, ANewPageNamedAsOneTheWikiHasAsksBeforeReplacingItAndKeepsOneRow) {
  open_subreddit("Blind");
  w->view_wiki2();
  click(page()->page_list);
  const auto before = page_rows();
  ASSERT_THAT(before, ElementsAre("index", "faq", "tools/screen_readers", "New Page.", "Back."));
  // "New Page." is the last row but one, before "Back.": with five rows this is index 3. Counting
  // from the end holds however many pages the wiki has.
  w->swp(w->pages->GetItemCount() - 2);
  ASSERT_TRUE(new_page());
  // Titles are turned into page names before they are compared, so "FAQ" becomes "faq" and meets
  // the existing page.
  new_page()->title->SetValue("FAQ");
  new_page()->body->SetValue("A new answer.");
  const std::string question = "A page named faq already exists. Are you sure you wish to replace it?";
  {
    harness::Dialogs expected;
    expected.message(wxNO, question);
    click(new_page()->save);
  }
  EXPECT_EQ(harness::shown_dialogs().back().message, question);
  EXPECT_EQ(harness::shown_dialogs().back().title, "Question.");
  EXPECT_TRUE(server->requests_to("POST", "r/Blind/api/wiki/edit").empty());
  ASSERT_TRUE(new_page()) << "No keeps the screen and its fields";
  EXPECT_EQ(new_page()->body->GetValue(), "A new answer.");

  {
    harness::Dialogs expected;
    expected.message(wxYES, question);
    click(new_page()->save);
  }
  const auto sent = server->requests_to("POST", "r/Blind/api/wiki/edit");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].form_value("page"), "faq");
  ASSERT_TRUE(page_list_shown());
  // Replacing a page must not add a second row for it: the list is the same as before the save.
  EXPECT_EQ(page_rows(), before);
  // Opens the replaced page from its old row, to see that the row leads to the new text.
  enter_on(w->pages, 1);
  EXPECT_EQ(shown_page(), "faq");
  EXPECT_THAT(page()->text->GetValue().utf8_string(), HasSubstr("A new answer."));
}

// The question as the toolkit shows it, answered with the keyboard: Tab from "Yes" goes to
// "No" and not to the question's text, where Enter would have answered Yes.
TEST_F(WikiEditTest, TabFromYesInTheReplaceQuestionReachesNoAndEnterThereKeepsThePage) {
  open_subreddit("Blind");
  w->view_wiki2();
  click(page()->page_list);
  w->swp(w->pages->GetItemCount() - 2);
  ASSERT_TRUE(new_page());
  new_page()->title->SetValue("FAQ");
  new_page()->body->SetValue("A new answer.");
  std::vector<std::string> focus;
  {
    // shown_message hands the real dialog to the callback, so the keys pass through the toolkit's
    // own focus handling. The other tests answer the question with a button id, which would not
    // notice where Tab goes.
    harness::Dialogs expected;
    expected.shown_message("Are you sure you wish to replace it?", [&](GtkWidget* box) {
      // Noted before and after Tab: the focus starts on "Yes" and must be on "No" when Return is
      // pressed.
      focus.push_back(focused_text(box));
      press_real_key(box, GDK_KEY_Tab, GdkModifierType(0));
      focus.push_back(focused_text(box));
      press_real_key(box, GDK_KEY_Return, GdkModifierType(0));
    });
    click(new_page()->save);
  }
  EXPECT_THAT(focus, ElementsAre("Yes", "No"));
  // With the focus on "No", Return must refuse: the page is not replaced.
  EXPECT_TRUE(server->requests_to("POST", "r/Blind/api/wiki/edit").empty());
  ASSERT_TRUE(new_page()) << "No keeps the screen and its fields";
  EXPECT_EQ(new_page()->body->GetValue(), "A new answer.");
}

TEST_F(WikiEditTest, ANewPageNeedsABodyAndATitleAndJoinsTheList) {
  open_subreddit("Blind");
  w->view_wiki2();
  click(page()->page_list);
  enter_on(w->pages, w->pages->GetItemCount() - 2);  // "New Page."
  ASSERT_TRUE(new_page());
  EXPECT_FALSE(page_list_shown());
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, new_page()->title); }));
  auto creations = [&] { return server->requests_to("POST", "r/Blind/api/wiki/edit"); };
  // The first two cases fix the order of the checks: with both fields empty, or only the body, the
  // message is about the body. The title is asked for once there is a body.
  struct Case {
    const char* title;
    const char* body;
    const char* message;
  } refused[] = {
      {"", "", "Body is required to create the page"},
      {"My Page", "", "Body is required to create the page"},
      {"", "b", "Title is required to create the page"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.message);
    new_page()->title->SetValue(c.title);
    new_page()->body->SetValue(c.body);
    {
      harness::Dialogs expected;
      expected.message(wxOK, c.message);
      click(new_page()->save);
    }
    EXPECT_EQ(harness::shown_dialogs().back().message, c.message);
    EXPECT_EQ(harness::shown_dialogs().back().title, "Oops.");
    ASSERT_TRUE(new_page());
  }
  // The refusals above happen before any request is made, so the server has seen nothing yet.
  EXPECT_TRUE(creations().empty());

  // A refusal keeps the screen and its fields.
  new_page()->title->SetValue("My Page");
  new_page()->body->SetValue("b");
  // Refuses one request only, so the second click on "Save." goes through with the fields
  // untouched.
  server->fail("POST", "r/Blind/api/wiki/edit", {.status = 500, .times = 1});
  {
    harness::Dialogs expected;
    expected.message(wxOK, "Error creating page.");
    click(new_page()->save);
  }
  ASSERT_TRUE(new_page());
  EXPECT_EQ(new_page()->title->GetValue(), "My Page");

  click(new_page()->save);
  auto sent_creations = creations();
  // The refused attempt counts as well, so the accepted one is at index 1.
  ASSERT_EQ(sent_creations.size(), 2u);
  // The name sent is the title in lower case with its space as an underscore: "My Page" becomes
  // "my_page". The list below shows the title as it was typed.
  EXPECT_EQ(sent_creations[1].form_value("page"), "my_page");
  EXPECT_EQ(sent_creations[1].form_value("content"), "b");
  // The reason is optional for a new page, unlike for an edit: left empty, it is sent empty and no
  // prompt asks for it.
  EXPECT_EQ(sent_creations[1].form_value("reason"), "");
  EXPECT_FALSE(w->rewpanel);
  ASSERT_TRUE(page_list_shown());
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, w->pages); }));
  EXPECT_THAT(page_rows(),
              ElementsAre("index", "faq", "tools/screen_readers", "My Page", "New Page.", "Back."));
  // The new row comes after the three existing pages, at index 3. It shows "My Page" but has to
  // open "my_page", the name the server knows.
  enter_on(w->pages, 3);
  EXPECT_EQ(shown_page(), "my_page");
  // Read through a new object, so the text comes from the server and not from the screen that
  // created the page.
  EXPECT_EQ(reddit::LazyWikiPage(g.reddit, "Blind", "my_page").content_md(), "b");
  EXPECT_THAT(page()->text->GetValue().utf8_string(), HasSubstr("b"));
}

TEST_F(WikiEditTest, CancellingANewPageLeavesTheListAsItWas) {
  open_subreddit("Blind");
  w->view_wiki2();
  click(page()->page_list);
  const auto before = page_rows();
  w->swp(w->pages->GetItemCount() - 2);
  ASSERT_TRUE(new_page());
  // Puts something in the form, so that cancelling has text to discard; no question about it is
  // expected.
  new_page()->body->SetValue("never sent");
  click(new_page()->cancel);
  EXPECT_TRUE(server->requests_to("POST", "r/Blind/api/wiki/edit").empty());
  ASSERT_TRUE(page_list_shown());
  // Neither a row for the abandoned page nor a change in the order may remain.
  EXPECT_EQ(page_rows(), before);
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, w->pages); }));
}

TEST_F(WikiEditTest, TheScreenReaderSeesTheNewPagesFields) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  open_subreddit("Blind");
  w->view_wiki2();
  click(page()->page_list);
  w->newpage();
  // Gives the new screen time to appear in the accessibility tree before it is read.
  harness::pump(300);
  const std::string dump = harness::accessibility_dump();
  EXPECT_THAT(dump, HasSubstr("text \"Page Title.\"")) << dump;
  EXPECT_THAT(dump, HasSubstr("text \"Page Editor.\"")) << dump;
  EXPECT_THAT(dump, HasSubstr("text \"Page creation reason, optional.\"")) << dump;
  EXPECT_THAT(dump, HasSubstr("label \"Cretqaion reason, optional.\"")) << dump;
}

}  // namespace
