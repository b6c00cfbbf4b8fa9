// A detached background thread that others can ask whether it is still running.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

// The process may end without joining the thread, so the thread shares only this flag with the
// handle; nothing it holds needs destroying at exit.
class BackgroundThread {
 public:
  // Starts `body` on a new detached thread. `body` must catch what it throws.
  static BackgroundThread start(std::function<void()> body);

  bool is_alive() const { return alive_ && alive_->load(); }

 private:
  std::shared_ptr<std::atomic<bool>> alive_;
};
