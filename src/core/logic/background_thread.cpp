/*
 * Runs a body on a detached thread and shares one flag with the handle.
 */
#include "core/logic/background_thread.h"

#include <thread>

BackgroundThread BackgroundThread::start(std::function<void()> body) {
  BackgroundThread handle;
  handle.alive_ = std::make_shared<std::atomic<bool>>(true);
  std::thread([alive = handle.alive_, body = std::move(body)] {
    // The destructor clears the flag once body() has returned.
    struct Ended {
      std::atomic<bool>& flag;
      ~Ended() { flag.store(false); }
    } ended{*alive};
    body();
  }).detach();
  return handle;
}
