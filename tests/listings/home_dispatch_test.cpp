// The home list's listing commands: what each asks Reddit for, how its list is named, and what
// happens when it cannot be listed.
#include "compose/screens/ask.h"
#include "listing_fixture.h"

namespace {

using testing::ElementsAre;

// One window serves the whole table: a round opens a listing by its home entry, checks the single
// request and leaves through "Back.", so the next round starts from the home screen again. The
// request log is not cleared in between. The count of one still holds because no two cases share a
// path.
TEST_F(ListingTest, EachPersonalListingAsksForItsOwnPathAndIsNamedForIt) {
  struct Case {
    const char* entry;
    const char* path;
    const char* limit;
    const char* sort;  // the "sort" query, for a redditor's posts
    const char* name;
  };
  const Case cases[] = {
      {"My Saved Posts.", "user/olvo_tester/saved", "100", "", "Your saved posts."},
      {"My Upvoted posts.", "user/olvo_tester/upvoted", "100", "", "Your upvoted posts."},
      {"My Hidden Posts.", "user/olvo_tester/hidden", "100", "", "Your Hidden Posts."},
      {"My Submissions.", "user/olvo_tester/submitted", "50", "new", "Your Submissions."},
      {"r/all", "r/all/new", "50", "", "All."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    w->run_reddit(c.entry);
    ASSERT_TRUE(wait_for_page());
    auto asked = sent(c.path);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].query_value("limit"), c.limit);
    EXPECT_EQ(asked[0].query_value("sort"), c.sort);
    EXPECT_EQ(ui::accessible_name(w->creddit), c.name);
    EXPECT_FALSE(w->homepanel->IsShown());
    EXPECT_EQ(w->backto, ListingScreens::kBackToHome);
    // "Back." is the last row, so counting from the end finds it however many posts the listing
    // has.
    enter_on(w->creddit, w->creddit->GetItemCount() - 1);  // "Back."
    EXPECT_TRUE(w->homepanel->IsShown());
    EXPECT_TRUE(focused_in(w, w->homelist));
  }
  // Four of the five paths contain the user's name, so this count, taken after all rounds, shows
  // that the first answer was kept and used again.
  EXPECT_EQ(sent("api/v1/me").size(), 1u) << "the user's name is asked for once";
}

TEST_F(ListingTest, SavedPostsStayTheSameListingWhateverTheSort) {
  w->run_reddit("My Saved Posts.");
  ASSERT_TRUE(wait_for_page());
  EXPECT_EQ(g.subr->display_name, "Your saved posts.");
  const auto first = rows();
  ASSERT_EQ(first.size(), 4u);  // a post, a comment, "Load More.", "Back."
  enter_on(w->sort_by, 6);      // "top weekly"
  // The second request is awaited first: the "Load More." row of the old page could satisfy
  // wait_for_page() before the new load has begun.
  ASSERT_TRUE(harness::wait_until([&] { return sent("user/olvo_tester/saved").size() == 2; }));
  ASSERT_TRUE(wait_for_page());
  EXPECT_EQ(rows(), first);
  const auto asked = sent("user/olvo_tester/saved").back();
  EXPECT_EQ(asked.query_value("limit"), "100");
  // On a subreddit a weekly sort sends t=week. Here the parameter stays empty and the rows stay
  // equal to the first ones, so the chosen sort changes nothing about what is asked.
  EXPECT_EQ(asked.query_value("t"), "");
}

TEST_F(ListingTest, GlobalSearchListsTheSearchOfAllNamedAll) {
  {
    // The answer is registered before the command runs, because the prompt opens inside
    // run_reddit().
    harness::Dialogs answers;
    answers.dialog<mkm>([](mkm& d) {
      d.SetValue("braille display");
      return wxID_OK;
    });
    w->run_reddit("Global Search.");
  }
  ASSERT_TRUE(wait_for_page());
  auto asked = sent("r/all/search");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].query_value("q"), "braille display");
  EXPECT_EQ(asked[0].query_value("sort"), "relevance");
  EXPECT_EQ(asked[0].query_value("syntax"), "lucene");
  EXPECT_EQ(asked[0].query_value("t"), "all");
  EXPECT_EQ(asked[0].query_value("limit"), "50");
  EXPECT_EQ(ui::accessible_name(w->creddit), "All.");

  // Nothing to search for: the home screen stays, and nothing is asked of Reddit.
  w->pre_thread({});
  harness::pump();
  // With the log emptied here, the last check covers requests to any path, not just the search.
  server->clear_requests();
  {
    harness::Dialogs answers;
    answers.dialog<mkm>([](mkm&) { return wxID_CANCEL; });
    w->run_reddit("Global Search.");
  }
  // This leaves a stray request time to go out; without it the empty log would prove little.
  harness::pump(50);
  EXPECT_TRUE(w->homepanel->IsShown());
  EXPECT_TRUE(focused_in(w, w->homelist));
  EXPECT_TRUE(server->requests().empty());
}

// Both entries fail only after their prompt was answered with wxID_OK, so the message has to
// follow the prompt. Neither may leave a half-open screen behind, which is why both panels must
// still be null.
TEST_F(ListingTest, ABadPastedLinkAndAFailedSearchAreExplainedAndHomeStays) {
  struct Case {
    const char* entry;
    const char* answer;
    const char* message;
  } cases[] = {
      {"Paste post link.", "https://www.reddit.com/r/Blind/",
       "An error occurred while fetching your requested subreddit. Extra information: Unknown"},
      // A search needs a signed-in client; without one it is explained, not a crash.
      {"Global Search.", "orca", "I could not fetch r/all! Extra information: Unknown"},
  };
  g.reddit = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    {
      harness::Dialogs answers;
      answers.dialog<mkm>([&c](mkm& d) {
        d.SetValue(c.answer);
        return wxID_OK;
      });
      answers.message(wxOK, c.message);
      w->run_reddit(c.entry);
    }
    harness::pump();
    EXPECT_TRUE(w->homepanel->IsShown());
    EXPECT_EQ(w->postpanel.get(), nullptr);
    EXPECT_EQ(w->subredditpanel.get(), nullptr);
  }
}

TEST_F(ListingTest, AListingThatCannotBeRequestedBringsTheCallerBack) {
  g.sort_preference = SortPreference::pair("rising", std::nullopt);  // a redditor's posts have none
  {
    harness::Dialogs expected;
    expected.message(wxOK, "I can't access this subreddit, maybe it is restricted?");
    w->run_reddit("My Submissions.");
  }
  harness::pump();
  EXPECT_TRUE(w->homepanel->IsShown());
  EXPECT_TRUE(focused_in(w, w->homelist));
  EXPECT_EQ(w->subredditpanel.get(), nullptr);
  // The empty log shows that the sort was refused before anything was sent, so the message does
  // not come from a failed reply.
  EXPECT_TRUE(sent("user/olvo_tester/submitted").empty());

  // The hidden posts are one fixed listing: another sort cannot be applied to them.
  g.sort_preference = SortPreference::pair("new", std::nullopt);
  // The preference is back to "new" by now, since with "rising" still set the listing might not
  // open and the sort list could not be tried.
  w->run_reddit("My Hidden Posts.");
  ASSERT_TRUE(wait_for_page());
  harness::Dialogs expected;
  expected.message(wxOK, "that sorting mode is not available here.");
  // Row 1 is the "hot" sort. The expected message is registered only after the page has loaded, so
  // it belongs to this key press and not to the opening.
  enter_on(w->sort_by, 1);
}

}  // namespace
