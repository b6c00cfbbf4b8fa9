// The background worker's job table: when jobs run, what a failure does, and the worker's cycle.
#include "core/logic/jobs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <limits>
#include <stdexcept>
#include <thread>

#include "core/globals.h"
#include "core/logic/background_thread.h"
#include "core/logic/stream_queue.h"

namespace {

// A clock the test moves by hand. fn() captures this, so the function sees later changes to now,
// and the clock must outlive any copy of it.
struct FakeClock {
  double now = 1000.0;
  std::function<double()> fn() {
    return [this] { return now; };
  }
};

// The job table never looks inside a listing stream; an owner alone tells two streams apart.
std::shared_ptr<reddit::Stream> token_stream() {
  // The aliasing constructor shares ownership of a fresh int but stores a null stream pointer.
  // Each call makes its own control block, so no real stream is needed to tell two tokens apart.
  return std::shared_ptr<reddit::Stream>(std::make_shared<int>(0), nullptr);
}
// Comparing with == would look at the stored pointers, which are null for both tokens. Owner order
// compares the control blocks instead: neither before the other means the same owner.
bool same_stream(const std::shared_ptr<reddit::Stream>& a,
                 const std::shared_ptr<reddit::Stream>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

// The job keeps a reference to calls and the bare failures pointer, so both must live as long as
// the job. With a null pointer, failures are dropped.
Job counting_one_shot(double now, int& calls, std::vector<std::string>* failures = nullptr) {
  return Job::one_shot_job(
      now, [&calls] { ++calls; },
      [failures](const std::string& what) {
        if (failures) failures->push_back(what);
      });
}

// Both jobs have the same due time, so that time cannot serve as a unique key. A job due exactly
// now already runs, and the second pass shows that neither runs again.
TEST(JobTable, OneShotJobRunsOnceInTheNextPassAndIsRemoved) {
  FakeClock clock;
  JobTable table;
  int first = 0, second = 0;
  table.add(counting_one_shot(clock.now, first));
  table.add(counting_one_shot(clock.now, second));  // queued in the same second
  table.run_pass(clock.fn());
  table.run_pass(clock.fn());
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(table.size(), 0u);
}

// The failure handler receives the exception's what() text. The second pass would raise the count
// to 2 if the failed job had stayed in the table.
TEST(JobTable, FailingOneShotIsReportedOnceAndNotRetried) {
  FakeClock clock;
  JobTable table;
  int calls = 0;
  std::vector<std::string> failures;
  table.add(Job::one_shot_job(
      clock.now,
      [&] {
        ++calls;
        throw std::runtime_error("vote refused");
      },
      [&](const std::string& what) { failures.push_back(what); }));
  int other = 0;
  table.add(counting_one_shot(clock.now, other));
  table.run_pass(clock.fn());
  table.run_pass(clock.fn());
  EXPECT_EQ(calls, 1);
  EXPECT_THAT(failures, testing::ElementsAre("vote refused"));
  EXPECT_EQ(other, 1) << "the jobs after a failing one still run";
  EXPECT_EQ(table.size(), 0u);
}

// Here both the job and its handler throw. Neither exception may leave run_pass(), or the jobs
// after it would be lost and the worker's loop would end.
TEST(JobTable, FailureOfTheFailureHandlerIsContained) {
  FakeClock clock;
  JobTable table;
  int other = 0;
  table.add(Job::one_shot_job(
      clock.now, [] { throw std::runtime_error("vote refused"); },
      [](const std::string&) { throw std::runtime_error("error log unreachable"); }));
  table.add(counting_one_shot(clock.now, other));
  EXPECT_NO_THROW(table.run_pass(clock.fn()));
  EXPECT_EQ(other, 1);
}

// A running job calls add() on the table that is running it, so run_pass() must allow that. The
// new job is already due but still has to wait, which keeps a job that queues another from
// stretching one pass without end.
TEST(JobTable, JobAddedDuringAPassWaitsForTheNextPass) {
  FakeClock clock;
  JobTable table;
  int late = 0;
  table.add(Job::one_shot_job(
      clock.now, [&] { table.add(counting_one_shot(clock.now, late)); }, nullptr));
  table.run_pass(clock.fn());
  EXPECT_EQ(late, 0);
  EXPECT_EQ(table.size(), 1u) << "the job queued during the pass is neither run nor removed";
  table.run_pass(clock.fn());
  EXPECT_EQ(late, 1);
  EXPECT_EQ(table.size(), 0u);
}

// The next poll is counted from the start of the last one. The first starts at second 5 and ends
// at 8, yet the next is due at 5 + 30 = 35, not 38. Then comes 65, and 95 lies past the loop's
// end.
TEST(JobTable, StreamJobIsDueThirtySecondsAfterTheStartOfItsLastPoll) {
  FakeClock clock;
  JobTable table;
  std::vector<double> polls;
  table.add(Job::stream_job(
      clock.now + 5,
      [&](StreamArgs& args) {
        polls.push_back(clock.now);
        clock.now += 3;  // a slow poll does not push the next one back
        args.ids.push_back("p" + std::to_string(polls.size()));
      },
      {}, nullptr));
  const double start = clock.now;
  for (int second = 0; second <= 70; ++second) {
    // Setting the clock outright also takes back the three seconds a poll added, so the passes
    // stay one second apart.
    clock.now = start + second;
    table.run_pass(clock.fn());
  }
  EXPECT_THAT(polls, testing::ElementsAre(start + 5, start + 35, start + 65));
  auto jobs = table.snapshot();
  ASSERT_EQ(jobs.size(), 1u) << "stream jobs stay in the table";
  EXPECT_THAT(jobs[0].args.ids, testing::ElementsAre("p1", "p2", "p3"))
      << "each poll gets what the last one left";
}

// The throwing poll has already added an id, and that id must survive together with "a", or the
// next poll could announce the same entry again. Just the stream is exchanged, for the one the
// failure handler returns.
TEST(JobTable, FailedStreamPollGetsANewStreamAndKeepsItsSeenIds) {
  FakeClock clock;
  JobTable table;
  std::vector<int> pauses;
  int friends_polls = 0;
  auto old_stream = token_stream();
  auto new_stream = token_stream();
  table.add(Job::stream_job(
      clock.now,
      [](StreamArgs& args) {
        args.ids.push_back("seen-before-failure");
        throw std::runtime_error("503");
      },
      {old_stream, {"a"}},
      [&](int pause_after) {
        pauses.push_back(pause_after);
        return new_stream;
      }));
  table.add(Job::stream_job(
      clock.now, [&](StreamArgs&) { ++friends_polls; }, {}, nullptr));
  table.run_pass(clock.fn());

  EXPECT_THAT(pauses, testing::ElementsAre(-1));
  EXPECT_EQ(friends_polls, 1) << "the other stream jobs of the pass still run";
  auto jobs = table.snapshot();
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_TRUE(same_stream(jobs[0].args.ist, new_stream));
  EXPECT_THAT(jobs[0].args.ids, testing::ElementsAre("a", "seen-before-failure"));
  // A failed poll keeps the normal rhythm: it is due again 30 seconds later, not at once.
  EXPECT_DOUBLE_EQ(jobs[0].due, clock.now + 30);
}

TEST(JobTable, ReplaceDropsLeftoverJobs) {
  FakeClock clock;
  JobTable table;
  int leftover = 0;
  // Due 100 seconds ahead, this job is still waiting when the new set arrives, as a job left from
  // an earlier session would be.
  table.add(counting_one_shot(clock.now + 100, leftover));
  table.replace({Job::stream_job(
      clock.now, [](StreamArgs&) {}, {}, nullptr)});
  auto jobs = table.snapshot();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].kind, Job::stream);
}

TEST(Worker, EveryCycleSortsThePostsAndTheStopFlagEndsItAtTheNextCycle) {
  JobTable table;
  StreamQueue queue;
  // The flag is tied to the table so that setting it can also wake a worker waiting there.
  StopFlag stop(table);
  FakeClock clock;
  int posts = 0, waits = 0, runs = 0;
  std::vector<std::vector<double>> seen_by_gui;
  // Due far beyond this test's clock, the job never runs; the cycles still sort the queue and
  // notify the GUI.
  table.add(Job::stream_job(
      clock.now + 1000, [&](StreamArgs&) { ++runs; }, {}, nullptr));
  // The last field is the time the queue is sorted by. The two boxes with time 10 must keep the
  // order they were added in, so the sort has to be stable.
  queue.append({"late", {}, 0, 20});
  queue.append({"early", {}, 0, 10});
  queue.append({"early too", {}, 0, 10});
  // The hooks are, in order, the clock, the wait between cycles and the notice to the GUI. This
  // wait returns at once, so the test takes no real time.
  WorkerHooks hooks{clock.fn(),
                    [&](double) {
                      ++waits;
                      if (waits == 3) stop = 1;  // set during the third cycle
                    },
                    [&] {
                      ++posts;
                      std::vector<std::string> texts;
                      for (auto& box : queue.snapshot()) texts.push_back(box.text);
                      EXPECT_THAT(texts, testing::ElementsAre("early", "early too", "late"));
                    }};
  run_behind_loop(table, queue, stop, hooks);
  EXPECT_EQ(posts, 3) << "the GUI hears from the worker in every cycle, also with nothing new";
  EXPECT_EQ(waits, 3) << "the cycle under way finishes, wait included";
  EXPECT_EQ(runs, 0);
}

// Log-out or closing sets the flag while a pass may be under way: the polls still to come in it
// work for a window that is going away and must not start, while the user's queued actions are
// still sent.
TEST(Worker, TheStopFlagSetDuringAPassStartsNoFurtherPollButSendsQueuedActions) {
  JobTable table;
  StreamQueue queue;
  StopFlag stop(table);
  FakeClock clock;
  std::vector<std::string> ran;
  // All three jobs are due in the same pass and run in table order, so the flag is set before the
  // other two get their turn.
  table.add(Job::stream_job(
      clock.now, [&](StreamArgs&) {
        ran.push_back("feed");
        stop = 1;  // log-out while the feed's poll is under way
      },
      {}, nullptr));
  table.add(Job::stream_job(
      clock.now, [&](StreamArgs&) { ran.push_back("inbox"); }, {}, nullptr));
  table.add(Job::one_shot_job(
      clock.now, [&] { ran.push_back("vote"); }, nullptr));
  WorkerHooks hooks{clock.fn(), [](double) {}, [] {}};
  run_behind_loop(table, queue, stop, hooks);
  // "inbox" is missing because it is a stream job, while "vote" is a one-shot job and still goes
  // out although the flag is set.
  EXPECT_THAT(ran, testing::ElementsAre("feed", "vote"));
}

// Between cycles the worker waits for the earliest due job and no less: an idle program must
// not wake once a second to find nothing due. Each wait here lets the fake clock reach its end.
TEST(Worker, WaitsExactlyUntilTheEarliestJobFallsDue) {
  JobTable table;
  StreamQueue queue;
  StopFlag stop(table);
  FakeClock clock;
  const double start = clock.now;
  std::vector<std::string> ran;
  std::vector<double> waited_until;
  // Labels a run with the seconds since the start, so one list shows both the order and the time
  // of the runs.
  const auto at = [&](const std::string& what) {
    return what + " at " + std::to_string(static_cast<int>(clock.now - start));
  };
  table.add(Job::stream_job(
      start + 30, [&](StreamArgs&) { ran.push_back(at("stream")); }, {}, nullptr));
  table.add(Job::one_shot_job(
      start + 45, [&] { ran.push_back(at("one-shot")); }, nullptr));
  WorkerHooks hooks{clock.fn(),
                    [&](double until) {
                      waited_until.push_back(until - start);
                      // The fifth wait stops the worker without moving the clock, so the poll due
                      // at 120 does not run.
                      if (waited_until.size() == 5) {
                        stop = 1;
                        return;
                      }
                      clock.now = until;
                    },
                    [] {}};
  run_behind_loop(table, queue, stop, hooks);
  // The stream is due at 30 and then at 60, 90 and 120; the one-shot job at 45 falls between the
  // first two and is gone afterwards.
  EXPECT_THAT(waited_until, testing::ElementsAre(30, 45, 60, 90, 120))
      << "each wait ends when the next job falls due, the stream every 30 seconds from its start";
  EXPECT_THAT(
      ran, testing::ElementsAre("stream at 30", "one-shot at 45", "stream at 60", "stream at 90"));

  JobTable empty;
  // The first flag is already set and would end the loop, so the empty table gets a flag of its
  // own.
  StopFlag stop_empty(empty);
  std::vector<double> empty_waits;
  run_behind_loop(empty, queue, stop_empty,
                  {clock.fn(),
                   [&](double until) {
                     empty_waits.push_back(until);
                     stop_empty = 1;
                   },
                   [] {}});
  EXPECT_THAT(empty_waits, testing::ElementsAre(std::numeric_limits<double>::infinity()))
      << "with no job at all the worker waits without a time limit";
}

// The real wait, on the wall clock, with the only job due in an hour: what ends it early.
TEST(Worker, AnAddedJobOrTheStopFlagEndsTheWaitAtOnce) {
  JobTable table;
  StreamQueue queue;
  StopFlag stop(table);
  int stream_polls = 0;
  std::atomic<int> passes{0};
  // With this job an hour away, anything that happens within the test's ten-second limits must
  // come from an early wake.
  table.add(Job::stream_job(
      wall_clock() + 3600, [&](StreamArgs&) { ++stream_polls; }, {}, nullptr));
  // A thread cannot be joined with a time limit, so the worker reports its end through a promise
  // that can be waited for with one.
  std::promise<void> ended;
  std::thread worker([&] {
    run_behind_loop(
        table, queue, stop,
        {wall_clock, [&](double until) { table.wait_until(until); }, [&] { ++passes; }});
    ended.set_value();
  });

  // The job runs on the worker's thread; the promise carries the news back to the test's thread.
  std::promise<void> ran;
  table.add(Job::one_shot_job(
      wall_clock(), [&] { ran.set_value(); }, nullptr));
  const bool job_ran =
      ran.get_future().wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  EXPECT_TRUE(job_ran) << "a job added while the worker waits runs without waiting for the hour";

  stop = 1;
  const bool stopped =
      ended.get_future().wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  EXPECT_TRUE(stopped) << "the stop flag ends the wait";
  if (!stopped) std::abort();  // joining would hang for the hour
  worker.join();
  EXPECT_EQ(stream_polls, 0);
  // One pass is also possible, when the job is queued before the worker's first pass begins, hence
  // an upper limit instead of an exact count.
  EXPECT_LE(passes.load(), 2) << "one pass at the start, one for the added job, none idle";
}

// What happens after a pass began and before the wait ends that wait at once: a stop flag set
// or a job added while the pass ran.
TEST(JobTable, AWakeOrAJobBetweenAPassAndTheWaitIsNotMissed) {
  JobTable table;
  FakeClock clock;
  int runs = 0;
  const std::function<void()> wakes[] = {
      [&] { table.wake(); },
      [&] { table.add(counting_one_shot(clock.now, runs)); },
  };
  for (const auto& wake : wakes) {
    table.run_pass(clock.fn());
    // Nobody is waiting yet at this point, so the table has to remember the wake until
    // wait_until() is called. Otherwise the wait would last its full time.
    wake();
    // wait_until() goes by the wall clock, not the fake one. The 30 seconds bound the wait if the
    // wake is lost.
    const double limit = wall_clock() + 30;
    table.wait_until(limit);
    EXPECT_LT(wall_clock(), limit) << "the wait ended on the wake, not on its time limit";
  }
  // The job was added after the loop's last pass, so it is this pass that runs it.
  table.run_pass(clock.fn());
  EXPECT_EQ(runs, 1);
}

// Entries leave in the order they were added, and the third field, first_batch, travels with them.
TEST(StreamQueue, TakeAllEmptiesTheQueueInOrder) {
  StreamQueue queue;
  queue.append({"one", {}, 0, 1});
  queue.append({"two", {}, 1, 2});
  auto taken = queue.take_all();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].text, "one");
  EXPECT_EQ(taken[1].first_batch, 1);
  EXPECT_EQ(queue.size(), 0u);
}

// begin() stores a new number in the slot and returns it; a load is current while its number is
// still the one in the slot. A later begin() or a -1 in the slot therefore makes the older result
// stale without stopping its thread.
TEST(ThreadPool, NewerLoadMakesTheOlderOneStale) {
  ThreadPool pool;
  const long first = pool.begin(pool.id1);
  const long second = pool.begin(pool.id1);
  EXPECT_FALSE(ThreadPool::current(pool.id1, first));
  EXPECT_TRUE(ThreadPool::current(pool.id1, second));
  const long refresh = pool.begin(pool.id2);
  EXPECT_GT(refresh, second) << "one counter serves both slots and only grows";
  pool.id2 = -1;  // the post screen was closed
  EXPECT_FALSE(ThreadPool::current(pool.id2, refresh));
}

TEST(BackgroundThread, ReportsWhenItHasEnded) {
  std::atomic<bool> release{false};
  // The thread cannot end before release is set, so the first is_alive() check does not depend on
  // timing.
  auto thread = BackgroundThread::start([&] {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  EXPECT_TRUE(thread.is_alive());
  release = true;
  // The thread ends some time after release is set, so its state is polled up to 2000 times, a
  // millisecond apart, instead of being checked once.
  for (int i = 0; i < 2000 && thread.is_alive(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(thread.is_alive());
}

}  // namespace
