// A value shared between the GUI thread and the background worker, behind one small lock.
#pragma once

#include <mutex>
#include <utility>

// Every access is one whole operation under the lock; the lock is never held while the caller
// waits for the network or plays a sound, because callers only get it inside `with`.
template <class T>
class Guarded {
 public:
  Guarded() = default;
  explicit Guarded(T value) : value_(std::move(value)) {}
  // A copy takes the other's value under its lock, then stores it under its own; the two locks
  // are never held together.
  Guarded(const Guarded& other) : value_(other.get()) {}
  Guarded& operator=(const Guarded& other) {
    if (this != &other) set(other.get());
    return *this;
  }

  // Runs `f` on the value under the lock and returns what `f` returns. Keep `f` short.
  template <class F>
  decltype(auto) with(F&& f) {
    std::lock_guard lock(mutex_);
    return std::forward<F>(f)(value_);
  }
  template <class F>
  decltype(auto) with(F&& f) const {
    std::lock_guard lock(mutex_);
    return std::forward<F>(f)(value_);
  }

  T get() const {
    std::lock_guard lock(mutex_);
    return value_;
  }
  void set(T value) {
    std::lock_guard lock(mutex_);
    value_ = std::move(value);
  }

 private:
  mutable std::mutex mutex_;
  T value_{};
};
