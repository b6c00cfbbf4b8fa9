#include "core/worker.h"

#include <chrono>
#include <thread>

#include "core/g.h"
#include "core/globals.h"
#include "core/mywin.h"
#include "core/output.h"
#include "core/ui/worker.h"
#include "services/error_log.h"

void add_thread(std::function<void()> func) {
  thread_pool.main.add(
      Job::one_shot_job(wall_clock(), std::move(func), [](const std::string& error) {
        // Its sound already said the action worked, so the user is told that it did not.
        ui::post_to_gui("failed action", [] { speak(kBackgroundActionFailed); });
        send_error(error);
      }));
}

void Mywin::run_behind() {
  const WorkerHooks hooks{
      wall_clock,
      [] { std::this_thread::sleep_for(std::chrono::seconds(1)); },
      [] {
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
