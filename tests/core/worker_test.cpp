// The background worker on its own thread: queued actions, their failures, and stopping.
#include "core/worker.h"

#include <gmock/gmock.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "harness/running_worker.h"

namespace {

using BackgroundWorker = harness::RunningWorker<CoreTest>;

TEST_F(BackgroundWorker, RunsQueuedActionsOnceAndTellsTheUserOfAFailure) {
  start_worker(make_window());
  // In place of the error log that the window sends failures to: core/ knows no error log.
  struct Logged {
    std::mutex lock;
    std::vector<std::string> errors;
  };
  auto logged = std::make_shared<Logged>();
  set_action_failure_hook([logged](const std::string& error) {
    std::lock_guard hold(logged->lock);
    logged->errors.push_back(error);
  });

  auto runs = std::make_shared<std::atomic<int>>(0);
  add_thread([runs] { ++*runs; });
  add_thread([] { throw std::runtime_error("vote refused"); });
  ASSERT_TRUE(harness::wait_until([&] { return thread_pool.main.size() == 0; }, 3000));
  harness::wait_until([] { return !harness::spoken().empty(); }, 1000);
  EXPECT_EQ(runs->load(), 1);
  EXPECT_THAT(harness::spoken(), testing::ElementsAre(kBackgroundActionFailed));
  // The hook runs on the worker, just after the speech is handed to the GUI thread.
  auto errors = [logged] {
    std::lock_guard hold(logged->lock);
    return logged->errors;
  };
  harness::wait_until([&] { return !errors().empty(); }, 1000);
  EXPECT_THAT(errors(), testing::ElementsAre(testing::HasSubstr("vote refused")));

  break_thread = 1;
  EXPECT_TRUE(harness::wait_until([] { return !g.threads[0].is_alive(); }, 3000))
      << "the worker ends after the cycle it is in";
  EXPECT_EQ(runs->load(), 1);
}

}  // namespace
