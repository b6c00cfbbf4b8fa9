// A replaceable back end shared by every thread: installed at start, swapped by tests.
#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace platform {

// Holds the back end in use. Readers get their own reference, so a back end that is replaced
// while another thread still uses it lives until that thread lets go of it.
template <class T>
class Backend {
 public:
  explicit Backend(std::shared_ptr<T> fallback) : current_(std::move(fallback)) {}
  std::shared_ptr<T> get() const {
    std::lock_guard lock(mutex_);
    return current_;
  }
  // Installs `next`; a null pointer is ignored so that the slot is never empty.
  std::shared_ptr<T> set(std::shared_ptr<T> next) {
    std::lock_guard lock(mutex_);
    if (next) std::swap(current_, next);
    return next;
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<T> current_;
};

}  // namespace platform
