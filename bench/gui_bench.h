// What the benchmarks of whole screens share: a wx application without a main window of its
// own, running its events by hand, and a client for the stand-in Reddit.
#pragma once

#include <wx/app.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "core/g.h"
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

}  // namespace gui_bench
