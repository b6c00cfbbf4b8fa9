/*
 * Runs the background worker's jobs: a job is built, added to the table, and picked up by a pass
 * of the worker loop once it is due. The lock is released while a handler runs, so the table may
 * change meanwhile; a pass therefore holds sequence numbers instead of references and looks each
 * entry up again. Additions, replacements and wakes raise a counter that the wait compares with
 * its value at the start of the last pass.
 */
#include "core/logic/jobs.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <iostream>
#include <limits>

#include "core/logic/stream_queue.h"

namespace {

// Rethrows the error to learn its type, so `error` must hold an exception.
std::string describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an unknown error";
  }
}

}  // namespace

Job Job::stream_job(double due, std::function<void(StreamArgs&)> handler, StreamArgs args,
                    std::function<std::shared_ptr<reddit::Stream>(int)> opener, int interval) {
  Job job;
  job.due = due;
  job.interval = interval;
  job.kind = stream;
  job.handler = std::move(handler);
  job.args = std::move(args);
  job.opener = std::move(opener);
  job.pause_after = -1;
  return job;
}

Job Job::one_shot_job(double now, std::function<void()> call,
                      std::function<void(const std::string&)> on_failure) {
  Job job;
  // Due at once: run_entry skips a job only when its due time is later than the clock.
  job.due = now;
  job.interval = 1;
  job.kind = one_shot;
  job.call = std::move(call);
  job.on_failure = std::move(on_failure);
  return job;
}

void JobTable::add(Job job) {
  std::lock_guard lock(mutex_);
  entries_.push_back({next_seq_++, std::move(job)});
  changed();
}

void JobTable::replace(std::vector<Job> jobs) {
  std::lock_guard lock(mutex_);
  entries_.clear();
  // Numbering continues after the clear, so a number still held by a running pass cannot match a
  // new job.
  for (auto& job : jobs) entries_.push_back({next_seq_++, std::move(job)});
  changed();
}

void JobTable::wake() {
  std::lock_guard lock(mutex_);
  changed();
}

// The caller must already hold `mutex_`, which guards the counter.
void JobTable::changed() {
  ++changes_;
  changed_.notify_all();
}

double JobTable::next_due() const {
  std::lock_guard lock(mutex_);
  double earliest = std::numeric_limits<double>::infinity();
  for (const auto& entry : entries_) earliest = std::min(earliest, entry.job.due);
  return earliest;
}

void JobTable::wait_until(double until) {
  std::unique_lock lock(mutex_);
  // The wait tests this before sleeping, so a change made since the last pass began ends it
  // immediately.
  const auto woken = [this] { return changes_ != changes_seen_; };
  // Infinity cannot be converted to a clock time and needs a wait without a deadline.
  if (!std::isfinite(until)) {
    changed_.wait(lock, woken);
    return;
  }
  // Due times are on the wall clock, and so is the wait: a clock set forward brings jobs on.
  using namespace std::chrono;
  // Rounding up keeps the wait from ending a fraction before the due time, when the pass would
  // find the job not yet due.
  const auto deadline =
      system_clock::time_point(ceil<system_clock::duration>(duration<double>(until)));
  changed_.wait_until(lock, deadline, woken);
}

std::size_t JobTable::size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

std::vector<Job> JobTable::snapshot() const {
  std::lock_guard lock(mutex_);
  std::vector<Job> jobs;
  for (const auto& entry : entries_) jobs.push_back(entry.job);
  return jobs;
}

void JobTable::run_pass(const std::function<double()>& clock,
                        const std::function<bool()>& stopping) {
  // Jobs added while the pass runs wait for the next one.
  std::vector<std::uint64_t> visit;
  {
    std::lock_guard lock(mutex_);
    // Read under the same lock as the list of entries: a job added later is missing from `visit`
    // but counts as an unseen change.
    changes_seen_ = changes_;
    for (const auto& entry : entries_) visit.push_back(entry.seq);
  }
  std::vector<std::uint64_t> ran;
  for (auto seq : visit) run_entry(seq, clock, stopping, ran);

  std::lock_guard lock(mutex_);
  std::erase_if(entries_, [&](const Entry& entry) {
    return std::find(ran.begin(), ran.end(), entry.seq) != ran.end();
  });
}

void JobTable::run_entry(std::uint64_t seq, const std::function<double()>& clock,
                         const std::function<bool()>& stopping, std::vector<std::uint64_t>& ran) {
  Job job;
  {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& entry) { return entry.seq == seq; });
    // The clock is read for each entry, so a job that falls due during an earlier handler can
    // still run in this pass.
    if (it == entries_.end() || it->job.due > clock()) return;
    if (it->job.kind == Job::stream && stopping && stopping()) return;
    // The interval runs from the start of one poll to the start of the next, however long
    // the poll takes.
    if (it->job.kind == Job::stream) it->job.due = clock() + it->job.interval;
    // Working on a copy lets the handler run without the lock. A stream's due time has already
    // moved on: a poll started at 100 with interval 30 is next due at 130, even if it fails.
    job = it->job;
  }

  if (job.kind == Job::one_shot) {
    // Noted before the call, so a job that throws is removed too and not repeated.
    ran.push_back(seq);
    try {
      if (job.call) job.call();
    } catch (...) {
      const std::string what = describe(std::current_exception());
      std::cerr << "A background job failed: " << what << '\n';
      try {
        if (job.on_failure) job.on_failure(what);
      } catch (...) {
        std::cerr << "Reporting the failed background job failed too: "
                  << describe(std::current_exception()) << '\n';
      }
    }
    return;
  }

  StreamArgs args = std::move(job.args);
  try {
    if (job.handler) job.handler(args);
  } catch (...) {
    std::cerr << "A stream poll failed: " << describe(std::current_exception()) << '\n';
    try {
      // If the opener throws, the assignment does not happen and the previous stream stays in
      // `args` for the next poll.
      if (job.opener) args.ist = job.opener(job.pause_after);
    } catch (...) {
      std::cerr << "Reopening the stream failed: " << describe(std::current_exception()) << '\n';
    }
  }
  std::lock_guard lock(mutex_);
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& entry) { return entry.seq == seq; });
  // The entry may have gone if the table was replaced during the poll; the arguments are then
  // dropped.
  if (it != entries_.end()) it->job.args = std::move(args);
}

void run_behind_loop(JobTable& table, StreamQueue& queue, const StopFlag& stop,
                     const WorkerHooks& hooks) {
  while (stop.load() != 1) {
    // The flag is also checked inside the pass, so a stop request prevents further stream polls
    // before the loop condition is reached again.
    table.run_pass(hooks.clock, [&stop] { return stop.load() == 1; });
    queue.sort_by_created();
    hooks.post_to_gui();
    hooks.wait(table.next_due());
  }
}

double wall_clock() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}
