// The background worker's job table and cycle: stream jobs every 30 seconds, one-shot jobs once.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/logic/reddit_types.h"

class StreamQueue;

// What a stream job's handler works on: the source's listing stream and the ids it has already
// seen, oldest first. The handler changes them in place; what it leaves there is what its next
// poll gets, also when it fails half-way (the ids it noted before the failure stay noted).
struct StreamArgs {
  std::shared_ptr<reddit::Stream> ist;
  std::vector<std::string> ids;
};

struct Job {
  enum Kind { one_shot = 0, stream = 1 };

  double due = 0;    // next due time, seconds since the epoch
  int interval = 1;  // stream jobs: 30 seconds from the start of one poll to the next
  Kind kind = one_shot;

  // Stream jobs. After a failure the opener makes a new listing stream and the seen ids stay.
  std::function<void(StreamArgs&)> handler;
  StreamArgs args;
  std::function<std::shared_ptr<reddit::Stream>(int pause_after)> opener;
  int pause_after = -1;

  // One-shot jobs: the call with its arguments bound, and who hears of its failure.
  std::function<void()> call;
  std::function<void(const std::string& error)> on_failure;

  static Job stream_job(double due, std::function<void(StreamArgs&)> handler, StreamArgs args,
                        std::function<std::shared_ptr<reddit::Stream>(int)> opener,
                        int interval = 30);
  static Job one_shot_job(double now, std::function<void()> call,
                          std::function<void(const std::string&)> on_failure);
};

// Shared by the GUI thread, which appends, and the worker, which runs and removes jobs. Every
// operation is whole under one lock, and no handler ever runs under it.
class JobTable {
 public:
  void add(Job job);
  // Log-in fills an emptied table; it does so only while no worker runs.
  void replace(std::vector<Job> jobs);
  std::size_t size() const;
  std::vector<Job> snapshot() const;

  // One job pass: visits the jobs that were in the table when it began, runs those that are due,
  // then removes the one-shot jobs it ran. `clock` gives the wall-clock time in seconds. Once
  // `stopping` answers true no further stream poll starts: its handler works for a window that
  // is going away. One-shot jobs (the user's actions) still run.
  void run_pass(const std::function<double()>& clock,
                const std::function<bool()>& stopping = nullptr);

  // The earliest due time in the table, seconds since the epoch; +infinity when it is empty.
  double next_due() const;
  // Blocks until the wall clock reaches `until` (+infinity: no limit), or until a job was added,
  // the table replaced or wake() called since the last pass began, so that nothing that happens
  // between a pass and the wait after it is missed.
  void wait_until(double until);
  // Ends the worker's wait early, so that it looks at its stop flag.
  void wake();

 private:
  struct Entry {
    std::uint64_t seq;
    Job job;
  };
  void run_entry(std::uint64_t seq, const std::function<double()>& clock,
                 const std::function<bool()>& stopping, std::vector<std::uint64_t>& ran);

  void changed();  // under mutex_

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Entry> entries_;
  std::uint64_t next_seq_ = 0;
  std::uint64_t changes_ = 0;       // additions, replacements and wakes so far
  std::uint64_t changes_seen_ = 0;  // changes_ when the last pass began
};

// 1 asks the background worker to end, 0 lets a new one start. Setting it wakes a worker that is
// waiting for its next job, which then ends without waiting for that job to fall due; a worker
// in the middle of a pass starts no further stream poll.
class StopFlag {
 public:
  explicit StopFlag(JobTable& worker_table) : table_(worker_table) {}
  StopFlag& operator=(int value) {
    value_ = value;
    table_.wake();
    return *this;
  }
  int load() const { return value_.load(); }

 private:
  std::atomic<int> value_{0};
  JobTable& table_;
};

struct WorkerHooks {
  std::function<double()> clock;  // wall clock, seconds since the epoch
  // Between cycles: waits until the given wall-clock time, the earliest due time in the table
  // (+infinity when it is empty), or less when the table wakes it (JobTable::wait_until).
  std::function<void(double until)> wait;
  std::function<void()> post_to_gui;  // hands the sorted stream queue to the GUI thread
};

// The worker's body: cycles until `stop` is 1 at the start of a cycle. Each cycle runs one job
// pass, sorts the stream queue by creation time and posts to the GUI, then waits for the next
// job to fall due. An idle worker so costs nothing between jobs.
void run_behind_loop(JobTable& table, StreamQueue& queue, const StopFlag& stop,
                     const WorkerHooks& hooks);

// Seconds since the epoch on the wall clock, with fractions.
double wall_clock();
