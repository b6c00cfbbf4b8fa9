// Friends, the history of viewed posts and the redditor lookups against the stand-in.
#include "inbox/screens/redditors_screen.h"
#include "inbox_fixture.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

using PeopleTest = InboxTest;

// The expected order is not alphabetical, which shows the friends are listed as received.
// Unfriending someone from the profile does not rebuild the list behind it: quiet_heron still has
// a row afterwards.
TEST_F(PeopleTest, FriendsListInRedditsOrderAndAProfileComesBackToTheSameRows) {
  server->with_world([](standin::World& world) {
    world.set_friend("friendly_fern", false);
    world.set_friend("quiet_heron", true);
    world.set_friend("olvo_tester", true);
    return 0;
  });
  w->run_reddit("Friends.");
  ASSERT_TRUE(w->panel);
  EXPECT_FALSE(w->homepanel->IsShown());
  EXPECT_THAT(harness::list_rows(w->rlist), ElementsAre("quiet_heron", "olvo_tester", "Back."));
  EXPECT_EQ(ui::accessible_name(w->rlist), "Friends.");
  EXPECT_EQ(w->rlist->GetFocusedItem(), 0);
  ASSERT_TRUE(press(w, 0, WXK_F1));
  EXPECT_THAT(harness::spoken().back(), StartsWith("this is a list of your friendables!"));

  enter_on(w->rlist, 0);
  ASSERT_TRUE(w->userpanel);
  EXPECT_FALSE(w->panel->IsShown());
  EXPECT_THAT(profile(), StartsWith("Name: quiet_heron."));
  EXPECT_EQ(w->friendbutton->GetLabel(), "Unfriend.");
  click("Unfriend.");
  click("Close.");
  EXPECT_TRUE(w->panel->IsShown());
  EXPECT_TRUE(focused_in(w, w->rlist));
  EXPECT_THAT(harness::list_rows(w->rlist), ElementsAre("quiet_heron", "olvo_tester", "Back."));

  // Sent as a GTK key event, unlike the keys that go through press().
  press_real_key(w, GDK_KEY_Escape, GdkModifierType(0));
  harness::pump();
  EXPECT_TRUE(w->homepanel->IsShown());
  EXPECT_TRUE(focused_in(w, w->homelist));
}

TEST_F(PeopleTest, FriendsThatCannotBeFetchedLeaveBackAlone) {
  server->fail("GET", "api/v1/me/friends", {.status = 500});
  // With g.msp false the error comes up as a message box, which has to be expected before the
  // screen is opened.
  g.msp = false;
  {
    harness::Dialogs expected;
    expected.message(wxOK, "An error occurred while fetching your friends. Extra information:");
    w->run_reddit("Friends.");
  }
  // The failed fetch still leaves a usable list: its only row leads home.
  EXPECT_THAT(harness::list_rows(w->rlist), ElementsAre("Back."));
  enter_on(w->rlist, 0);
  EXPECT_TRUE(w->homepanel->IsShown());
  EXPECT_TRUE(harness::wait_until([&] { return !w->panel; }));
}

// The second post is titled "Back." to show that the way out is told by its position, the last
// row, and not by its text. Choosing row 1 opens the post; choosing row 2 goes home.
TEST_F(PeopleTest, HistoryListsOldestFirstAndTellsBackByItsPlace) {
  g.viewed = {{"p2orca", "Orca keeps reading the wrong line"}, {"p4py", "Back."}};
  w->run_reddit("My history.");
  ASSERT_TRUE(w->histpanel);
  EXPECT_THAT(harness::list_rows(w->historylist),
              ElementsAre("Orca keeps reading the wrong line", "Back.", "Back."));
  EXPECT_EQ(ui::accessible_name(w->historylist), "History.");
  EXPECT_FALSE(press(w, 0, WXK_ESCAPE)) << "no Escape here";

  // A post titled "Back." opens, and closing it comes back to the list as it was.
  enter_on(w->historylist, 1);
  ASSERT_TRUE(w->postpanel);
  EXPECT_EQ(w->actual, PostScreens::kToHistory);
  EXPECT_EQ(w->post.id(), "p4py");
  EXPECT_FALSE(w->histpanel->IsShown());
  w->endpost();
  harness::pump();
  EXPECT_TRUE(w->histpanel->IsShown());
  EXPECT_TRUE(focused_in(w, w->historylist));
  EXPECT_THAT(harness::list_rows(w->historylist),
              ElementsAre("Orca keeps reading the wrong line", "Back.", "Back."));

  // A row still opens its own post after the history has moved on.
  g.viewed.erase(g.viewed.begin());
  enter_on(w->historylist, 0);
  EXPECT_EQ(w->post.id(), "p2orca");
  w->endpost();
  harness::pump();

  enter_on(w->historylist, 2);
  EXPECT_TRUE(w->homepanel->IsShown());
  EXPECT_TRUE(harness::wait_until([&] { return !w->histpanel; }));
}

// The options stay up after a name that is not found and after a cancelled prompt; only a found
// redditor replaces them with a list, even for a single result.
TEST_F(PeopleTest, TheLookupOptionsFindOneRedditorOrSayTheyCannot) {
  w->run_reddit("Redditors.");
  EXPECT_THAT(harness::list_rows(w->rlist),
              ElementsAre("Popular", "Search", "A specific Redditor.", "Back."));
  EXPECT_EQ(ui::accessible_name(w->rlist), "Redditor lookup options.");
  g.msp = false;
  {
    // The prompt is answered first and the error box follows it, both during the one enter_on
    // call.
    harness::Dialogs expected;
    answer_prompt(expected, "nobody_here");
    expected.message(wxOK, "I could not find that person. Extra information:");
    enter_on(w->rlist, 2);
  }
  EXPECT_TRUE(w->panel && w->panel->IsShown());
  EXPECT_THAT(harness::list_rows(w->rlist),
              ElementsAre("Popular", "Search", "A specific Redditor.", "Back."));
  {
    harness::Dialogs expected;
    answer_prompt(expected, "");
    enter_on(w->rlist, 1);  // Search, cancelled
  }
  EXPECT_TRUE(w->panel && w->panel->IsShown());
  {
    harness::Dialogs expected;
    answer_prompt(expected, "friendly_fern");
    enter_on(w->rlist, 2);
  }
  ASSERT_TRUE(w->userspanel);
  EXPECT_THAT(harness::list_rows(w->redditors), ElementsAre("friendly_fern", "Back."));
  enter_on(w->redditors, 0);
  EXPECT_THAT(profile(), StartsWith("Name: friendly_fern."));
  w->end_user();
  harness::pump();
  EXPECT_TRUE(w->userspanel->IsShown());
  EXPECT_TRUE(focused_in(w, w->redditors));

  // "Back." brings the options anew.
  press_real_key(w, GDK_KEY_Escape, GdkModifierType(0));
  harness::pump();
  EXPECT_TRUE(w->panel && w->panel->IsShown());
  // The options start again at the first row, although the third was the one chosen.
  EXPECT_EQ(w->rlist->GetFocusedItem(), 0);
  EXPECT_TRUE(focused_in(w, w->rlist));
}

TEST_F(PeopleTest, SearchResultsAreSortedWithoutRegardToCase) {
  server->with_world([](standin::World& world) {
    // All three names contain "_q", so a single search returns them all.
    world.load({{"users", {{{"name", "bob_q"}}, {{"name", "Alice_q"}}, {{"name", "Carol_q"}}}}});
    return 0;
  });
  w->run_reddit("Redditors.");
  {
    harness::Dialogs expected;
    answer_prompt(expected, "_q");
    enter_on(w->rlist, 1);
  }
  // The rows arrive from a worker; until then the list has at most its "Back." row.
  ASSERT_TRUE(harness::wait_until([&] { return harness::list_rows(w->redditors).size() > 1; }));
  const auto searched = server->requests_to("GET", "users/search");
  ASSERT_EQ(searched.size(), 1u);
  EXPECT_EQ(searched[0].query_value("q"), "_q");
  // Reddit's order is Alice_q, Carol_q, bob_q.
  EXPECT_THAT(harness::list_rows(w->redditors),
              ElementsAre("Alice_q", "bob_q", "Carol_q", "Back."));
}

// A popular entry is a profile's subreddit, so it opens a listing of posts and not a profile. The
// place to return to is recorded in w->backto, and leaving the listing shows the same list of
// people again.
TEST_F(PeopleTest, APopularEntryOpensItsListingWhoseBackReturnsToTheList) {
  w->run_reddit("Redditors.");
  enter_on(w->rlist, 0);
  EXPECT_FALSE(w->panel) << "the options went";
  // Two entries and "Back."
  ASSERT_TRUE(harness::wait_until([&] { return harness::list_rows(w->redditors).size() == 3; }));
  EXPECT_THAT(harness::list_rows(w->redditors),
              ElementsAre("Fern's corner", "Heron watch", "Back."));
  enter_on(w->redditors, 0);
  ASSERT_TRUE(w->subredditpanel);
  EXPECT_EQ(w->backto, ListingScreens::kBackToLookup);
  EXPECT_FALSE(w->userspanel->IsShown());
  // Lets the listing finish loading before it is left, so no page is still on its way during the
  // return.
  wait_for_page();
  w->pre_thread({});
  harness::pump();
  EXPECT_TRUE(w->userspanel->IsShown());
  EXPECT_TRUE(focused_in(w, w->redditors));
}

// The user leaves while the lookup is still waiting for its answer. When it arrives, the list it
// was meant for is gone, and it must neither add rows to the options now shown nor fill
// w->user_choices.
TEST_F(PeopleTest, AListLeftBeforeItsWorkerEndsGetsNoRows) {
  // Holds the answer back for half a second, leaving time to press Escape first.
  server->fail("GET", "users/popular", {.delay_ms = 500});
  w->run_reddit("Redditors.");
  enter_on(w->rlist, 0);
  ASSERT_TRUE(w->userspanel);
  press_real_key(w, GDK_KEY_Escape, GdkModifierType(0));
  harness::pump();
  ASSERT_TRUE(w->panel);
  EXPECT_TRUE(
      harness::wait_until([&] { return !server->requests_to("GET", "users/popular").empty(); }));
  // Longer than the 500 ms delay, counted from when the request was seen, so the late answer has
  // time to come in before the checks.
  harness::pump(900);
  EXPECT_THAT(harness::list_rows(w->rlist),
              ElementsAre("Popular", "Search", "A specific Redditor.", "Back."));
  EXPECT_TRUE(w->user_choices.empty());
  EXPECT_FALSE(w->userspanel);
}

// Goes through the four lists in one session, checking that each is exposed as a table under its
// own name with its rows as cells. The pause before each dump lets the accessibility tree follow
// the change of screen.
TEST_F(PeopleTest, TheScreenReaderSeesThePeoplesLists) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  g.viewed = {{"p2orca", "Orca keeps reading the wrong line"}};
  w->run_reddit("Friends.");
  harness::pump(300);
  std::string dump = harness::accessibility_dump();
  EXPECT_THAT(dump, HasSubstr("table \"Friends.\"")) << dump;
  EXPECT_THAT(dump, HasSubstr("table cell \"friendly_fern\"")) << dump;
  w->gohome();
  w->run_reddit("My history.");
  harness::pump(300);
  dump = harness::accessibility_dump();
  EXPECT_THAT(dump, HasSubstr("table \"History.\"")) << dump;
  EXPECT_THAT(dump, HasSubstr("table cell \"Orca keeps reading the wrong line\"")) << dump;
  // With one post in the history, row 1 is "Back.", which leaves the screen.
  w->hactivate(1);
  w->run_reddit("Redditors.");
  harness::pump(300);
  dump = harness::accessibility_dump();
  EXPECT_THAT(dump, HasSubstr("table \"Redditor lookup options.\"")) << dump;
  EXPECT_THAT(dump, HasSubstr("table cell \"A specific Redditor.\"")) << dump;
  enter_on(w->rlist, 0);
  // The popular list is filled by a worker, so its rows must be there before the dump is taken.
  ASSERT_TRUE(harness::wait_until([&] { return harness::list_rows(w->redditors).size() == 3; }));
  harness::pump(300);
  dump = harness::accessibility_dump();
  EXPECT_THAT(dump, HasSubstr("table \"Redditors.\"")) << dump;
  EXPECT_THAT(dump, HasSubstr("table cell \"Heron watch\"")) << dump;
}

}  // namespace
