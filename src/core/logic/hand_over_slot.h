// A slot through which one worker hands a result to a GUI timer that polls it.
#pragma once

#include <mutex>
#include <optional>
#include <utility>

template <class T>
class HandOverSlot {
 public:
  void put(T value) {
    std::lock_guard lock(mutex_);
    value_ = std::move(value);
  }
  // Empties the slot and returns what it held, if anything.
  std::optional<T> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(value_, std::nullopt);
  }
  void clear() {
    std::lock_guard lock(mutex_);
    value_.reset();
  }
  bool empty() const {
    std::lock_guard lock(mutex_);
    return !value_;
  }

 private:
  mutable std::mutex mutex_;
  std::optional<T> value_;
};
