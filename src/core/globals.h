// The program-wide globals shared between threads and screens: the job table with the load
// generations, the worker's stop flag, the stream queue, first-batch marks and hand-over slots.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "core/logic/hand_over_slot.h"
#include "core/logic/jobs.h"
#include "core/logic/reddit_types.h"
#include "core/logic/stream_queue.h"

class CrashReporter;
namespace comments {
struct LoadedComments;
}

// The background job table and the generation counters that cancel stale loads.
struct ThreadPool {
  std::atomic<long> id{0};    // the last generation handed out; only grows
  std::atomic<long> id1{-1};  // the running list loader, -1 for none
  std::atomic<long> id2{-1};  // the running post refresh and comment fill, -1 for none
  JobTable main;

  // A loader that starts takes the next generation and stores it in its slot (id1 or id2).
  long begin(std::atomic<long>& slot) {
    const long n = ++id;
    slot = n;
    return n;
  }
  // A loader goes on only while its slot still holds its own generation.
  static bool current(const std::atomic<long>& slot, long n) { return slot.load() == n; }
};

// Per stream source: 0 until the source's first poll has run to its end, then 1.
struct FirstRun {
  std::atomic<int> inbox{0};
  std::atomic<int> threads{0};
  std::atomic<int> other{0};
  std::atomic<int> friends{0};
  void reset() { inbox = threads = other = friends = 0; }
};

// These live for the whole process and are never destroyed: the background worker may still be
// running when the process ends without joining it.
extern ThreadPool& thread_pool;
extern StopFlag& break_thread;  // 1: the background worker must end
extern StreamQueue& boxes;      // new stream items on their way to the "Stream." list
extern FirstRun& first_run;
// The comment loader's hand-over of a post's top-level comments (with the generation they were
// loaded under) to the post screen's timer
// (the post screen's own comment tree is Mywin::comments).
extern HandOverSlot<std::shared_ptr<comments::LoadedComments>>& comment_slot;
extern std::atomic<bool>& ocr_enabled;  // text recognition is available
// The one crash reporter, made at start-up.
extern std::shared_ptr<CrashReporter>& crash_reporter;
