// Start-up of the program against a bare wxWidgets frame (bench_bare_frame_app), each started
// in turn under the same X server in the same run: the time from starting the process to its
// first window mapped, and to its "Accounts." list on the accessibility bus, with their ratios;
// then where the program's time goes, from the steps it reports when OLVO_TRACE_STARTUP is set.
// Needs a display and the accessibility bus, for example (one command, on one line):
//   xvfb-run -a dbus-run-session -- sh -c
//     '/usr/libexec/at-spi-bus-launcher --launch-immediately & sleep 1; bench/bench_startup_gui'
#include <X11/Xlib.h>
#include <atspi/atspi.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "olvo_paths.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double ms_between(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

fs::path build_dir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }

// The "Accounts." list of the application whose process is `pid`, once it is on the bus.
bool list_on_bus(pid_t pid) {
  AtspiAccessible* desktop = atspi_get_desktop(0);
  bool found = false;
  const int apps = atspi_accessible_get_child_count(desktop, nullptr);
  for (int i = 0; i < apps && !found; ++i) {
    AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, nullptr);
    if (!app) continue;
    if (static_cast<pid_t>(atspi_accessible_get_process_id(app, nullptr)) == pid) {
      // Breadth first through the few objects of a start-up screen.
      std::vector<AtspiAccessible*> queue{app};
      g_object_ref(app);
      for (size_t at = 0; at < queue.size() && !found && at < 400; ++at) {
        AtspiAccessible* obj = queue[at];
        const AtspiRole role = atspi_accessible_get_role(obj, nullptr);
        if (role == ATSPI_ROLE_TABLE || role == ATSPI_ROLE_TREE_TABLE) {
          gchar* name = atspi_accessible_get_name(obj, nullptr);
          found = name && std::string(name) == "Accounts." &&
                  atspi_accessible_get_child_count(obj, nullptr) > 0;
          g_free(name);
        }
        const int n = std::min(atspi_accessible_get_child_count(obj, nullptr), 50);
        for (int k = 0; k < n; ++k)
          if (AtspiAccessible* child = atspi_accessible_get_child_at_index(obj, k, nullptr))
            queue.push_back(child);
      }
      for (AtspiAccessible* obj : queue) g_object_unref(obj);
    }
    g_object_unref(app);
  }
  g_object_unref(desktop);
  return found;
}

struct Run {
  double mapped_ms = -1;  // first top-level window mapped
  double on_bus_ms = -1;  // the "Accounts." list with its rows on the accessibility bus
  std::vector<std::pair<std::string, double>> steps;  // reported by the program, from the start
};

// Starts `argv` in `work`, and times it until its list is on the bus; then ends it.
Run time_start(Display* display, const std::vector<std::string>& argv, const fs::path& work) {
  Run run;
  const fs::path log = work / "start.log";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  while (XPending(display)) {
    XEvent skipped;
    XNextEvent(display, &skipped);
  }
  pid_t pid = 0;
  const auto start = Clock::now();
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) return run;
  posix_spawn_file_actions_destroy(&actions);

  const auto deadline = start + std::chrono::seconds(20);
  while (run.mapped_ms < 0 && Clock::now() < deadline) {
    pollfd p{ConnectionNumber(display), POLLIN, 0};
    if (!XPending(display)) poll(&p, 1, 50);
    while (XPending(display)) {
      XEvent e;
      XNextEvent(display, &e);
      if (e.type == MapNotify && !e.xmap.override_redirect && run.mapped_ms < 0)
        run.mapped_ms = ms_between(start, Clock::now());
    }
  }
  while (!list_on_bus(pid) && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  if (Clock::now() < deadline) run.on_bus_ms = ms_between(start, Clock::now());
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);

  // "startup: <step> <steady clock in ns>", one line per step.
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string tag, step;
    long long ns = 0;
    if (words >> tag >> step >> ns && tag == "startup:") {
      const Clock::time_point at{std::chrono::nanoseconds(ns)};
      run.steps.emplace_back(step, ms_between(start, at));
    }
  }
  return run;
}

Display* display = nullptr;
fs::path work;

double median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_StartUpAgainstABareFrame(benchmark::State& state) {
  const std::vector<std::string> bare = {(build_dir() / "bench/bench_bare_frame_app").string()};
  const std::vector<std::string> olvo = {(build_dir() / "src/olvo").string()};
  std::vector<double> bare_map, bare_bus, olvo_map, olvo_bus;
  std::map<std::string, std::vector<double>> steps;
  std::vector<std::string> step_order;
  for (auto _ : state) {
    // Side by side, so that both see the same load on the machine.
    Run b = time_start(display, bare, work);
    Run o = time_start(display, olvo, work);
    if (b.on_bus_ms < 0 || o.on_bus_ms < 0) {
      state.SkipWithError("a program did not reach the accessibility bus");
      return;
    }
    bare_map.push_back(b.mapped_ms);
    bare_bus.push_back(b.on_bus_ms);
    olvo_map.push_back(o.mapped_ms);
    olvo_bus.push_back(o.on_bus_ms);
    state.SetIterationTime(o.on_bus_ms / 1000);
    for (const auto& [step, ms] : o.steps) {
      if (!steps.count(step)) step_order.push_back(step);
      steps[step].push_back(ms);
    }
  }
  state.counters["bare_mapped_ms"] = median(bare_map);
  state.counters["bare_on_bus_ms"] = median(bare_bus);
  state.counters["olvo_mapped_ms"] = median(olvo_map);
  state.counters["olvo_on_bus_ms"] = median(olvo_bus);
  state.counters["mapped_x_bare"] = median(olvo_map) / median(bare_map);
  state.counters["on_bus_x_bare"] = median(olvo_bus) / median(bare_bus);
  std::string report = "program steps, median ms from the start:";
  for (const auto& step : step_order)
    report += " " + step + "=" + std::to_string(static_cast<int>(median(steps[step]) + 0.5));
  state.SetLabel(report);
}
BENCHMARK(BM_StartUpAgainstABareFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

}  // namespace

int main(int argc, char** argv) {
  display = XOpenDisplay(nullptr);
  if (!display || atspi_init() < 0) return 1;
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  // A working folder with the data files and two accounts, and a home of its own, so that the
  // program starts to its account screen as a user's does.
  work = fs::temp_directory_path() / ("olvo-bench-startup-" + std::to_string(getpid()));
  fs::create_directories(work / "accounts");
  for (const char* name : {"table.json", "prefs.json"})
    fs::copy_file(fs::path(OLVO_SOURCE_DIR) / "data" / name, work / name);
  for (const char* name : {"alice.dat", "bob.dat"}) std::ofstream(work / "accounts" / name) << "";
  setenv("HOME", work.c_str(), 1);
  setenv("OLVO_TRACE_STARTUP", "1", 1);
  setenv("GNOME_ACCESSIBILITY", "1", 1);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(work);
  XCloseDisplay(display);
  return 0;
}
