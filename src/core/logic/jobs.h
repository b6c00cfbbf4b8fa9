// The background worker's job table and cycle: stream jobs every 30 seconds, one-shot jobs once.
#pragma once

#include <atomic>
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
  // then removes the one-shot jobs it ran. `clock` gives the wall-clock time in seconds.
  void run_pass(const std::function<double()>& clock);

 private:
  struct Entry {
    std::uint64_t seq;
    Job job;
  };
  void run_entry(std::uint64_t seq, const std::function<double()>& clock,
                 std::vector<std::uint64_t>& ran);

  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  std::uint64_t next_seq_ = 0;
};

struct WorkerHooks {
  std::function<double()> clock;      // wall clock, seconds since the epoch
  std::function<void()> sleep;        // one second between cycles
  std::function<void()> post_to_gui;  // hands the sorted stream queue to the GUI thread
};

// The worker's body: cycles until `stop` is 1 at the start of a cycle. Each cycle runs one job
// pass, sorts the stream queue by creation time and posts to the GUI, then sleeps.
void run_behind_loop(JobTable& table, StreamQueue& queue, const std::atomic<int>& stop,
                     const WorkerHooks& hooks);

// Seconds since the epoch on the wall clock, with fractions.
double wall_clock();
