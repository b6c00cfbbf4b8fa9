// What the benchmarks of whole screens share: a wx application without a main window of its
// own, running its events by hand, and a client for the stand-in Reddit.
#pragma once

#include <benchmark/benchmark.h>
#include <wx/app.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "app/mywin.h"
#include "core/g.h"
#include "core/globals.h"
#include "platform/backends.h"
#include "reddit/client.h"
#include "standin/client_config.h"
#include "standin/server.h"

namespace gui_bench {

using Clock = std::chrono::steady_clock;

class BenchApp : public wxApp {
 public:
  bool OnInit() override {
    SetExitOnFrameDelete(false);
    return true;
  }
};

inline void pump() {
  wxTheApp->ProcessPendingEvents();
  wxTheApp->Yield(true);
}

// Runs the events until `done` holds; false when `seconds` passed first.
template <class Done>
bool pump_until(Done done, double seconds = 10) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (Clock::now() > end) return false;
    pump();
  }
  return true;
}

// Starts the application in a home of its own (`name` under the temporary folder), so that the
// single-instance lock and the data folder stay out of the user's, with recording speech and
// sound. Returns the home, or an empty path when the application could not start.
inline std::filesystem::path start(char** argv, const std::string& name) {
  const auto home = std::filesystem::temp_directory_path() / name;
  std::filesystem::create_directories(home);
  setenv("HOME", home.c_str(), 1);
  g.path = home.string();
  wxApp::SetInstance(new BenchApp);
  int wx_argc = 1;
  if (!wxEntryStart(wx_argc, argv) || !wxTheApp->CallOnInit()) return {};
  platform::install_recording_backends();
  return home;
}

using standin::standin_config;

// The main window, made the program's, on its home screen.
inline Mywin* home_window() {
  auto* window = new Mywin(nullptr, "Olvo For Reddit");
  g.cl = window;
  window->setup_main();
  pump();
  return window;
}

// Runs the benchmarks the command line names.
inline void run_benchmarks(int& argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}

// Stops the loads still running, closes the window and the application, and removes the home.
inline void finish(Mywin* window, const std::filesystem::path& home) {
  thread_pool.id1 = -1;
  thread_pool.id2 = -1;
  g.subr = nullptr;
  g.reddit = nullptr;
  window->Destroy();
  pump();
  wxEntryCleanup();
  std::filesystem::remove_all(home);
}

}  // namespace gui_bench
