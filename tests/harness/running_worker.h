// The program's background worker in a test: started on a fresh queue, and stopped with its
// queue emptied before the window it works for is torn down.
#pragma once

#include "app/mywin.h"
#include "core/g.h"
#include "core/globals.h"
#include "harness/harness.h"

namespace harness {

// Asks every worker thread to end after the cycle it is in, waits for them, and empties the
// queue they took from, so that nothing queued by one test runs in the next.
inline void stop_workers() {
  break_thread = 1;
  for (auto& thread : g.threads) wait_until([&] { return !thread.is_alive(); }, 3000);
  thread_pool.main.replace({});
  break_thread = 0;
}

// `Fixture` whose tests may start the worker of their window: it is stopped before `Fixture`
// tears down.
template <class Fixture>
class RunningWorker : public Fixture {
 protected:
  // The worker of `window`, which sends the queued actions (votes, saves), on a fresh queue.
  void start_worker(Mywin* window) {
    thread_pool.main.replace({});
    g.threads = {window->start_behind()};
  }

  void TearDown() override {
    stop_workers();
    Fixture::TearDown();
  }
};

}  // namespace harness
