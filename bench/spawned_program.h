// What the benchmarks that watch the program from outside share: a working folder with an
// account signed in automatically to the stand-in Reddit, the program (or the bare-frame
// anchor) started there as a process of its own, and what /proc says about that process.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "accounts/logic/account_files.h"
#include "accounts/logic/record.h"
#include "core/g.h"
#include "olvo_paths.h"
#include "standin/server.h"

extern char** environ;

namespace spawned {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline fs::path build_dir() {
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path();
}
inline fs::path program() { return build_dir() / "src/olvo"; }
inline fs::path bare_frame() { return build_dir() / "bench/bench_bare_frame_app"; }

// A working folder holding the data tables, olvo.json pointing at `server` (and at
// `service_root`) and the account "bob", signed in automatically with every first-time question
// already answered. `homelist` is the home list's layout (empty: the default one).
inline fs::path make_work_folder(standin::Server& server, const std::string& name,
                                 const std::string& service_root = "",
                                 const std::vector<std::string>& homelist = {}) {
  const fs::path work = fs::temp_directory_path() / (name + "-" + std::to_string(getpid()));
  fs::remove_all(work);
  fs::create_directories(work / "accounts");
  for (const char* file : {"table.json", "prefs.json"})
    fs::copy_file(fs::path(OLVO_SOURCE_DIR) / "data" / file, work / file,
                  fs::copy_options::overwrite_existing);
  fs::create_directory_symlink(fs::path(OLVO_SOURCE_DIR) / "data/sounds", work / "sounds");
  auto settings = std::make_unique<Settings>();
  settings->refresh = accounts::compress_token(server.issue_refresh_token());
  settings->known_help = true;
  settings->log_asked = true;
  settings->greeting = false;
  if (!homelist.empty()) settings->homelist = homelist;
  accounts::write_account_file(accounts::account_file(work / "accounts", "bob"),
                               accounts::make_record(*settings));
  accounts::write_autologin(work / "accounts", "bob");
  std::ofstream(work / "olvo.json") << nlohmann::json{
      {"reddit_web_root", server.web_root()},
      {"reddit_api_root", server.api_root()},
      {"client_id", standin::Server::kClientId},
      {"client_secret", standin::Server::kClientSecret},
      {"redirect_uri", standin::Server::kRedirectUri},
      {"service_root", service_root}}.dump();
  return work;
}

// Starts `path` with `args` in `work`, its output in olvo.log there. 0 when it did not start.
inline pid_t start(const fs::path& path, const fs::path& work,
                   const std::vector<std::string>& args = {}) {
  setenv("OLVO_CONFIG", (work / "olvo.json").c_str(), 1);
  setenv("HOME", work.c_str(), 1);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, (work / "olvo.log").c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<std::string> all{path.string()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed ? 0 : pid;
}

inline void stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// Waits until `done` holds, checking every 50 ms; false when `seconds` passed first.
template <class Done>
bool wait_for(Done done, double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// The program is signed in and on its home screen once the home screen's first request came.
inline bool wait_for_home(standin::Server& server, double seconds = 60) {
  return wait_for([&] { return !server.requests_to("GET", "api/v1/me/prefs").empty(); }, seconds);
}

// The time each thread of a process has run, in nanoseconds, by thread id: the first field of
// /proc/<pid>/task/<tid>/schedstat, exact where /proc/<pid>/stat counts whole clock ticks.
inline std::map<std::string, unsigned long long> thread_run_ns(pid_t pid) {
  std::map<std::string, unsigned long long> run;
  std::error_code error;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    unsigned long long ns = 0;
    if (std::ifstream(task.path() / "schedstat") >> ns)
      run[task.path().filename().string()] = ns;
  }
  return run;
}

// The share of one core a process takes over `seconds` from now: each thread's run time at the
// end less its run time at the start (a thread born meanwhile started at 0; what a thread that
// ended meanwhile ran after the start is missed).
inline double cpu_percent_over(pid_t pid, double seconds) {
  const auto before = thread_run_ns(pid);
  const auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const auto after = thread_run_ns(pid);
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  unsigned long long ran = 0;
  for (const auto& [tid, ns] : after) {
    const auto it = before.find(tid);
    ran += ns - (it == before.end() ? 0 : std::min(ns, it->second));
  }
  return 100.0 * (double(ran) / 1e9) / elapsed;
}

// A field of /proc/<pid>/smaps_rollup ("Rss", "Anonymous", ...), in megabytes.
inline double rollup_mb(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
  return -1;
}

// How many distinct shared libraries the process has mapped.
inline int libraries_loaded(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
  std::vector<std::string> seen;
  for (std::string line; std::getline(in, line);) {
    const auto slash = line.find('/');
    if (slash == std::string::npos || line.find(".so", slash) == std::string::npos) continue;
    const std::string file = line.substr(slash);
    if (std::find(seen.begin(), seen.end(), file) == seen.end()) seen.push_back(file);
  }
  return static_cast<int>(seen.size());
}

// Runs the accessibility tool of the tests (tests/harness/a11y_act.py) on the program:
// true when it did what `command` says before its deadline.
inline bool a11y_act(const std::vector<std::string>& command, int deadline_s = 30) {
  std::vector<std::string> all = {"/usr/bin/python3",
                                  std::string(OLVO_SOURCE_DIR) + "/tests/harness/a11y_act.py",
                                  "--deadline", std::to_string(deadline_s), "olvo"};
  all.insert(all.end(), command.begin(), command.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace spawned
