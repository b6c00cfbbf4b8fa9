#include "core/worker.h"

#include "core/globals.h"
#include "core/logic/guarded.h"
#include "core/output.h"
#include "core/ui/worker.h"

namespace {

// Set on the GUI thread, read on the worker.
Guarded<ActionFailureHook>& failure_hook() {
  static Guarded<ActionFailureHook> hook;
  return hook;
}

}  // namespace

void set_action_failure_hook(ActionFailureHook hook) { failure_hook().set(std::move(hook)); }

void add_thread(std::function<void()> func) { add_thread(std::move(func), {}); }

void add_thread(std::function<void()> func, std::function<void()> undo) {
  thread_pool.main.add(Job::one_shot_job(wall_clock(), std::move(func),
                                         [undo = std::move(undo)](const std::string& error) {
                                           // Its sound already said the action worked, so the user
                                           // is told that it did not.
                                           ui::post_to_gui("failed action", [undo] {
                                             speak(kBackgroundActionFailed);
                                             if (undo) undo();
                                           });
                                           if (ActionFailureHook hook = failure_hook().get())
                                             hook(error);
                                         }));
}
