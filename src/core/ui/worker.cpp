#include "core/ui/worker.h"

#include <wx/app.h>
#include <wx/window.h>

#include <atomic>
#include <iostream>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace ui {
namespace {
std::mutex handler_mutex;
WorkerFailureHandler failure_handler;
std::atomic<int> workers{0};

void print_failure(std::exception_ptr error, const std::string& where) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    std::cerr << "Unhandled error in " << where << ": " << e.what() << std::endl;
  } catch (...) {
    std::cerr << "Unhandled error in " << where << std::endl;
  }
}

void handle_failure(std::exception_ptr error, const std::string& where) {
  WorkerFailureHandler handler;
  {
    std::lock_guard lock(handler_mutex);
    handler = failure_handler;
  }
  if (!handler) return print_failure(error, where);
  try {
    handler(error, where);
  } catch (...) {
    // A failing failure handler must not take the program down with it.
    print_failure(error, where);
  }
}
}  // namespace

void set_worker_failure_handler(WorkerFailureHandler handler) {
  std::lock_guard lock(handler_mutex);
  failure_handler = std::move(handler);
}

void report_worker_failure(std::exception_ptr error, std::string where) {
  if (!wxTheApp) return print_failure(error, where);
  wxTheApp->CallAfter([error, where = std::move(where)] { handle_failure(error, where); });
}

void post_to_gui(std::string where, std::function<void()> fn) {
  if (!wxTheApp) return;
  wxTheApp->CallAfter([where = std::move(where), fn = std::move(fn)] {
    try {
      fn();
    } catch (...) {
      handle_failure(std::current_exception(), where);
    }
  });
}

void run_worker(std::string where, std::function<void()> work) {
  ++workers;
  try {
    std::thread([where = std::move(where), work = std::move(work)] {
      try {
        work();
      } catch (...) {
        report_worker_failure(std::current_exception(), where);
      }
      --workers;  // after whatever the work posted to the GUI thread is queued
    }).detach();
  } catch (...) {
    --workers;
    throw;
  }
}

int running_workers() { return workers.load(); }

// Lives as long as any guard of the screen; `window` is cleared on the GUI thread when the
// screen is destroyed, and only read there.
struct ScreenGuard::State {
  wxWindow* window = nullptr;
};

namespace {
// One state per living screen, so that guarding a screen many times binds one handler.
std::unordered_map<wxWindow*, std::shared_ptr<ScreenGuard::State>>& states() {
  static std::unordered_map<wxWindow*, std::shared_ptr<ScreenGuard::State>> m;
  return m;
}
}  // namespace

ScreenGuard::ScreenGuard(wxWindow* screen) {
  if (!screen) {
    state_ = std::make_shared<State>();
    return;
  }
  auto& slot = states()[screen];
  if (!slot) {
    slot = std::make_shared<State>();
    slot->window = screen;
    screen->Bind(wxEVT_DESTROY, [screen](wxWindowDestroyEvent& e) {
      // Children send their own destroy events through their parents' handlers.
      if (e.GetEventObject() == screen) {
        auto it = states().find(screen);
        if (it != states().end()) {
          it->second->window = nullptr;
          states().erase(it);
        }
      }
      e.Skip();
    });
  }
  state_ = slot;
}

bool ScreenGuard::alive() const { return state_ && state_->window; }

wxWindow* ScreenGuard::window() const { return state_ ? state_->window : nullptr; }

void ScreenGuard::post(std::function<void()> fn, std::string where) const {
  post_to_gui(std::move(where), [state = state_, fn = std::move(fn)] {
    if (state && state->window) fn();
  });
}

}  // namespace ui
