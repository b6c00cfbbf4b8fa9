// Background work: start a function on its own thread, hand results back to the GUI thread.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

class wxWindow;

namespace ui {

// Receives, on the GUI thread, every exception a worker or a posted result let through.
// `where` names the work ("listing loader", …). The default prints to standard error.
using WorkerFailureHandler = std::function<void(std::exception_ptr, std::string where)>;
void set_worker_failure_handler(WorkerFailureHandler handler);

// Hands a failure to the handler on the GUI thread (from any thread).
void report_worker_failure(std::exception_ptr error, std::string where);

// Starts `work` on a new detached thread. Whatever it throws goes to the failure handler.
void run_worker(std::string where, std::function<void()> work);
// How many threads started by run_worker are still running (any thread). Tests wait for none,
// rather than for a guessed time, before they look at what a late result did.
int running_workers();

// Runs `fn` on the GUI thread later (from any thread); exceptions go to the failure handler.
void post_to_gui(std::string where, std::function<void()> fn);

// Stands for one screen (any window). Made on the GUI thread; copies may go to any thread.
// Results posted through it are dropped once the screen has been destroyed.
class ScreenGuard {
 public:
  ScreenGuard() = default;
  explicit ScreenGuard(wxWindow* screen);
  // GUI thread only.
  bool alive() const;
  wxWindow* window() const;  // null once destroyed; GUI thread only
  // From any thread: runs `fn` on the GUI thread if the screen still exists then.
  void post(std::function<void()> fn, std::string where = "screen update") const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace ui
