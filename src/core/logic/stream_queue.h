// The queue of new stream items that the stream handlers fill and the "Stream." list empties.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "core/logic/reddit_types.h"

struct StreamBox {
  std::string text;     // the row text
  RedditItem item;      // the post, comment, message or live update
  int first_batch = 0;  // the source's first-batch mark when the box was queued
  double created = 0;   // the item's created_utc, by which the queue is kept in order
};

// One lock, held for each whole operation and never across a request or a sound.
class StreamQueue {
 public:
  void append(StreamBox box);
  // Oldest first; boxes of equal creation time keep their order.
  void sort_by_created();
  std::vector<StreamBox> snapshot() const;
  // Takes out every box queued so far, in queue order.
  std::vector<StreamBox> take_all();
  std::size_t size() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<StreamBox> boxes_;
};
