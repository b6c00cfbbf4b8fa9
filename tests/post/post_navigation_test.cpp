// Stepping between the posts of the post list, closing, and the way back.
#include <atk/atk.h>
#include <wx/button.h>

#include "compose/screens/ask.h"
#include "core/logic/post_info.h"
#include "core/logic/sources.h"
#include "post_fixture.h"

namespace {

using testing::ElementsAre;

// The tests lean on the order of this list: index 0 is p1rule, 1 is p2orca, 2 is p3link and 3 is
// p4py. Changing it changes the expected ids and labels below.
class PostSteps : public PostTest {
 protected:
  void SetUp() override {
    PostTest::SetUp();
    for (const char* id : {"p1rule", "p2orca", "p3link", "p4py"}) g.subrc.push_back(fetch(id));
  }
  // Gives an empty string when the close button is gone or is no wxButton, since dynamic_cast
  // gives null for both; a label check then fails instead of crashing the run.
  std::string close_all_label() {
    auto* b = dynamic_cast<wxButton*>(w->closebutton.get());
    return b ? b->GetLabel().utf8_string() : "";
  }
};

// Opens index 1 and steps twice, to index 3, so three posts are open and the label counts 3. Two
// closes walk back through p3link to p2orca, where the label is the single one again; the third
// has nothing left behind it and goes home.
TEST_F(PostSteps, NextPostThenCloseWalksBackToTheOpener) {
  open(g.subrc[1]);
  EXPECT_EQ(close_all_label(), "Close.");
  ASSERT_TRUE(press(w, wxACCEL_ALT, WXK_RIGHT));
  ASSERT_TRUE(press(w, wxACCEL_ALT, WXK_RIGHT));
  harness::pump();
  EXPECT_EQ(w->post.id(), "p4py");
  EXPECT_EQ(close_all_label(), "Close all 3 posts.");
  ASSERT_TRUE(comments_loaded());

  // The id is noted after each close, so the list holds the posts come back to, not those closed.
  std::vector<std::string> shown;
  for (int i = 0; i < 2; ++i) {
    w->endpost();
    harness::pump();
    shown.push_back(w->post.id());
  }
  EXPECT_THAT(shown, ElementsAre("p3link", "p2orca"));
  EXPECT_EQ(w->actual, PostScreens::kToHome);  // kept by every step
  EXPECT_EQ(close_all_label(), "Close.");
  w->endpost();
  harness::pump();
  EXPECT_EQ(w->shown_panel.get(), static_cast<wxWindow*>(w->homepanel.get()));
  EXPECT_TRUE(focused_in(w, w->homelist));
  EXPECT_TRUE(w->posthistory.empty());
  EXPECT_EQ(w->comments, nullptr);
  EXPECT_EQ(thread_pool.id2.load(), -1);
}

// The post that Alt+Right brings is heard as the first one is: filling its text reports no
// caret move, which the screen reader, with Right the last key, would read as one character.
TEST_F(PostSteps, AltRightsNewTextReportsNoCaretMoveOfItsOwn) {
  open(g.subrc[0]);
  // The focus must be in the text before the hook exists, and the wait lets the caret reports of
  // that focusing pass, so that they are not counted against the step.
  w->tt1->SetFocus();
  harness::pump(100);
  std::vector<std::string> moved;
  // The plus turns the lambda into the plain function pointer that the C interface takes. Such a
  // lambda can capture nothing, so the vector comes in through the data pointer.
  auto record = +[](GSignalInvocationHint*, guint count, const GValue* values, gpointer out) {
    auto* acc = count > 0 ? ATK_OBJECT(g_value_get_object(&values[0])) : nullptr;
    const char* name = acc ? atk_object_get_name(acc) : nullptr;
    static_cast<std::vector<std::string>*>(out)->push_back(name ? name : "");
    // TRUE keeps the hook installed; FALSE would remove it after the first emission and hide later
    // ones.
    return gboolean(TRUE);
  };
  // A signal can be looked up by name only once its interface type is loaded; this reference loads
  // it and holds it until the hook is gone.
  gpointer text_interface = g_type_default_interface_ref(ATK_TYPE_TEXT);
  const guint signal = g_signal_lookup("text-caret-moved", ATK_TYPE_TEXT);
  // An emission hook hears the signal from any object, so it also covers a text control that is
  // created by the step and could not be connected to beforehand.
  const gulong hook = g_signal_add_emission_hook(signal, 0, record, &moved, nullptr);
  press_real_key(w, GDK_KEY_Right, GDK_MOD1_MASK);
  harness::pump(200);
  // Removed before the checks, as a failed ASSERT leaves the function and the hook would go on
  // writing to a vector that no longer exists.
  g_signal_remove_emission_hook(signal, hook);
  g_type_default_interface_unref(text_interface);
  EXPECT_EQ(w->post.id(), "p2orca");
  ASSERT_TRUE(w->tt1);
  EXPECT_TRUE(focused_in(w, w->tt1));
  EXPECT_THAT(moved, testing::IsEmpty());
}

TEST_F(PostSteps, CloseAllGoesStraightBack) {
  // Opened as from the stream, so closing all three must put the focus in the stream and not in
  // the home list, though both lead to the home panel.
  open(g.subrc[0], PostScreens::kToStream);
  w->nextpost();
  w->nextpost();
  EXPECT_EQ(close_all_label(), "Close all 3 posts.");
  ASSERT_TRUE(press(w, wxACCEL_SHIFT, WXK_ESCAPE));
  harness::pump();
  EXPECT_EQ(w->shown_panel.get(), static_cast<wxWindow*>(w->homepanel.get()));
  EXPECT_TRUE(focused_in(w, w->stream));
  EXPECT_TRUE(w->posthistory.empty());
}

TEST_F(PostSteps, TheEndsOfTheListRefuseToStep) {
  open(g.subrc[0]);
  // Opening a post may speak too; clearing first leaves just the refusal to compare with.
  harness::speech().clear();
  ASSERT_TRUE(press(w, wxACCEL_ALT, WXK_LEFT));
  EXPECT_THAT(harness::spoken(), ElementsAre("You can't go further back."));
  EXPECT_EQ(w->post.id(), "p1rule");
  w->endpost();
  open(g.subrc[3]);
  harness::speech().clear();
  w->nextpost();
  EXPECT_THAT(harness::spoken(), ElementsAre("You can't go further forward."));
  // A post from elsewhere steps to the last post of the list, both ways.
  w->endpost();
  open(post::post_stub("elsewhere", "Somewhere else"));
  w->prevpost();
  EXPECT_EQ(w->post.id(), "p4py");
  // With no list at all both directions refuse, even though a post is still open.
  g.subrc.clear();
  harness::speech().clear();
  w->prevpost();
  w->nextpost();
  EXPECT_THAT(harness::spoken(),
              ElementsAre("You can't go further back.", "You can't go further forward."));
}

// Fifty posts, id0 to id49, go in and 49 stay: id0 is dropped, so id1 is at the front and id49 at
// the back.
TEST_F(PostSteps, TheHistoryKeepsTheLast49Posts) {
  for (int i = 0; i < 50; ++i) {
    w->post = post::post_stub("id" + std::to_string(i), "Post " + std::to_string(i));
    w->view_thread(PostScreens::kToHome);
    w->endpost();
  }
  harness::pump();
  ASSERT_EQ(g.viewed.size(), 49u);
  EXPECT_EQ(g.viewed.front().first, "id1");
  EXPECT_EQ(g.viewed.back(), (std::pair<std::string, std::string>{"id49", "Post 49"}));
  // Opening a post again moves it to the end instead of repeating it. The stand-in knows none
  // of these posts: closed before the events run, no screen is left to explain the missing one.
  w->post = post::post_stub("id10", "Post 10");
  // id10 is still among the 49, so the size stays 49 and only its place changes.
  w->view_thread(PostScreens::kToHome);
  EXPECT_EQ(g.viewed.size(), 49u);
  EXPECT_EQ(g.viewed.back().first, "id10");
  w->endpost();
  harness::pump();
}

TEST_F(PostTest, EnterOnAPostOfTheListOpensItAndEscapeComesBack) {
  w->homepanel->Hide();
  g.subr = std::make_shared<listings::SubredditSource>(g.reddit, "Blind");
  w->browse_sub(ListingScreens::kBackToHome);
  ASSERT_TRUE(harness::wait_until(
      [&] { return w->creddit && w->creddit->FindItem(0, listings::kLoadMore) >= 0; }));
  // The row is found by id, so the test does not depend on how the listing is sorted; -1 remains
  // if the post is missing and stops the test before a wrong row is used.
  long row = -1;
  for (size_t i = 0; i < g.subrc.size(); ++i)
    if (g.subrc[i].id() == "p2orca") row = static_cast<long>(i);
  ASSERT_GE(row, 0);
  w->creddit->SetCurrent(row);
  w->creddit->SetFocus();
  // A real key goes to whatever has the focus, so Return must wait until the list has it.
  ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, w->creddit); }));
  press_real_key(w, GDK_KEY_Return, GdkModifierType(0));
  harness::pump();

  EXPECT_EQ(w->post.id(), "p2orca");
  EXPECT_EQ(w->actual, PostScreens::kToPostList);
  EXPECT_EQ(w->shown_panel.get(), static_cast<wxWindow*>(w->postpanel.get()));
  EXPECT_FALSE(w->subredditpanel->IsShown());
  ASSERT_TRUE(comments_loaded());

  press_real_key(w, GDK_KEY_Escape, GdkModifierType(0));
  harness::pump();
  EXPECT_EQ(w->shown_panel.get(), static_cast<wxWindow*>(w->subredditpanel.get()));
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, w->creddit); }));
  EXPECT_EQ(w->creddit->GetFocusedItem(), row);
}

TEST_F(PostTest, APastedLinkOpensItsPostFromItsSubredditAndCloseGoesHome) {
  struct Case {
    const char* link;
    bool names_subreddit;
  } cases[] = {
      {"https://www.reddit.com/r/Blind/comments/p2orca/orca/", true},
      // A short link says nothing of the subreddit until the post has come.
      {"https://redd.it/p2orca", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    // The listing seen last, which the pasted post's subreddit replaces.
    g.subr = std::make_shared<listings::SubredditSource>(g.reddit, "python");
    {
      // The prompt is answered while run_reddit is still running, so the expected dialog has to be
      // set up before the call and live until it returns.
      harness::Dialogs expected;
      expected.dialog<mkm>(
          [link = c.link](mkm& d) {
            d.SetValue(link);
            return wxID_OK;
          },
          "the link prompt");
      w->run_reddit("Paste post link.");
    }
    // With the full link the subreddit is taken from the address, so it must be in place while the
    // post is still a stub. The short link can be checked only after loading, below.
    if (c.names_subreddit) {
      ASSERT_TRUE(post::is_stub(w->post)) << "the post has not come yet";
      ASSERT_TRUE(g.subr && g.subr->as_subreddit());
      EXPECT_EQ(g.subr->as_subreddit()->name(), "Blind");
    }
    ASSERT_TRUE(comments_loaded());
    EXPECT_EQ(w->post.str("title"), "Orca keeps reading the wrong line");
    ASSERT_TRUE(g.subr && g.subr->as_subreddit());
    EXPECT_EQ(g.subr->as_subreddit()->name(), "Blind");
    EXPECT_EQ(w->actual, PostScreens::kToHome);
    EXPECT_FALSE(w->homepanel->IsShown());
    w->endpost();
    harness::pump();
    EXPECT_EQ(w->shown_panel.get(), static_cast<wxWindow*>(w->homepanel.get()));
    EXPECT_TRUE(focused_in(w, w->homelist));
  }
}

}  // namespace
