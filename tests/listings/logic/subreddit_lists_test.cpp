// The lookup worker, unsubscribing from all and the random subreddit's redirect, against the
// stand-in Reddit.
#include "listings/logic/subreddit_lists.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "listings/logic/listings_standin.h"
#include "reddit/api.h"

namespace {

using testing::ElementsAre;

// Records what the worker delivers; `current` says whether the lookup may still deliver.
struct Recorder : listings::LookupSink {
  // Tests set this before the load; the recorder never changes it.
  bool is_current = true;
  std::vector<std::string> rows;
  // Stays null until failed() is called, so testing it as a bool tells whether an error was
  // reported.
  std::exception_ptr failure;
  bool current() override { return is_current; }
  void row(listings::LookupRow row) override { rows.push_back(row.text); }
  void failed(std::exception_ptr error) override { failure = error; }
};

class LookupTest : public listings_test::StandinTest {
 protected:
  // Each call builds a new lookup with its own request, so a test can load the same list twice
  // with different options.
  listings::LookupResult popular() {
    return listings::LookupResult::of_listing(
        listings::Request(client, reddit::subreddit_list(*client, "subreddits/popular")));
  }
};

// Case is ignored in the sorting: by plain character order "Blind" would come before "apple". A
// subreddit with an empty display name is shown, and sorted, by its title.
TEST_F(LookupTest, RowsAreSortedByTheirTextWithTheCountWhenAsked) {
  server->with_world([](standin::World& w) {
    w.add_to_list("popular", "apple");
    w.add_subreddit({{"display_name", ""}, {"title", "Untitled place"}, {"subscribers", 7}});
    w.add_to_list("popular", "");
    return 0;
  });
  Recorder plain;
  listings::load_lookup(popular(), false, plain);
  EXPECT_THAT(plain.rows,
              ElementsAre("apple", "Blind", "python", "screenreaders", "Untitled place"));
  Recorder counted;
  listings::load_lookup(popular(), true, counted);
  EXPECT_THAT(counted.rows,
              ElementsAre("apple, 100 subscribers", "Blind, 24811 subscribers",
                          "python, 1200000 subscribers", "screenreaders, 5120 subscribers",
                          "Untitled place, 7 subscribers"));
}

// An ended lookup reports neither rows nor an error, since nobody is waiting for it. A failed one
// reports the error alone.
TEST_F(LookupTest, AnEndedLookupOrAFailedOneDeliversNoRow) {
  Recorder ended;
  ended.is_current = false;
  listings::load_lookup(popular(), false, ended);
  EXPECT_TRUE(ended.rows.empty());
  EXPECT_FALSE(ended.failure);

  server->fail("GET", "subreddits/popular", {.bad_json = true});
  Recorder failed;
  listings::load_lookup(popular(), false, failed);
  EXPECT_TRUE(failed.rows.empty());
  EXPECT_TRUE(failed.failure);
}

// Names bring no counts with them, so each needs the subreddit's own record. When python's cannot
// be read its row is the bare name, and the lookup goes on without reporting a failure. The rows
// are sorted here too, whatever order the names came in.
TEST_F(LookupTest, ACountThatCannotBeReadLeavesTheNameAlone) {
  server->fail("GET", "r/python/about", {.status = 500});
  Recorder sink;
  listings::load_lookup(listings::LookupResult::of_names(client, {"python", "Blind"}), true, sink);
  EXPECT_THAT(sink.rows, ElementsAre("Blind, 24811 subscribers", "python"));
  EXPECT_FALSE(sink.failure);
}

// The name is the piece after "/r/", in a full address or a bare path, with what follows the next
// slash ignored: "/r/AskReddit/.json?limit=5" gives "AskReddit". A location without that piece
// gives no name.
TEST_F(LookupTest, TheRandomSubredditIsTheOneTheRedirectNames) {
  EXPECT_EQ(reddit::random_subreddit(*client), "Blind");
  EXPECT_EQ(reddit::random_subreddit(*client), "olvo4reddit");
  struct Case {
    const char* location;
    std::optional<std::string> name;
  };
  const Case cases[] = {
      {"https://oauth.reddit.com/r/python/", "python"},
      {"/r/AskReddit/.json?limit=5", "AskReddit"},
      {"https://www.reddit.com/r/aww", "aww"},
      {"https://www.reddit.com/", std::nullopt},
      {"https://www.reddit.com/user/someone/", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(reddit::subreddit_of_location(c.location), c.name) << c.location;
}

TEST_F(LookupTest, UnsubscribingFromAllDropsEachAndEndsDone) {
  listings::UnsubscribeJob job;
  listings::unsubscribe_all(*client, job, std::chrono::milliseconds(0));
  EXPECT_EQ(job.progress.load(), listings::UnsubscribeJob::kDone);
  EXPECT_FALSE(job.failure());
  auto sent = server->requests_to("POST", "api/subscribe");
  // Fixes the size at three before the loop, whose index also reads a list of three names.
  ASSERT_EQ(sent.size(), 3u);
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].form_value("action"), "unsub");
    EXPECT_EQ(sent[i].form_value("sr_name"),
              (std::vector<std::string>{"Blind", "python", "screenreaders"}[i]));
  }
  EXPECT_TRUE(server->with_world([](standin::World& w) { return w.subscriptions(); }).empty());
}

// kDone means that the job has ended, not that it succeeded, so failure() has to be read as well.
// The single request shows that the first error stops the job with the other subscriptions
// untouched.
TEST_F(LookupTest, AFailedUnsubscriptionStopsTheJobAndIsKept) {
  server->fail("POST", "api/subscribe", {.status = 500});
  listings::UnsubscribeJob job;
  listings::unsubscribe_all(*client, job, std::chrono::milliseconds(0));
  EXPECT_EQ(job.progress.load(), listings::UnsubscribeJob::kDone);
  EXPECT_TRUE(job.failure());
  EXPECT_EQ(server->requests_to("POST", "api/subscribe").size(), 1u);
}

}  // namespace
