#include "core/process_exit.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace {
std::function<void(int)>& ending() {
  static std::function<void(int)> fn;
  return fn;
}

// Never destroyed: a worker may still hold one while the process ends.
struct Holds {
  std::mutex mutex;
  std::condition_variable released;
  int count = 0;
};
Holds& holds() {
  static auto& h = *new Holds;
  return h;
}

// A disk that does not answer must not keep the program from ending.
constexpr auto kLongestHold = std::chrono::seconds(5);

void wait_for_holds() {
  std::unique_lock lock(holds().mutex);
  holds().released.wait_for(lock, kLongestHold, [] { return holds().count == 0; });
}
}  // namespace

ExitHold::ExitHold() {
  std::lock_guard lock(holds().mutex);
  ++holds().count;
}

ExitHold::~ExitHold() {
  {
    std::lock_guard lock(holds().mutex);
    --holds().count;
  }
  holds().released.notify_all();
}

void end_process(int status) {
  wait_for_holds();
  if (ending()) return ending()(status);
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(status);
}

void set_end_process(std::function<void(int)> fn) { ending() = std::move(fn); }
