// The stream handlers against the stand-in: what each poll queues, the sounds and notes it gives,
// the first-batch marks, the seen-id lists, and where a new row goes.
#include "core/logic/streams.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/globals.h"
#include "core/logic/jobs.h"
#include "reddit/api.h"
#include "reddit/standin_fixture.h"
#include "text/dates.h"

namespace {

using testing::ElementsAre;
using testing::Pair;

// What the user was told, in order.
struct Told {
  std::vector<std::string> sounds;
  std::vector<std::pair<std::string, std::string>> notes;
  streams::PollOutput output() {
    return {[this](std::string_view event) { sounds.emplace_back(event); },
            [this](const std::string& title, const std::string& text) {
              notes.emplace_back(title, text);
            }};
  }
};

std::vector<std::string> texts(const std::vector<StreamBox>& boxes) {
  std::vector<std::string> out;
  for (const auto& box : boxes) out.push_back(box.text);
  return out;
}

class StreamPolls : public olvo_test::StandinTest {
 protected:
  std::shared_ptr<reddit::Stream> inbox_stream() {
    return std::make_shared<reddit::Stream>(reddit::unread_stream(*client));
  }
  std::shared_ptr<reddit::Stream> feed_stream() {
    return std::make_shared<reddit::Stream>(
        reddit::multi_new_stream(*client, "olvo_tester", "ZuvoRuzUvevavFeed"));
  }
  std::shared_ptr<reddit::Stream> live_stream(const std::string& thread) {
    return std::make_shared<reddit::Stream>(reddit::live_stream(*client, thread));
  }
  double created(const std::string& fullname) {
    return server->with_world(
        [&](standin::World& w) { return w.thing(fullname)["data"]["created_utc"].get<double>(); });
  }
  std::string time_of(const std::string& fullname) { return text::current_time(created(fullname)); }

  void poll_inbox(StreamArgs& args) {
    streams::poll_inbox(args, queue, mark, told.output(), [this](int unread) {
      ++refreshes;
      counts.push_back(unread);
    });
  }
  void poll_feed(StreamArgs& args, Guarded<std::vector<std::shared_ptr<reddit::Stream>>>& live,
                 const Guarded<std::vector<std::string>>& followed) {
    streams::poll_feed(args, queue, marks, {live, followed, titles}, format, told.output());
  }

  StreamQueue queue;
  std::atomic<int> mark{0};
  FirstRun marks;
  Told told;
  int refreshes = 0;
  std::vector<int> counts;  // the unread counts handed on, one a poll
  text::FormatSettings format;
  int title_fetches = 0;
  streams::LiveTitles titles{[this](reddit::Client& c, const std::string& thread) {
    ++title_fetches;
    return reddit::live_about(c, thread).title();
  }};
};

TEST_F(StreamPolls, InboxPollQueuesCommentThenMessageAndTellsOncePerKind) {
  StreamArgs args{inbox_stream(), {}};
  poll_inbox(args);

  const auto boxes = queue.snapshot();
  const std::string message = "Message from quiet_heron, - " + time_of("t4_m2");
  EXPECT_THAT(
      texts(boxes),
      ElementsAre("Comment on Accessible GUIs in Python?, - " + time_of("t1_c6reply"), message));
  EXPECT_EQ(boxes[0].created, created("t1_c6reply"));
  EXPECT_EQ(boxes[0].first_batch, 0);
  EXPECT_EQ(boxes[1].first_batch, 0);
  EXPECT_THAT(told.sounds, ElementsAre("new_message", "new_comment"));
  // Both notes carry the row of the poll's last item, whatever its kind.
  EXPECT_THAT(told.notes, ElementsAre(Pair("New Message", message), Pair("New comment", message)));
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(mark.load(), 1);
  EXPECT_THAT(args.ids, ElementsAre("t1_c6reply", "t4_m2"));

  // Nothing new: nothing queued or told, yet the count is refreshed.
  queue.clear();
  told = {};
  poll_inbox(args);
  EXPECT_EQ(queue.size(), 0u);
  EXPECT_TRUE(told.sounds.empty());
  EXPECT_TRUE(told.notes.empty());
  EXPECT_EQ(refreshes, 2);

  // A later message is no longer of the first batch.
  server->with_world([](standin::World& w) {
    return w.add_message({{"id", "m9"}, {"author", "friendly_fern"}});
  });
  poll_inbox(args);
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_EQ(queue.snapshot()[0].first_batch, 1);
  EXPECT_THAT(told.sounds, ElementsAre("new_message"));

  // The count is of everything still unread, not of what was new, and comes from the poll's own
  // reply: one request a poll.
  EXPECT_THAT(counts, ElementsAre(2, 2, 3));
  EXPECT_EQ(server->requests_to("GET", "message/unread").size(), 3u);
}

TEST_F(StreamPolls, InboxCountFollowsWhatIsStillUnreadUpToAHundred) {
  StreamArgs args{inbox_stream(), {}};
  poll_inbox(args);
  // Read elsewhere: nothing new, and the count drops to 0.
  server->with_world([](standin::World& w) {
    for (const auto& name : w.inbox(true)) w.set_read(name, true);
    return 0;
  });
  poll_inbox(args);
  // More than one page unread: the count stops at the page's 100.
  server->with_world([](standin::World& w) {
    for (int i = 0; i < 120; ++i) w.add_message({{"body", "More."}});
    return 0;
  });
  poll_inbox(args);
  EXPECT_THAT(counts, ElementsAre(2, 0, 100));
}

TEST_F(StreamPolls, FailedInboxPollLeavesTheMarkAndTheReopenedStreamRepeatsNothing) {
  // The worker's own table: a failure reopens the stream and keeps the seen ids.
  JobTable table;
  double now = 1000;
  auto clock = [&] { return now; };
  table.add(Job::stream_job(
      now, [this](StreamArgs& a) { poll_inbox(a); }, StreamArgs{inbox_stream(), {}},
      [this](int) { return inbox_stream(); }, 1));
  table.run_pass(clock);
  ASSERT_EQ(queue.size(), 2u);
  queue.clear();
  told = {};

  server->fail("GET", "message/unread", {.cut = true, .times = 1});
  now += 1;
  table.run_pass(clock);
  EXPECT_EQ(queue.size(), 0u);
  EXPECT_TRUE(told.sounds.empty());
  EXPECT_EQ(refreshes, 1) << "a failed poll ends before the count";

  // The new stream replays what is unread; only what is new comes through.
  server->with_world([](standin::World& w) { return w.add_message({{"id", "m9"}}); });
  now += 1;
  table.run_pass(clock);
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_EQ(queue.snapshot()[0].item.fullname(), "t4_m9");
  EXPECT_THAT(told.sounds, ElementsAre("new_message"));
  EXPECT_EQ(told.notes.size(), 1u);
}

TEST_F(StreamPolls, FirstBatchMarkStaysWhenThePollFails) {
  server->fail("GET", "message/unread", {.status = 503, .times = 1});
  StreamArgs args{inbox_stream(), {}};
  EXPECT_ANY_THROW(poll_inbox(args));
  EXPECT_EQ(mark.load(), 0);
  EXPECT_EQ(refreshes, 0);
}

TEST_F(StreamPolls, FriendsPollQueuesPostLinesWithTheirSubreddit) {
  format.postformat = "%title by %author";
  StreamArgs args{std::make_shared<reddit::Stream>(reddit::friends_stream(*client)), {}};
  streams::poll_friends(args, queue, mark, format, told.output());
  const auto rows = texts(queue.snapshot());
  EXPECT_THAT(rows, testing::Contains("python, Accessible GUIs in Python? by friendly_fern"));
  for (const auto& box : queue.snapshot())
    EXPECT_EQ(box.item.str("author"), "friendly_fern") << box.text;
  EXPECT_THAT(told.sounds, ElementsAre("new_submission"));
  ASSERT_EQ(told.notes.size(), 1u);
  EXPECT_EQ(told.notes[0].first, "New Post by a friend");
  EXPECT_EQ(told.notes[0].second, rows.back());
  EXPECT_EQ(mark.load(), 1);

  // A reopened stream brings the same posts again: none is queued twice.
  queue.clear();
  told = {};
  args.ist = std::make_shared<reddit::Stream>(reddit::friends_stream(*client));
  streams::poll_friends(args, queue, mark, format, told.output());
  EXPECT_EQ(queue.size(), 0u);
  EXPECT_TRUE(told.sounds.empty());
}

TEST_F(StreamPolls, FeedSkipsSeenPostsAndMarksBothFirstBatches) {
  format.postformat = "%title";
  Guarded<std::vector<std::shared_ptr<reddit::Stream>>> live;
  Guarded<std::vector<std::string>> followed;
  StreamArgs args{feed_stream(), {"t3_p2orca"}};
  poll_feed(args, live, followed);
  const auto rows = texts(queue.snapshot());
  EXPECT_THAT(rows, testing::Contains("Blind, Welcome to r/Blind: read the rules"));
  EXPECT_THAT(rows, testing::Contains("screenreaders, A new braille display review"));
  EXPECT_THAT(rows, testing::Not(testing::Contains("Blind, Orca keeps reading the wrong line")));
  EXPECT_THAT(told.sounds, ElementsAre("new_submission"));
  ASSERT_EQ(told.notes.size(), 1u);
  EXPECT_EQ(told.notes[0], std::make_pair(std::string("New Post"), rows.back()));
  EXPECT_EQ(marks.threads.load(), 1);
  EXPECT_EQ(marks.other.load(), 1);
  EXPECT_EQ(args.ids.front(), "t3_p2orca");
}

TEST(SeenIds, KeepTheNewest150) {
  std::vector<std::string> ids;
  for (int i = 0; i < 151; ++i) EXPECT_TRUE(streams::note_seen(ids, "t3_" + std::to_string(i)));
  ASSERT_EQ(ids.size(), 150u);
  EXPECT_EQ(ids.front(), "t3_1");
  EXPECT_EQ(ids.back(), "t3_150");
  EXPECT_FALSE(streams::note_seen(ids, "t3_77"));
  EXPECT_EQ(ids.size(), 150u);
  EXPECT_TRUE(streams::note_seen(ids, "t3_0")) << "the oldest was forgotten";
}

TEST_F(StreamPolls, FeedAfter151DistinctPostsRemembersTheNewest150) {
  server->with_world([](standin::World& w) {
    for (int i = 0; i < 151; ++i)
      w.add_post({{"subreddit", "Blind"}, {"title", "Post " + std::to_string(i)}});
    return 0;
  });
  Guarded<std::vector<std::shared_ptr<reddit::Stream>>> live;
  Guarded<std::vector<std::string>> followed;
  StreamArgs args{feed_stream(), {}};
  // A poll sees the newest 100; 60 more come before the next one.
  poll_feed(args, live, followed);
  EXPECT_EQ(queue.size(), 100u);
  EXPECT_EQ(args.ids.size(), 100u);
  server->with_world([](standin::World& w) {
    for (int i = 0; i < 60; ++i) w.add_post({{"subreddit", "Blind"}});
    return 0;
  });
  poll_feed(args, live, followed);
  EXPECT_EQ(queue.size(), 160u);
  ASSERT_EQ(args.ids.size(), 150u);
  // The newest post is the last noted; the first ten noted are gone.
  const auto boxes = queue.snapshot();
  EXPECT_EQ(args.ids.back(), boxes.back().item.fullname());
  EXPECT_EQ(args.ids.front(), boxes[10].item.fullname());
}

TEST_F(StreamPolls, LiveUpdatesOfFollowedThreadsAndDroppedOnes) {
  server->with_world([](standin::World& w) {
    w.load({{"live", {{{"id", "lt2quiet"}, {"title", "Quiet thread"}}}}});
    return 0;
  });
  auto orca = live_stream("lt1orca");
  auto quiet = live_stream("lt2quiet");
  Guarded<std::vector<std::shared_ptr<reddit::Stream>>> live({orca, quiet});
  Guarded<std::vector<std::string>> followed({"lt1orca", "lt2quiet"});
  StreamArgs feed{feed_stream(), {}};
  poll_feed(feed, live, followed);  // the updates already there are not news
  queue.clear();
  told = {};

  server->with_world([](standin::World& w) {
    w.add_live_update("lt1orca", {{"body", "Orca 46.1 is out."}});
    w.add_live_update("lt1orca", {{"body", "Release notes are up."}});
    return 0;
  });
  poll_feed(feed, live, followed);
  EXPECT_THAT(texts(queue.snapshot()),
              ElementsAre("Comment on thread Orca 46 release: Orca 46.1 is out.",
                          "Comment on thread Orca 46 release: Release notes are up."));
  EXPECT_EQ(queue.snapshot()[0].first_batch, 1);
  EXPECT_THAT(told.sounds, ElementsAre("new_comment"));
  EXPECT_THAT(told.notes, ElementsAre(Pair("New comment",
                                           "Comment on thread Orca 46 release: Release notes "
                                           "are up.")));
  EXPECT_EQ(title_fetches, 1) << "one title request per thread";

  // Orca no longer followed: its next update drops its stream; the quiet thread still runs.
  queue.clear();
  told = {};
  followed.set({"lt2quiet"});
  server->with_world([](standin::World& w) {
    w.add_live_update("lt1orca", {{"body", "Unwanted."}});
    w.add_live_update("lt2quiet", {{"body", "Still here."}});
    return 0;
  });
  server->clear_requests();
  poll_feed(feed, live, followed);
  EXPECT_THAT(texts(queue.snapshot()), ElementsAre("Comment on thread Quiet thread: Still here."));
  EXPECT_EQ(live.get(), std::vector<std::shared_ptr<reddit::Stream>>{quiet});
  EXPECT_EQ(server->requests_to("GET", "live/lt2quiet").size(), 1u);
  server->clear_requests();
  poll_feed(feed, live, followed);
  EXPECT_TRUE(server->requests_to("GET", "live/lt1orca").empty()) << "not polled again";
}

TEST(StreamRows, InsertionIndexByOrderAndEqualTimes) {
  const std::vector<double> rows_oldest_first = {10, 20, 20, 30};
  const std::vector<double> rows_newest_first = {30, 20, 20, 10};
  auto same = [](double t) { return t; };
  struct Case {
    const std::vector<double>* rows;
    int order;
    double created;
    std::size_t index;
  };
  const Case cases[] = {
      {&rows_oldest_first, 1, 40, 4},  // newest at the bottom
      {&rows_oldest_first, 1, 5, 0},
      {&rows_oldest_first, 1, 20, 3},  // below the rows of equal time
      {&rows_newest_first, 0, 40, 0},  // newest on top
      {&rows_newest_first, 0, 5, 4},
      {&rows_newest_first, 0, 20, 3},  // below the rows of equal time here too
      // After a change of order the scan still starts at the top and stops at the first row
      // that does not qualify.
      {&rows_oldest_first, 0, 25, 0},
      {&rows_newest_first, 1, 25, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(streams::insertion_index(*c.rows, same, c.created, c.order), c.index)
        << "order " << c.order << ", created " << c.created;
  }
}

}  // namespace
