// The moderator screen of r/olvo4reddit against the stand-in: opening it, its categories and
// their rows, failures, Enter by the category shown, closing it, and what the screen reader
// finds.
#include "moderation_fixture.h"
#include "text/format_corpus.h"

namespace {

using moderation::Activation;
using moderation::Branch;
using moderation::Category;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

// The expected texts are taken from the table of categories itself, so a category added there is
// expected on the screen too, in the table's order.
std::vector<std::string> category_texts() {
  std::vector<std::string> out;
  for (const auto& c : moderation::kCategories) out.emplace_back(c.text);
  return out;
}

TEST_F(ModerationTest, ModerationShowsTheCategoriesAndTheConversationsAskedOnce) {
  // The record is emptied before the screen opens, so asked[0] below is the first request that
  // opening it makes.
  server->clear_requests();
  // The listing's rows are kept to compare with at the end, when closing the screen has to bring
  // the same listing back.
  const std::vector<std::string> listing_rows = rows();
  open_moderation();
  EXPECT_FALSE(w->subredditpanel->IsShown()) << "hidden";
  EXPECT_TRUE(w->subredditpanel) << "not destroyed";
  EXPECT_THAT(harness::list_rows(w->cats), ElementsAreArray(category_texts()));
  EXPECT_EQ(ui::accessible_name(w->cats), "Categories.");
  EXPECT_EQ(w->cats->GetColumnTitle(), "Categories.");
  EXPECT_EQ(w->cats->GetFocusedItem(), 0);
  EXPECT_TRUE(w->cats->IsSelected(0));
  EXPECT_TRUE(focused_in(w, w->cats));

  EXPECT_THAT(harness::list_rows(w->moditems),
              ElementsAre("Why was my post removed?", "Moderator applications",
                          "Is <b> allowed in titles & flairs?"));
  // "Items." is the name on first opening only; once a category has been chosen the list carries
  // that category's name.
  EXPECT_EQ(ui::accessible_name(w->moditems), "Items.");
  EXPECT_EQ(w->moditems->GetColumnTitle(), "Items.");
  EXPECT_EQ(w->moditems->GetFocusedItem(), 0);
  EXPECT_TRUE(w->moditems->IsSelected(0));

  // A little more time is given after the rows have come, so that a late extra request would be on
  // record before the paths are checked.
  harness::pump(100);
  const auto asked = server->requests();
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked[0].path, "api/mod/conversations");
  EXPECT_EQ(asked[0].query_value("entity"), "olvo4reddit");
  EXPECT_EQ(asked[0].query_value("limit"), "100");
  EXPECT_EQ(asked[0].query_value("raw_json"), "1");
  for (const auto& r : asked) EXPECT_EQ(r.path, "api/mod/conversations") << "nothing else";

  // press returns whether the key was taken: F1 is, Escape is not. Escape is then also sent as a
  // real key, to cover what the toolkit itself might do with it.
  ASSERT_TRUE(press(w, 0, WXK_F1));
  EXPECT_EQ(harness::spoken().back(),
            "There are no special keystrokes for this screen, only the standard arrow keys and "
            "tab key.");
  EXPECT_FALSE(press(w, 0, WXK_ESCAPE)) << "Escape does nothing here";
  press_real_key(w, GDK_KEY_Escape, GdkModifierType(0));
  harness::pump();
  EXPECT_TRUE(w->modpanel && w->modpanel->IsShown());

  click(w->modpanel, "Close.");
  // The screen does not have to be gone when the click returns, so the test waits until the
  // pointer reads as empty.
  EXPECT_TRUE(harness::wait_until([&] { return !w->modpanel; }));
  EXPECT_TRUE(w->subredditpanel->IsShown());
  EXPECT_TRUE(focused_in(w, w->creddit));
  EXPECT_EQ(rows(), listing_rows);
}

TEST_F(ModerationTest, EachCategoryNamesTheListAndFillsItInRedditsOrder) {
  // The ban times are written in the local time zone, so it is fixed to UTC for this test;
  // elsewhere the expected hours would differ.
  formattest::TimeZone utc("UTC");
  open_moderation();
  // choose walks there with real arrow keys and selects the rows in between, so other categories
  // may start loading on the way. Waiting for the category wanted is what makes the rows below the
  // right ones.
  choose("Bans");
  ASSERT_TRUE(wait_for(Category::Bans));
  // The last row, "Add", is a command and has no ban behind it: four bans take rows 0 to 3 and the
  // command is row 4.
  EXPECT_THAT(
      harness::list_rows(w->moditems),
      ElementsAre("spam_bot_42 was banned on March 5, 2023 at 14:03:22. There are 3 days left.",
                  "troll_99 was banned permanently on February 21, 2023 at 17:20:00",
                  "shortcut_copier was banned on February 10, 2023 at 03:33:20. There are 12 "
                  "days left.",
                  "follower_seller was banned permanently on January 29, 2023 at 13:46:40", "Add"));
  EXPECT_EQ(w->moditems->GetColumnTitle(), "Bans");
  EXPECT_EQ(ui::accessible_name(w->moditems), "Bans");
  EXPECT_EQ(w->moditems->GetFocusedItem(), 0);
  EXPECT_TRUE(focused_in(w, w->cats)) << "the focus stays in the categories";

  choose("Log.");
  ASSERT_TRUE(wait_for(Category::Log));
  EXPECT_THAT(harness::list_rows(w->moditems),
              ElementsAre("banned user by olvo_tester", "removed link by quiet_heron",
                          "approved comment by olvo_tester", "reorderwidgets by release_bot"));
  // The record is emptied so that the count after the queue has loaded covers this step alone.
  server->clear_requests();
  choose("Queue.");
  ASSERT_TRUE(wait_for(Category::Queue));
  EXPECT_THAT(harness::list_rows(w->moditems),
              ElementsAre("Submission: Buy cheap followers here",
                          "Comment on Is the new release accessible?",
                          "Submission: Is the new release accessible?"));
  // Three rows are shown, but this post is asked for exactly once.
  EXPECT_EQ(server->requests_to("GET", "comments/m1post").size(), 1u);

  choose("Settings.");
  ASSERT_TRUE(wait_for(Category::Settings));
  EXPECT_THAT(harness::list_rows(w->moditems), testing::Contains("spam_links: high"));

  // Back to the conversations: they are asked again, under their own name now.
  server->clear_requests();
  choose("Conversations.");
  ASSERT_TRUE(wait_for(Category::Conversations));
  EXPECT_EQ(ui::accessible_name(w->moditems), "Conversations.");
  EXPECT_FALSE(server->requests_to("GET", "api/mod/conversations").empty());
}

TEST_F(ModerationTest, AFailedCategoryIsExplainedAndKeepsOnlyACommandRowMarkedAlways) {
  open_moderation();
  server->fail("GET", "r/olvo4reddit/about/rules", {.status = 500});
  {
    // The error box comes up while the category loads, so its answer has to be registered before
    // choose starts the request.
    harness::Dialogs expected;
    expected.message(wxOK, "An error occurred while fetching your rules. Extra information:");
    choose("Rules");
    // A failed read also ends with the category marked as shown, so the wait succeeds and the list
    // can be checked in its failed state.
    ASSERT_TRUE(wait_for(Category::Rules));
  }
  EXPECT_THAT(harness::shown_dialogs().back().message.utf8_string(),
              StartsWith("An error occurred while fetching your rules."));
  // "Add." stays under Rules even though no rule could be read, and it is focused and selected so
  // that Enter works at once.
  EXPECT_THAT(harness::list_rows(w->moditems), ElementsAre("Add."));
  EXPECT_EQ(w->moditems->GetFocusedItem(), 0);
  EXPECT_TRUE(w->moditems->IsSelected(0));
  EXPECT_EQ(ui::accessible_name(w->moditems), "Rules");
  EXPECT_EQ(w->moditems->GetColumnTitle(), "Rules");

  server->fail("GET", "r/olvo4reddit/about/banned", {.status = 500});
  {
    harness::Dialogs expected;
    expected.message(wxOK, "An error occurred while fetching your list of banned users.");
    choose("Bans");
    ASSERT_TRUE(wait_for(Category::Bans));
  }
  // Bans differs from Rules: its "Add" appears after a successful read, and a failure leaves the
  // list empty though already renamed.
  EXPECT_THAT(harness::list_rows(w->moditems), IsEmpty());
  EXPECT_EQ(ui::accessible_name(w->moditems), "Bans");
}

TEST_F(ModerationTest, ACategoryLeftBeforeItsRowsCameShowsNothingOfThem) {
  open_moderation();
  // This is no failure but a delay: the first answer about bans is held back for 400 ms, long
  // enough for the rules to be chosen and shown first.
  server->fail("GET", "r/olvo4reddit/about/banned", {.delay_ms = 400, .times = 1});
  choose("Bans");
  choose("Rules");
  ASSERT_TRUE(wait_for(Category::Rules));
  // The rules are already shown by now. Without letting things settle, the checks could pass
  // before the late answer had its chance to overwrite them.
  ASSERT_TRUE(harness::settle());
  EXPECT_EQ(w->modrows.category(), Category::Rules);
  EXPECT_THAT(harness::list_rows(w->moditems),
              ElementsAre("Be kind", "No selling", "No spam, please", "Add."));
  EXPECT_EQ(ui::accessible_name(w->moditems), "Rules");
}

TEST_F(ModerationTest, EnterGoesByTheCategoryWhoseRowsAreShown) {
  // The handlers below keep a reference to this vector, so it has to outlive each Enter sent in
  // the test.
  std::vector<Activation> taken;
  open_moderation();
  // The handlers only record what they are given, so Enter opens no detail screen and the test can
  // go on in the same view.
  for (Branch b : {Branch::Conversation, Branch::Ban, Branch::Rule, Branch::Moderator})
    w->mod_branches[b] = [&taken](const Activation& a) { taken.push_back(a); };

  enter_on(w->moditems, 1);
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].branch, Branch::Conversation);
  EXPECT_EQ(taken[0].row, 1);

  choose("Bans");
  ASSERT_TRUE(wait_for(Category::Bans));
  // The categories' focus moves to "Rules" without selecting it: nothing loads.
  w->cats->Focus(w->cats->FindItem(0, "Rules"));
  harness::pump();
  ASSERT_EQ(w->cats->GetItemText(w->cats->GetFocusedItem()), "Rules");
  enter_on(w->moditems, 0);
  // Row 4 follows the four bans and is the command row, so the branch is the same as for a ban and
  // just the command flag differs.
  enter_on(w->moditems, 4);
  ASSERT_EQ(taken.size(), 3u);
  EXPECT_EQ(taken[1].branch, Branch::Ban);
  EXPECT_FALSE(taken[1].command);
  // The row number in the activation is the index of the record, which is how a handler gets from
  // a row to its ban.
  EXPECT_EQ(w->modrows.record(taken[1].row)->thing.str("name"), "spam_bot_42");
  EXPECT_EQ(taken[2].branch, Branch::Ban);
  EXPECT_TRUE(taken[2].command);

  choose("Moderators, including invites.");
  ASSERT_TRUE(wait_for(Category::Moderators));
  EXPECT_THAT(harness::list_rows(w->moditems),
              ElementsAre("olvo_tester", "release_bot", "quiet_heron", "friendly_fern", "Invite."));
  // Four moderators take rows 0 to 3, so row 4 is "Invite.".
  enter_on(w->moditems, 4);
  ASSERT_EQ(taken.size(), 4u);
  EXPECT_EQ(taken[3].branch, Branch::Moderator);
  EXPECT_TRUE(taken[3].command);

  // A branch without an entry does nothing.
  w->mod_branches.erase(Branch::Collection);
  choose("Collections");
  ASSERT_TRUE(wait_for(Category::Collections));
  enter_on(w->moditems, 0);
  EXPECT_EQ(taken.size(), 4u);
  EXPECT_TRUE(w->modpanel->IsShown());
}

// Ctrl with the arrows looks along "Categories." and loads nothing; Enter loads the category
// reached, and Enter on the category shown reads it again.
TEST_F(ModerationTest, CtrlArrowsInTheCategoriesMoveWithoutALoadAndEnterLoads) {
  open_moderation();
  w->cats->SetFocus();
  ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, w->cats); }));
  // Anything still running from opening the screen is let through before the record is emptied, so
  // that it is not counted against the Ctrl keys.
  harness::pump(50);
  server->clear_requests();
  for (int i = 0; i < 2; ++i) {
    const long at = w->cats->GetFocusedItem();
    press_real_key(w, GDK_KEY_Down, GDK_CONTROL_MASK);
    // The key is handled by the event loop some time after it is sent. Waiting for each step keeps
    // the second press from being measured against the old row; two steps lead from row 0 to row
    // 2, "Bans".
    ASSERT_TRUE(harness::wait_until([&] { return w->cats->GetFocusedItem() != at; }))
        << "Ctrl+Down did not move from row " << at;
  }
  ASSERT_EQ(w->cats->GetItemText(w->cats->GetFocusedItem()), "Bans");
  harness::pump(100);
  // The text after << is evaluated only when the check fails, which is also the only case in which
  // there is an element 0 to read.
  EXPECT_TRUE(server->requests().empty()) << server->requests()[0].path;
  // The focus is on "Bans", but the rows and the name of the list still belong to the
  // conversations.
  EXPECT_EQ(w->modrows.category(), Category::Conversations);
  EXPECT_EQ(ui::accessible_name(w->moditems), "Items.");

  press_real_key(w, GDK_KEY_Return, GdkModifierType(0));
  ASSERT_TRUE(wait_for(Category::Bans));
  EXPECT_EQ(server->requests_to("GET", "r/olvo4reddit/about/banned").size(), 1u);
  EXPECT_TRUE(server->requests_to("GET", "r/olvo4reddit/about/modqueue").empty())
      << "the row passed over is not read";
  EXPECT_EQ(ui::accessible_name(w->moditems), "Bans");

  press_real_key(w, GDK_KEY_Return, GdkModifierType(0));
  // wait_for would be true at once here, since the bans are already shown, so the second read is
  // recognised by the number of requests.
  EXPECT_TRUE(harness::wait_until(
      [&] { return server->requests_to("GET", "r/olvo4reddit/about/banned").size() == 2; }));
  // A plain arrow still loads the row it lands on.
  press_real_key(w, GDK_KEY_Up, GdkModifierType(0));
  EXPECT_TRUE(wait_for(Category::Queue));
}

TEST_F(ModerationTest, AReloadReadsTheCategoryShownAgainNotTheOneFocused) {
  open_moderation();
  choose("Bans");
  ASSERT_TRUE(wait_for(Category::Bans));
  // Focus moves the focus without selecting, which sets the focused category apart from the one
  // shown.
  w->cats->Focus(w->cats->FindItem(0, "Rules"));
  // The list is moved off its first row so that the return to row 0 after the reload can be seen.
  w->moditems->SetCurrent(1);
  server->with_world([](standin::World& world) {
    // The new ban has a name and nothing else; with no days given it is worded as permanent.
    world.set_moderation("olvo4reddit", {{"banned", {{{"name", "newcomer"}}}}});
    return 0;
  });
  server->clear_requests();
  w->reload_mod_view();
  // This is checked straight after the call, before the event loop runs: the records are dropped
  // at once, so Enter cannot act on a ban that is about to be replaced.
  EXPECT_TRUE(w->modrows.record_count() == 0) << "no record stays behind its row meanwhile";
  ASSERT_TRUE(wait_for(Category::Bans));
  EXPECT_EQ(server->requests_to("GET", "r/olvo4reddit/about/banned").size(), 1u);
  EXPECT_TRUE(server->requests_to("GET", "r/olvo4reddit/about/rules").empty());
  EXPECT_THAT(harness::list_rows(w->moditems),
              ElementsAre(StartsWith("newcomer was banned permanently"), "Add"));
  EXPECT_EQ(w->moditems->GetFocusedItem(), 0);
}

TEST_F(ModerationTest, LeavingADetailScreenComesBackToTheRowItLeft) {
  open_moderation();
  choose("Bans");
  ASSERT_TRUE(wait_for(Category::Bans));
  // The handler does what a detail screen needs for endmod2 to work later: it hides the moderator
  // screen, puts its own panel in cpanel and shows it.
  w->mod_branches[Branch::Ban] = [this](const Activation&) {
    w->modpanel->Hide();
    w->cpanel = new Screen(w);
    w->showpanel(w->cpanel);
  };
  enter_on(w->moditems, 1);
  ASSERT_TRUE(w->cpanel);
  // Emptied after the detail screen has opened, so that just the requests of the way back are
  // counted.
  server->clear_requests();
  w->endmod2();
  harness::pump();
  EXPECT_TRUE(w->modpanel->IsShown());
  EXPECT_TRUE(focused_in(w, w->moditems));
  EXPECT_EQ(w->moditems->GetFocusedItem(), 1);
  EXPECT_TRUE(server->requests().empty()) << "nothing is read again";
  // The detail screen may go away after endmod2 has returned, so its end is waited for and not
  // checked at once.
  EXPECT_TRUE(harness::wait_until([&] { return !w->cpanel; }));
}

TEST_F(ModerationTest, TheScreenReaderFindsTheCategoriesAndTheCategorysRows) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  open_moderation();
  harness::pump(300);
  std::string dump = harness::accessibility_dump();
  EXPECT_THAT(dump, HasSubstr("table \"Categories.\"")) << dump;
  for (const auto& text : category_texts())
    EXPECT_THAT(dump, HasSubstr("table cell \"" + text + "\"")) << text;
  EXPECT_THAT(dump, HasSubstr("table \"Items.\""));
  EXPECT_THAT(dump, HasSubstr("push button \"New Conversation.\""));
  EXPECT_THAT(dump, HasSubstr("push button \"Close.\""));

  choose("Bans");
  ASSERT_TRUE(wait_for(Category::Bans));
  harness::pump(300);
  // The dump is a copy of the state at one moment, so a new one is needed to see the renamed list
  // and its rows.
  dump = harness::accessibility_dump();
  EXPECT_THAT(dump, HasSubstr("table \"Bans\"")) << dump;
  // The text is cut off before the date, because this test sets no time zone and the date would
  // depend on the machine.
  EXPECT_THAT(dump, HasSubstr("table cell \"spam_bot_42 was banned on "));
  EXPECT_THAT(dump, HasSubstr("table cell \"troll_99 was banned permanently on "));
  EXPECT_THAT(dump, HasSubstr("table cell \"Add\""));
}

}  // namespace
