// Listing requests and the page loader against the stand-in Reddit.
#include "listings/logic/loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/logic/sources.h"
#include "listings/logic/listings_standin.h"
#include "olvo_paths.h"
#include "reddit/error.h"

namespace {

using listings::LoadJob;
using listings::Request;
using listings_test::seed_posts;
using testing::ElementsAre;
using testing::ElementsAreArray;

// What a load delivered, one line per call, in order.
class RecordingSink : public listings::LoadSink {
 public:
  // The load stops being current once this many calls were delivered (never when negative).
  int current_for = -1;
  // A call's place in this list is its place in time, so one comparison checks both what arrived
  // and in what order.
  std::vector<std::string> events;
  std::vector<reddit::Post> posts;

  // The limit is measured by events.size(), so a failure, the finish and the flair count as
  // deliveries just as rows do. With current_for at 2 the load is current at 0 and 1 recorded
  // events and stale from the second on.
  bool current() override {
    return current_for < 0 || static_cast<int>(events.size()) < current_for;
  }
  // One call makes one line however many rows it brings, which lets a test tell posts delivered
  // singly ("rows 1:s1", "rows 2:s2") from a page delivered in one go ("rows 3:x3 4:x2 5:x1"). The
  // posts themselves are kept aside in the same order.
  void rows(std::vector<listings::PostRow> rows) override {
    std::string line = "rows";
    for (auto& r : rows) {
      line += " " + std::to_string(r.n) + ":" + r.text;
      posts.push_back(r.post);
    }
    events.push_back(line);
  }
  // Rethrowing is how the error behind the pointer gets its type back. Only an ApiError becomes an
  // event; an error of another type leaves this method and reaches the caller.
  void failed(std::exception_ptr error) override {
    try {
      std::rethrow_exception(error);
    } catch (const reddit::ApiError& e) {
      events.push_back("failed " + std::string(e.kind_name()));
    }
  }
  void finished(int row) override { events.push_back("finished " + std::to_string(row)); }
  // An empty list of choices still records a bare "flairs", so a delivery without choices differs
  // from no delivery. A choice without flair_text shows as "?".
  void flairs(std::vector<nlohmann::json> choices) override {
    std::string line = "flairs";
    for (const auto& c : choices) line += " " + c.value("flair_text", "?");
    events.push_back(line);
  }
};

class Loader : public listings_test::StandinTest {
 protected:
  // Builds a first-page load with sticky posts on, which tests then alter field by field. The
  // format returns the post's id, so the text of a row names the post it came from.
  LoadJob job(Request request, std::string subreddit = "x") {
    return LoadJob{.generation = 1,
                   .request = std::move(request),
                   .first_row = 1,
                   .subreddit = std::move(subreddit),
                   .sticky_first = true,
                   .comment_sort = "top",
                   .format = [](const reddit::Post& p) { return p.id(); }};
  }
  // The request is for r/x whatever subreddit the job is given; the two are set apart, and the
  // front page case below relies on that.
  Request hot(int limit = 25) {
    return listings::SubredditSource(client, "x").listing("hot", std::nullopt, limit);
  }
  // Gives one value per GET to the path, in the order sent, so it checks the number of requests as
  // well as their contents. A request without the parameter gives an empty string.
  std::vector<std::string> queries(const std::string& path, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& r : server->requests_to("GET", path)) out.push_back(r.query_value(name));
    return out;
  }
};

// Each sticky post arrives in a rows call of its own before the page. The hot reply holds s1, s2,
// x3, x2 and x1; the first two were already delivered and are dropped, so the rest take numbers 3
// to 5 and finished gets 6, the next free row.
TEST_F(Loader, StickyPostsComeFirstAndThePageDoesNotRepeatThem) {
  seed_posts(*server, 3);
  listings_test::make_sticky(*server, "x", "s1", "Rules");
  listings_test::make_sticky(*server, "x", "s2", "Weekly thread");
  RecordingSink sink;
  listings::load_page(job(hot()), sink);
  // hot lists the stickies again, first; the loader numbers rows from 1.
  EXPECT_THAT(sink.events,
              ElementsAre("rows 1:s1", "rows 2:s2", "rows 3:x3 4:x2 5:x1", "finished 6", "flairs"));
  // The sink's posts include the two sticky ones, so this shows that the job's comment sort is
  // written into them as well as into the page's posts.
  for (const auto& post : sink.posts) EXPECT_EQ(post.str("comment_sort"), "top") << post.id();
  // Sticky posts are asked for by number, one request for each of the two places.
  EXPECT_THAT(queries("r/x/about/sticky", "num"), ElementsAre("1", "2"));
}

// Three separate reasons not to fetch sticky posts: a next page, the option switched off, and no
// subreddit name. A next page also gets no flair event. In all three, s1 arrives inside the page
// as an ordinary row, since nothing delivered it earlier.
TEST_F(Loader, NextPagesAndOtherSourcesAskForNoStickyPostsNorFlair) {
  seed_posts(*server, 2);
  listings_test::make_sticky(*server, "x", "s1", "Rules");
  struct Case {
    const char* name;
    bool next_page, sticky_first;
    std::string subreddit;
    const char* flairs;  // the last event, when there is one
  };
  for (const Case& c : {Case{"next page", true, true, "x", nullptr},
                        Case{"sticky posts off", false, false, "x", "flairs"},
                        Case{"front page", false, true, "", "flairs"}}) {
    SCOPED_TRACE(c.name);
    // The server outlives one round of the loop, so without this the request counts below would
    // include those of the case before.
    server->clear_requests();
    RecordingSink sink;
    LoadJob j = job(hot(), c.subreddit);
    j.next_page = c.next_page;
    j.sticky_first = c.sticky_first;
    // Starting at 4 shows that numbering follows the job: the three posts take 4, 5 and 6, and
    // finished reports 7.
    j.first_row = 4;
    listings::load_page(j, sink);
    std::vector<std::string> expected = {"rows 4:s1 5:x2 6:x1", "finished 7"};
    if (c.flairs) expected.push_back(c.flairs);
    EXPECT_THAT(sink.events, ElementsAreArray(expected));
    EXPECT_TRUE(server->requests_to("GET", "r/x/about/sticky").empty());
    // The front page case delivers a flairs event without asking the server, because there is no
    // subreddit to ask about. An event therefore does not prove that a request was sent.
    EXPECT_EQ(server->requests_to("POST", "r/x/api/flairselector").size(),
              c.flairs && !c.subreddit.empty() ? 1u : 0u);
  }
}

// The limit of 1 applies to the page alone: the sticky post comes on top of it, in its own call,
// and takes row 1.
TEST_F(Loader, FlairChoicesOfASubredditArriveAfterItsRows) {
  RecordingSink sink;
  listings::load_page(
      job(listings::SubredditSource(client, "Blind").listing("new", std::nullopt, 1), "Blind"),
      sink);
  // The size is asserted, not just expected, because the lines below index the list and call
  // back() on it.
  ASSERT_EQ(sink.events.size(), 4u);  // the sticky rules post, one post, finished, flair
  EXPECT_EQ(sink.events[0], "rows 1:p1rule");
  EXPECT_EQ(sink.events.back(), "flairs Question Discussion Technology");
  auto asked = server->requests_to("POST", "r/Blind/api/flairselector");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].form_value("is_newlink"), "true");
}

// A failed sticky or flair request is no failed event. In the first half no sticky post was
// delivered, so s1 stays in the page as row 1, the rows run to 3 and finished gets 4. The refused
// flair request still ends in a bare "flairs".
TEST_F(Loader, FailuresOfStickyPostsAndFlairAreSilentAndAFailedPageIsReportedOnce) {
  seed_posts(*server, 2);
  listings_test::make_sticky(*server, "x", "s1", "Rules");
  server->fail("GET", "r/x/about/sticky", {.status = 500});
  server->fail("POST", "r/x/api/flairselector", {.status = 403});
  RecordingSink sink;
  listings::load_page(job(hot()), sink);
  EXPECT_THAT(sink.events, ElementsAre("rows 1:s1 2:x2 3:x1", "finished 4", "flairs"));

  // The failures set above would otherwise still hold, and the second load has to get its sticky
  // post to show that it survives the failed page.
  server->clear_failures();
  server->fail("GET", "r/x/hot", {.status = 403});
  RecordingSink failing;
  listings::load_page(job(hot()), failing);
  // The sticky post that came stays; "Load More." still follows, so the user may try again.
  EXPECT_THAT(failing.events, ElementsAre("rows 1:s1", "failed Forbidden", "finished 2", "flairs"));
}

// A whole load here makes five events: two sticky rows, the page, the finish and the flair.
// Stopping after 0 to 4 puts the cut before each of them in turn, so a delivery that does not
// check current() first shows up as one event too many.
TEST_F(Loader, AStaleLoadDeliversNothingMore) {
  seed_posts(*server, 2);
  listings_test::make_sticky(*server, "x", "s1", "Rules");
  listings_test::make_sticky(*server, "x", "s2", "Weekly");
  for (int stop_after = 0; stop_after <= 4; ++stop_after) {
    RecordingSink sink;
    sink.current_for = stop_after;
    listings::load_page(job(hot()), sink);
    EXPECT_EQ(static_cast<int>(sink.events.size()), stop_after) << "stale after " << stop_after;
  }
}

// The sort is part of the path. Top without a time filter sends "all", hot and new send no t, and
// a missing limit is sent as 100.
TEST_F(Loader, RequestsCarryTheSortTimeFilterPageSizeAndNextPage) {
  seed_posts(*server, 5);
  listings::SubredditSource x(client, "x");
  struct Case {
    const char* sort;
    std::optional<std::string> time;
    std::optional<int> limit;
    const char* path;
    const char* t;
    const char* sent_limit;
  };
  for (const Case& c : {Case{"top", "week", 25, "r/x/top", "week", "25"},
                        Case{"top", std::nullopt, 50, "r/x/top", "all", "50"},
                        Case{"controversial", "hour", 10, "r/x/controversial", "hour", "10"},
                        Case{"hot", std::nullopt, 50, "r/x/hot", "", "50"},
                        Case{"new", std::nullopt, std::nullopt, "r/x/new", "", "100"}}) {
    server->clear_requests();
    x.listing(c.sort, c.time, c.limit).fetch();
    auto sent = server->requests_to("GET", c.path);
    ASSERT_EQ(sent.size(), 1u) << c.path;
    EXPECT_EQ(sent[0].query_value("t"), c.t) << c.sort;
    EXPECT_EQ(sent[0].query_value("limit"), c.sent_limit) << c.sort;
  }

  server->clear_requests();
  // after() gives a new request and leaves this one as it was. With posts x5 to x1, newest first,
  // a page of two ends at x4; continuing after t3_x4 starts at x3.
  const Request first = x.listing("new", std::nullopt, 2);
  EXPECT_EQ(first.fetch().items.size(), 2u);
  reddit::Page second = first.after("t3_x4").fetch();
  ASSERT_EQ(second.items.size(), 2u);
  EXPECT_EQ(second.items[0].id(), "x3");
  EXPECT_THAT(queries("r/x/new", "after"), ElementsAre("", "t3_x4"));
}

// Each source has its own set of sorts and throws on others. Saved refuses hot but takes top, and
// sends no time filter even when given "week".
TEST_F(Loader, SourcesRefuseWhatTheyCannotList) {
  seed_posts(*server, 1);
  auto saved = listings::fake_reddit(
      client, [this] { return listings::personal_listing(client, "olvo_tester", "saved"); });
  EXPECT_THROW(saved->listing("hot", std::nullopt, 50), reddit::ApiError);
  // Leaves only the fetch below in the log, so that exactly one request can be asserted.
  server->clear_requests();
  saved->listing("top", "week", std::nullopt).fetch();
  auto sent = server->requests_to("GET", "user/olvo_tester/saved");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].query_value("limit"), "100");
  EXPECT_EQ(sent[0].query_value("t"), "");

  listings::RedditorSubmissions mine(client, "olvo_tester");
  EXPECT_THROW(mine.listing("rising", std::nullopt, 50), reddit::ApiError);
  mine.listing("top", "month", 20).fetch();
  auto submitted = server->requests_to("GET", "user/olvo_tester/submitted");
  ASSERT_EQ(submitted.size(), 1u);
  // Here the sort travels as a query parameter, unlike a subreddit's, where it is part of the
  // path.
  EXPECT_EQ(submitted[0].query_value("sort"), "top");
  EXPECT_EQ(submitted[0].query_value("t"), "month");

  listings::UserSource user(client);
  EXPECT_THROW(user.listing("new", std::nullopt, std::nullopt), reddit::ApiError);
}

// Two calls of title() cost one request, so the record is kept after the first. The flag is read
// once before that fetch and once after it.
TEST_F(Loader, ASubredditTitleIsFetchedOnceAndItsFlagsOnlyWhenCarried) {
  listings::SubredditSource blind(client, "Blind");
  EXPECT_FALSE(blind.flag("user_is_moderator"));
  EXPECT_EQ(blind.title(), "Blind and visually impaired");
  EXPECT_EQ(blind.title(), "Blind and visually impaired");
  EXPECT_EQ(server->requests_to("GET", "r/Blind/about").size(), 1u);
  EXPECT_EQ(blind.flag("user_is_moderator"), false);

  listings::SubredditSource missing(client, "nosuchplace");
  EXPECT_THROW(missing.title(), reddit::ApiError);
  // The front page has no title of its own, only a display name, so callers have to handle the
  // empty value.
  listings::FrontPage front(client);
  EXPECT_EQ(front.title(), std::nullopt);
  EXPECT_EQ(front.display_name, "Front Page.");
}

}  // namespace

namespace {

TEST(BarWidgets, OnlyTheTopAndSideBarsCount) {
  std::ifstream file(OLVO_CORPUS_DIR "/subreddit__api_widgets.json");
  // Stops the test with the folder's name when the file cannot be opened, before the parser would
  // fail on it less clearly.
  ASSERT_TRUE(file) << "missing corpus file in " OLVO_CORPUS_DIR;
  const nlohmann::json reply = nlohmann::json::parse(file);
  // One top-bar menu and eight side-bar widgets; the id card and moderator list are neither.
  EXPECT_EQ(listings::count_bar_widgets(reply), 9);
  // These are valid JSON of the wrong shape: bars without an order, an order that is a number, no
  // layout, and replies that are not objects. Each counts as 0 instead of throwing.
  for (const char* odd : {R"({"layout": {"topbar": {}, "sidebar": {"order": 3}}})", "[]",
                          R"({"items": {}})", "null"}) {
    EXPECT_EQ(listings::count_bar_widgets(nlohmann::json::parse(odd)), 0) << odd;
  }
}

}  // namespace
