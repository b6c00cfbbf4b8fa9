/*
 * Guards a vector of boxes with one mutex, so that adding, sorting, copying and emptying never
 * overlap.
 */
#include "core/logic/stream_queue.h"

#include <algorithm>
#include <utility>

void StreamQueue::append(StreamBox box) {
  std::lock_guard lock(mutex_);
  boxes_.push_back(std::move(box));
}

void StreamQueue::sort_by_created() {
  std::lock_guard lock(mutex_);
  std::stable_sort(boxes_.begin(), boxes_.end(),
                   [](const StreamBox& a, const StreamBox& b) { return a.created < b.created; });
}

std::vector<StreamBox> StreamQueue::snapshot() const {
  std::lock_guard lock(mutex_);
  return boxes_;
}

std::vector<StreamBox> StreamQueue::take_all() {
  std::lock_guard lock(mutex_);
  // Swapping in an empty vector under the lock means a box added at the same moment is either
  // taken now or left for the next call.
  return std::exchange(boxes_, {});
}

std::size_t StreamQueue::size() const {
  std::lock_guard lock(mutex_);
  return boxes_.size();
}

void StreamQueue::clear() {
  std::lock_guard lock(mutex_);
  boxes_.clear();
}
