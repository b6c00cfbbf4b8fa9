// The background worker's body: the job table walked whenever a job falls due or is added.

#include "app/mywin.h"
#include "core/g.h"
#include "core/globals.h"
#include "core/ui/worker.h"

void Mywin::run_behind() {
  const WorkerHooks hooks{
      wall_clock,
      [](double until) { thread_pool.main.wait_until(until); },
      [] {
        // An idle program wakes the GUI for nothing: with no box queued the call would change
        // nothing, and a box queued from now on is taken by the next cycle's call.
        if (boxes.size() == 0) return;
        ui::post_to_gui("stream list", [] {
          if (g.cl) g.cl->handle_stream();
        });
      },
  };
  run_behind_loop(thread_pool.main, boxes, break_thread, hooks);
}

BackgroundThread Mywin::start_behind() {
  return BackgroundThread::start([this] {
    try {
      run_behind();
    } catch (...) {
      ui::report_worker_failure(std::current_exception(), "background worker");
    }
  });
}
