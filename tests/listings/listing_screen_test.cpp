// The listing screen against the stand-in Reddit: its request, rows, paging, sorts, keys and the
// way back.
#include "listing_fixture.h"

namespace {

using listings_test::make_sticky;
using listings_test::seed_posts;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

// A subreddit's own options win over the global preference: in the first case the global sort is
// "new", yet r/x/top is asked for with t=week and limit=25. Without own options the global "hot"
// decides and the limit is 50. The sort list marks a row only in the second case.
TEST_F(ListingTest, OptionsOfTheSubredditOrTheGlobalSettingsChooseTheRequest) {
  struct Case {
    const char* name;
    std::optional<SubredditOptions> options;
    SortPreference global;
    const char* path;
    const char* t;
    const char* limit;
    long marked;  // the sort row focused and selected, -1 for none
  };
  SubredditOptions top_weekly;
  top_weekly.sp = SortPreference::pair("top", "week");
  top_weekly.limit = 25;
  const Case cases[] = {
      {"own options", top_weekly, SortPreference::pair("new", std::nullopt), "r/x/top", "week",
       "25", -1},
      {"global hot", std::nullopt, SortPreference::pair("hot", std::nullopt), "r/x/hot", "", "50",
       1},
  };
  seed_posts(*server, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server->clear_requests();
    // Both rounds open the same "x", so options left over from the first would decide the second
    // round's request as well.
    g.redditdict.clear();
    if (c.options) g.redditdict["x"] = *c.options;
    g.sort_preference = c.global;
    open_subreddit("x");
    auto asked = sent(c.path);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].query_value("t"), c.t);
    EXPECT_EQ(asked[0].query_value("limit"), c.limit);
    EXPECT_EQ(w->sort_by->GetFocusedItem(), c.marked);
    // Focus and selection are separate states of the list, so both are checked: with own options
    // there is neither a focused row nor a selected one.
    EXPECT_EQ(w->sort_by->GetSelectedItemCount(), c.marked < 0 ? 0 : 1);
    if (c.marked >= 0) {
      EXPECT_TRUE(w->sort_by->IsSelected(c.marked));
    }
    EXPECT_EQ(w->sort_by->GetItemCount(), 15);
    EXPECT_EQ(ui::accessible_name(w->sort_by), "Sort by.");
  }
}

// The stickies are older than the numbered posts, so their place at the top does not come from
// their date. The hot listing contains them a second time, and that copy has to be dropped: two
// stickies and two posts give four post rows, not six.
TEST_F(ListingTest, StickyPostsComeFirstOnceAndBackIsLast) {
  seed_posts(*server, 2);
  make_sticky(*server, "x", "s1", "Rules");
  make_sticky(*server, "x", "s2", "Weekly thread");
  g.sort_preference = SortPreference::pair("hot", std::nullopt);  // hot repeats the stickies
  open_subreddit("x");
  EXPECT_THAT(rows(),
              ElementsAre("Rules by olvo_tester", "Weekly thread by olvo_tester",
                          "Post 2 by olvo_tester", "Post 1 by olvo_tester", "Load More.", "Back."));
  EXPECT_EQ(w->creddit->GetFocusedItem(), 0);
  // The posts in g.subrc run parallel to the rows: index 1 is the second row, "Weekly thread". The
  // two closing rows have no entry, hence 4 posts for 6 rows.
  ASSERT_EQ(g.subrc.size(), 4u);
  EXPECT_EQ(g.subrc[1].id(), "s2");
  EXPECT_EQ(w->creddit->GetColumnTitle(), "Subreddit Content.");
  EXPECT_EQ(ui::accessible_name(w->creddit), "x");  // the subreddit's title
  EXPECT_TRUE(focused_in(w, w->creddit));
  EXPECT_EQ(w->shown_panel.get(), w->subredditpanel.get());
  EXPECT_FALSE(w->homepanel->IsShown());
  ASSERT_TRUE(press(w, 0, WXK_F1));
  ASSERT_EQ(harness::spoken().size(), 1u);
  EXPECT_THAT(harness::spoken()[0], testing::StartsWith("This is a list of posts. Open the post"));
  EXPECT_EQ(command_for(w, wxACCEL_ALT, 'n'), command_for(w, wxACCEL_CTRL, 'n'))
      << "Alt+N and Ctrl+N are one command";
}

TEST_F(ListingTest, TheFrontPageAsksForNoStickyPostAndNamesEachPostsSubreddit) {
  seed_posts(*server, 2);
  // The sticky exists and its subreddit is subscribed to, so the missing request below is due to
  // the front page and not to an empty world.
  make_sticky(*server, "x", "s1", "Rules");
  server->with_world([](standin::World& world) {
    world.subscribe("x", true);
    return 0;
  });
  w->run_reddit("Front Page.");
  ASSERT_TRUE(wait_for_page());
  EXPECT_TRUE(sent("r/x/about/sticky").empty());
  ASSERT_FALSE(sent("new").empty());
  const auto texts = rows();
  ASSERT_GT(texts.size(), 2u);
  // The last two rows are "Load More." and "Back.", which have no post in g.subrc. Adding 2 to i,
  // instead of taking 2 from the unsigned size, cannot wrap around.
  for (size_t i = 0; i + 2 < texts.size(); ++i) {
    // rfind() with position 0 can match only at the start, so this is a prefix test: the row must
    // begin with the subreddit's name and a comma.
    EXPECT_EQ(texts[i].rfind(g.subrc[i].str("subreddit") + ", ", 0), 0u) << texts[i];
  }
  EXPECT_EQ(ui::accessible_name(w->creddit), "Front Page.");
  EXPECT_EQ(w->backto, ListingScreens::kBackToHome);
}

// The three sources differ in one respect each: "modded" has a wiki and is moderated by the user,
// "plain" has neither, and the front page is no single subreddit, so it also loses "Search." and
// "Rules.".
TEST_F(ListingTest, ButtonsFollowWhatTheSourceIsAndWhatItsRecordCarries) {
  server->with_world([](standin::World& world) {
    world.add_subreddit({{"display_name", "modded"}, {"wiki_enabled", true},
                         {"user_is_moderator", true}});
    return world.add_subreddit({{"display_name", "plain"}});
  });
  open_subreddit("modded");
  EXPECT_THAT(buttons(), ElementsAre("New Post.", "Search.", "Wiki.", "Rules.", "Moderation."));
  // The record came with the title read; the buttons asked nothing more of Reddit.
  EXPECT_EQ(sent("r/modded/about").size(), 1u);
  EXPECT_EQ(sent("r/modded/api/widgets").size(), 1u);
  // The open listing is left before the next one is opened, so the buttons read afterwards belong
  // to a newly built screen.
  w->pre_thread({});
  open_subreddit("plain");
  EXPECT_THAT(buttons(), ElementsAre("New Post.", "Search.", "Rules."));
  w->pre_thread({});
  w->run_reddit("Front Page.");
  ASSERT_TRUE(wait_for_page());
  EXPECT_THAT(buttons(), ElementsAre("New Post."));
}

// Five posts at two a page: the first page is x5 and x4, the next one continues after t3_x4 with
// x3 and x2, and x1 is left over.
TEST_F(ListingTest, LoadMoreContinuesAfterTheLastPostAndFocusesTheFirstNewOne) {
  seed_posts(*server, 5);
  g.limit = 2;
  open_subreddit("x");
  EXPECT_THAT(rows(),
              ElementsAre("Post 5 by olvo_tester", "Post 4 by olvo_tester", "Load More.", "Back."));
  enter_on(w->creddit, 2);
  // Four posts and the two closing rows make 6, so this count is reached only when the second page
  // is complete.
  ASSERT_TRUE(harness::wait_until([&] { return rows().size() == 6; }));
  EXPECT_THAT(rows(),
              ElementsAre("Post 5 by olvo_tester", "Post 4 by olvo_tester", "Post 3 by olvo_tester",
                          "Post 2 by olvo_tester", "Load More.", "Back."));
  EXPECT_THAT(sent("r/x/new").back().query_value("after"), "t3_x4");
  EXPECT_EQ(sent("r/x/new").back().query_value("limit"), "2");
  // Row 2 held "Load More." when Enter was pressed. The new posts were put in its place, so the
  // same index is now "Post 3", the first new one, and reading can go on from there.
  EXPECT_EQ(w->creddit->GetFocusedItem(), 2);
  // Only the first page asked for sticky posts (r/x has none, so one question).
  EXPECT_EQ(sent("r/x/about/sticky").size(), 1u);
}

// With no post listed there is nothing to continue after: "Load More." asks for the first page
// again, without a report of a failure that did not happen.
TEST_F(ListingTest, AnEmptyListingsLoadMoreAsksForTheFirstPageAgain) {
  server->with_world([](standin::World& world) {
    return world.add_subreddit({{"display_name", "quiet"}});
  });
  open_subreddit("quiet");
  EXPECT_THAT(rows(), ElementsAre("Load More.", "Back."));
  // With no post to focus, the focus goes to "Load More.", so the keyboard user still lands on a
  // row.
  EXPECT_EQ(w->creddit->GetFocusedItem(), 0);
  ASSERT_EQ(sent("r/quiet/new").size(), 1u);
  enter_on(w->creddit, 0);
  // The count of requests is what tells the second load from the first, since the rows look the
  // same before and after it.
  ASSERT_TRUE(harness::wait_until([&] { return sent("r/quiet/new").size() == 2; }));
  ASSERT_TRUE(wait_for_page());
  EXPECT_EQ(sent("r/quiet/new").back().query_value("after"), "");
  EXPECT_THAT(rows(), ElementsAre("Load More.", "Back."));
  EXPECT_EQ(w->creddit->GetFocusedItem(), 0);
  EXPECT_TRUE(harness::shown_dialogs().empty());
}

TEST_F(ListingTest, AListingThatCannotBeFetchedIsExplainedOnceAndLoadMoreTriesAgain) {
  seed_posts(*server, 2);
  // The failure stays in force until clear_failures(), so the later "Load More." succeeds only
  // because it was lifted.
  server->fail("GET", "r/x/new", {.status = 403});
  {
    harness::Dialogs expected;
    expected.message(wxOK, "I can't access this subreddit, maybe it is restricted?");
    open_subreddit("x");
    // A second message would have to turn up in this time. The wait is inside the block so that it
    // would meet the dialog recorder while that is still in place.
    harness::pump(50);
  }
  EXPECT_THAT(rows(), ElementsAre("Load More.", "Back."));
  EXPECT_EQ(harness::shown_dialogs().size(), 1u);
  EXPECT_EQ(w->creddit->GetFocusedItem(), 0);

  server->clear_failures();
  enter_on(w->creddit, 0);
  ASSERT_TRUE(harness::wait_until([&] { return rows().size() == 4; }));
  EXPECT_THAT(rows(),
              ElementsAre("Post 2 by olvo_tester", "Post 1 by olvo_tester", "Load More.", "Back."));
  // The failed load listed no post, so the retry carries no "after" and asks for the first page.
  EXPECT_EQ(sent("r/x/new").back().query_value("after"), "");
  EXPECT_EQ(harness::shown_dialogs().size(), 1u);
}

TEST_F(ListingTest, AFirstPageWhoseConnectionIsCutIsExplainedInPlainWords) {
  seed_posts(*server, 2);
  server->fail("GET", "r/x/new", {.cut = true});
  harness::Dialogs expected;
  // No text is given here because the whole message is compared further down, once it has been
  // shown.
  expected.message(wxOK);
  // The capture has to start before the request and end after the message, or the line for the
  // console could be missed.
  testing::internal::CaptureStderr();
  open_subreddit("x");
  ASSERT_TRUE(harness::wait_until([] { return !harness::shown_dialogs().empty(); }));
  const std::string console = testing::internal::GetCapturedStderr();
  EXPECT_EQ(harness::shown_dialogs().back().message,
            "I can't access this subreddit, maybe it is restricted? Extra information: Something "
            "went wrong with the request. Are you actually, you know, connected to the internet? "
            "The developer probably doesn't need to know about this, though feel free to let him "
            "know if it's troubling you!");
  // What the transfer library said is kept for whoever reads the console.
  EXPECT_THAT(console, HasSubstr("RequestException: transfer closed"));
}

TEST_F(ListingTest, LeavingWhileLoadingReturnsAtOnceAndNoRowArrivesLater) {
  seed_posts(*server, 3);
  server->fail("GET", "r/x/new", {.delay_ms = 400});
  // These are the steps of open_subreddit() without its wait for the page, because the test has to
  // act while the load is still running.
  w->homepanel->Hide();
  g.subr = std::make_shared<listings::SubredditSource>(g.reddit, "x");
  w->browse_sub(ListingScreens::kBackToHome);
  // The question for sticky posts shows that the load is under way, so Escape really interrupts
  // something.
  ASSERT_TRUE(harness::wait_until([&] { return !sent("r/x/about/sticky").empty(); }));
  w->creddit->SetFocus();
  ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, w->creddit); }));
  press_real_key(w, GDK_KEY_Escape, GdkModifierType(0));
  harness::pump(50);
  EXPECT_TRUE(w->homepanel->IsShown());
  EXPECT_TRUE(focused_in(w, w->homelist));
  EXPECT_EQ(w->subredditpanel.get(), nullptr);
  ASSERT_TRUE(harness::settle());  // the page has come by now
  // The page was asked for, so there was a late reply to drop. Together with the empty g.subrc
  // below, this shows that the reply was ignored and not merely never requested.
  EXPECT_EQ(sent("r/x/new").size(), 1u);
  EXPECT_TRUE(g.subrc.empty());
  EXPECT_EQ(w->shown_panel.get(), w->homepanel.get());
}

// The two sorts list the same three posts in opposite order, so the rows reveal which load they
// came from. Had the late "new" page been added too, there would be more than three posts.
TEST_F(ListingTest, ASortChosenDuringALoadShowsOnlyItsOwnPosts) {
  seed_posts(*server, 3);
  server->fail("GET", "r/x/new", {.delay_ms = 400});
  w->homepanel->Hide();
  g.subr = std::make_shared<listings::SubredditSource>(g.reddit, "x");
  w->browse_sub(ListingScreens::kBackToHome);
  enter_on(w->sort_by, 9);  // "All time controversial": oldest first here
  ASSERT_TRUE(wait_for_page());
  ASSERT_TRUE(harness::settle());  // the slow "new" page arrives meanwhile and is dropped
  EXPECT_THAT(rows(), ElementsAre("Post 1 by olvo_tester", "Post 2 by olvo_tester",
                                  "Post 3 by olvo_tester", "Load More.", "Back."));
  auto asked = sent("r/x/controversial");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].query_value("t"), "all");
  // The slow load had really been sent before the other sort was chosen, so there was something to
  // drop.
  EXPECT_EQ(sent("r/x/new").size(), 1u);
}

// Both settings run through the same steps with the two modifiers swapped: the combination that
// speaks in one round must be silent in the other.
TEST_F(ListingTest, TheInformationDigitsNeedControlWhenTheSettingSaysSo) {
  seed_posts(*server, 1);
  server->with_world([](standin::World& world) {
    world.vote("t3_x1", 1);
    return 0;
  });
  for (bool ctrldown : {true, false}) {
    SCOPED_TRACE(ctrldown ? "Control needed" : "digits alone");
    g.ctrldown = ctrldown;
    open_subreddit("x");
    const reddit::Post& post = g.subrc.at(0);
    const std::string said = std::to_string(post.integer("ups")) + " upvotes and " +
                             std::to_string(post.integer("downs")) + " downvotes.";
    w->creddit->SetCurrent(0);
    w->creddit->SetFocus();
    ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, w->creddit); }));
    harness::reset_recorders();
    g.ct = {};
    // The keys that speak come first: a plain digit that no key runs starts the list's
    // type-ahead search, which takes the keys after it. Twice within a second copies.
    const GdkModifierType speaking = ctrldown ? GDK_CONTROL_MASK : GdkModifierType(0);
    const GdkModifierType silent = ctrldown ? GdkModifierType(0) : GDK_CONTROL_MASK;
    press_real_key(w, GDK_KEY_3, speaking);
    harness::pump(20);
    EXPECT_THAT(harness::spoken(), ElementsAre(said));
    press_real_key(w, GDK_KEY_3, speaking);
    harness::pump(20);
    press_real_key(w, GDK_KEY_3, silent);
    harness::pump(20);
    // The first press speaks, the second speaks again and copies, and the third, with the other
    // modifier, must add nothing. Comparing the complete list is what catches an extra
    // announcement.
    EXPECT_THAT(harness::spoken(), ElementsAre(said, said, "Copied."));
    w->pre_thread({});  // back home for the next round
    harness::pump();
  }
}

// "Load More." and "Back." are no post: the digits say nothing there, not even about the post
// of a post screen opened before.
TEST_F(ListingTest, TheInformationDigitsSayNothingOnARowThatIsNoPost) {
  seed_posts(*server, 1);
  g.ctrldown = true;
  open_subreddit("x");
  // A real post is put here on purpose: a digit key that fell back on it would speak, and the test
  // would notice.
  w->cpost = g.subrc.at(0);
  w->creddit->SetCurrent(w->creddit->GetItemCount() - 1);
  w->creddit->SetFocus();
  ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, w->creddit); }));
  ASSERT_EQ(w->creddit->GetItemText(w->creddit->GetFocusedItem()), "Back.");
  harness::reset_recorders();
  g.ct = {};
  // Two presses are needed, because a single one would not reach the copying that the clipboard
  // check is about.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(press(w, wxACCEL_CTRL, '1'));
  EXPECT_THAT(harness::spoken(), testing::IsEmpty());
  EXPECT_EQ(harness::shell().clipboard(), "");
}

TEST_F(ListingTest, BackLeadsWhereTheReturnCodeSays) {
  seed_posts(*server, 1);
  bool post_screen_shown = false;
  // A return screen reports whether it could show itself: true ends the way back there, while
  // false, as in the second half, sends the user home.
  w->return_screens[ListingScreens::kBackToPost] = [&] {
    post_screen_shown = true;
    return true;
  };
  open_subreddit("x", ListingScreens::kBackToPost);
  // With one post the rows are the post, "Load More." and "Back.", so "Back." is row 2.
  enter_on(w->creddit, 2);  // "Back."
  EXPECT_TRUE(post_screen_shown);
  EXPECT_FALSE(w->homepanel->IsShown());
  EXPECT_EQ(thread_pool.id1.load(), -1);

  // A screen that is gone, or a code nobody registered, leads home.
  w->return_screens[ListingScreens::kBackToPost] = [] { return false; };
  for (int code : {int(ListingScreens::kBackToPost), int(ListingScreens::kBackToProfile), 42}) {
    SCOPED_TRACE(code);
    // open_subreddit() hides the home screen first, so finding it shown afterwards is the work of
    // the way back.
    open_subreddit("x", code);
    w->pre_thread({});
    harness::pump();
    EXPECT_TRUE(w->homepanel->IsShown());
    EXPECT_TRUE(focused_in(w, w->homelist));
    EXPECT_EQ(w->subredditpanel.get(), nullptr);
  }
}

TEST_F(ListingTest, TheScreenReaderSeesThePostListAsATableOfPostLines) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  seed_posts(*server, 2);
  open_subreddit("x");
  // The accessibility bus learns of new rows with a delay, so a dump taken at once could lack
  // them.
  harness::pump(300);
  const std::string dump = harness::accessibility_dump();
  SCOPED_TRACE(dump);
  EXPECT_THAT(dump, HasSubstr("table \"x\""));
  EXPECT_THAT(dump, testing::ContainsRegex("table cell \"Post 2 by olvo_tester\""));
  EXPECT_THAT(dump, testing::ContainsRegex("table cell \"Post 1 by olvo_tester\""));
  EXPECT_THAT(dump, testing::ContainsRegex("table cell \"Load More.\""));
  EXPECT_THAT(dump, HasSubstr("table \"Sort by.\""));
}

}  // namespace
