// The background worker on its own thread: queued actions, their failures, and stopping.
#include "core/worker.h"

#include <gmock/gmock.h>

#include <atomic>

#include "core_fixture.h"

namespace {

class BackgroundWorker : public CoreTest {
 protected:
  void TearDown() override {
    break_thread = 1;
    for (auto& thread : g.threads) harness::wait_until([&] { return !thread.is_alive(); }, 3000);
    thread_pool.main.replace({});
    break_thread = 0;
    CoreTest::TearDown();
  }
};

TEST_F(BackgroundWorker, RunsQueuedActionsOnceAndTellsTheUserOfAFailure) {
  Mywin* w = make_window();
  thread_pool.main.replace({});
  g.threads = {w->start_behind()};

  auto runs = std::make_shared<std::atomic<int>>(0);
  add_thread([runs] { ++*runs; });
  add_thread([] { throw std::runtime_error("vote refused"); });
  ASSERT_TRUE(harness::wait_until([&] { return thread_pool.main.size() == 0; }, 3000));
  harness::wait_until([] { return !harness::spoken().empty(); }, 1000);
  EXPECT_EQ(runs->load(), 1);
  EXPECT_THAT(harness::spoken(), testing::ElementsAre(kBackgroundActionFailed));

  break_thread = 1;
  EXPECT_TRUE(harness::wait_until([] { return !g.threads[0].is_alive(); }, 3000))
      << "the worker ends after the cycle it is in";
  EXPECT_EQ(runs->load(), 1);
}

}  // namespace
