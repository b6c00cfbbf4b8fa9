// Streams and listings against the stand-in: one request per poll, each item once, oldest first.
#include <gtest/gtest.h>

#include "reddit/api.h"
#include "standin_fixture.h"

namespace {

using olvo_test::StandinTest;

// An empty optional is the stream's pause marker. Writing it as "<pause>" lets a whole poll be
// compared as one list of strings, so the marker's place is checked together with the order of the
// items.
std::vector<std::string> names(const std::vector<std::optional<reddit::Thing>>& items) {
  std::vector<std::string> out;
  for (const auto& i : items) out.push_back(i ? i->fullname() : "<pause>");
  return out;
}

TEST_F(StandinTest, UnreadStreamDeliversEachItemOnceWithOneRequestPerPoll) {
  reddit::Stream stream = reddit::unread_stream(*client);
  client->get("api/v1/me");  // the token request is not the stream's
  server->clear_requests();

  // The first poll replays what is unread, oldest first, then the pause marker.
  EXPECT_EQ(names(stream.poll()), (std::vector<std::string>{"t1_c6reply", "t4_m2", "<pause>"}));
  auto polls = server->requests_to("GET", "message/unread");
  ASSERT_EQ(polls.size(), 1u);
  EXPECT_EQ(polls[0].query_value("limit"), "100");

  EXPECT_EQ(names(stream.poll()), (std::vector<std::string>{"<pause>"}));
  // The world hands back the bare id; the stream reports it with its kind in front, hence the
  // "t4_" added in the next expectation.
  std::string id = server->with_world([](standin::World& w) {
    return w.add_message({{"author", "quiet_heron"}, {"subject", "Again"}, {"body", "Hi"}});
  });
  EXPECT_EQ(names(stream.poll()), (std::vector<std::string>{"t4_" + id, "<pause>"}));
  EXPECT_EQ(names(stream.poll()), (std::vector<std::string>{"<pause>"}));
  // One request for each of the four polls above, the two without items included. The count is
  // exact because the record was cleared before the first.
  EXPECT_EQ(server->requests_to("GET", "message/unread").size(), 4u);

  // A new stream over the same listing starts over.
  reddit::Stream again = reddit::unread_stream(*client);
  // The two items unread from the start, the message added above and the pause marker make 4: what
  // the other stream has delivered does not count for this one.
  EXPECT_EQ(again.poll().size(), 4u);
}

TEST_F(StandinTest, StreamPauseSettings) {
  // With no pause_after there is no marker, so a poll that brings nothing is an empty vector.
  reddit::Stream quiet(*client, "message/unread", {}, {std::nullopt, false});
  EXPECT_EQ(names(quiet.poll()), (std::vector<std::string>{"t1_c6reply", "t4_m2"}));
  EXPECT_TRUE(quiet.poll().empty());

  // pause_after 1: a marker once two polls in a row brought nothing.
  reddit::Stream patient(*client, "message/unread", {}, {1, false});
  // The poll with items does not count towards the pause. The next is the first empty one and
  // stays within the limit of 1; the third goes past it and gives the marker.
  EXPECT_EQ(patient.poll().size(), 2u);
  EXPECT_TRUE(patient.poll().empty());
  EXPECT_EQ(names(patient.poll()), (std::vector<std::string>{"<pause>"}));
}

TEST_F(StandinTest, LiveStreamSkipsTheUpdatesThatExist) {
  reddit::Stream live = reddit::live_stream(*client, "lt1orca");
  EXPECT_EQ(names(live.poll()), (std::vector<std::string>{"<pause>"}));
  std::string id = server->with_world(
      [](standin::World& w) { return w.add_live_update("lt1orca", {{"body", "Done."}}); });
  auto items = live.poll();
  // Stops the test here if the update is missing, since items[0] is dereferenced below and could
  // otherwise be the marker.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(reddit::LiveUpdate(*items[0]).body(), "Done.");
  EXPECT_EQ(items[0]->fullname(), "LiveUpdate_" + id);
  EXPECT_EQ(reddit::live_about(*client, "lt1orca").title(), "Orca 46 release");
}

TEST_F(StandinTest, ListingPagesFollowTheLastItem) {
  // One item per page makes each post cost a request, so the handing on of the cursor can be seen.
  reddit::ListingSource source = reddit::subreddit_listing(*client, "Blind", "new", {}, 1);
  std::vector<std::string> seen;
  while (!source.exhausted()) {
    reddit::Page page = source.next();
    for (const auto& item : page.items) seen.push_back(item.fullname());
    // Ends the test if the source does not become exhausted, which would otherwise loop forever.
    ASSERT_LT(seen.size(), 10u);
  }
  EXPECT_EQ(seen.size(), 3u);  // the rules post, the Orca question, the generated thread
  auto sent = server->requests_to("GET", "r/Blind/new");
  // Three posts in three requests: the source knows after the third page that nothing follows,
  // without asking for an empty fourth.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].query_value("after"), "");
  EXPECT_EQ(sent[1].query_value("after"), seen[0]);
  EXPECT_EQ(sent[2].query_value("after"), seen[1]);
  EXPECT_EQ(sent[2].query_value("limit"), "1");

  auto subs = reddit::subscribed(*client);
  ASSERT_EQ(subs.size(), 3u);
  EXPECT_EQ(subs[0].display_name(), "Blind");
}

TEST_F(StandinTest, TopListingsCarryTheTimeFilter) {
  reddit::front_page(*client, "top", "week").next();
  reddit::front_page(*client, "hot", "week").next();
  EXPECT_EQ(server->requests_to("GET", "top")[0].query_value("t"), "week");
  // Both listings are given "week", but the filter is left out of the request for "hot".
  EXPECT_EQ(server->requests_to("GET", "hot")[0].query_value("t"), "");
}

}  // namespace
