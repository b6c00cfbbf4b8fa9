// "Save and close." on the program settings screen, in a real wx application signed in to the
// stand-in Reddit: the time from the press to the home list holding the keyboard focus (where
// the screen reader's first word comes from), against its anchor measured in turn in the same
// run: the same screen left for the home screen with nothing saved.
// Needs a display: run it under xvfb-run.
#include <benchmark/benchmark.h>
#include <wx/button.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "accounts/screens/settings_screen.h"
#include "core/g.h"
#include "core/key_press.h"
#include "core/ui/report_list.h"
#include "gui_bench.h"
#include "reddit/api.h"

namespace {

using gui_bench::Clock;
using gui_bench::pump;
using gui_bench::pump_until;

Mywin* window = nullptr;

SettingsScreen* open_settings() {
  window->run_reddit("Program Settings.");
  pump();
  return window->settingspanel.get();
}

// From `leave` (called with the settings screen open) to the home list focused.
double ms_to_home(const std::function<void(SettingsScreen*)>& leave) {
  SettingsScreen* screen = open_settings();
  if (!screen) return -1;
  const auto start = Clock::now();
  leave(screen);
  const bool home = pump_until([] {
    return window->homelist && window->homepanel && window->homepanel->IsShown() &&
           focused_in(window, window->homelist);
  });
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  return home ? ms : -1;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}

void BM_SaveAndCloseToHome(benchmark::State& state) {
  std::vector<double> saves, anchors;
  for (auto _ : state) {
    const double anchor = ms_to_home([](SettingsScreen*) { window->gohome(); });
    const double save = ms_to_home([](SettingsScreen* screen) {
      wxCommandEvent click(wxEVT_BUTTON, screen->save->GetId());
      click.SetEventObject(screen->save);
      screen->save->HandleWindowEvent(click);
    });
    if (anchor < 0 || save < 0) {
      state.SkipWithError("the home screen did not come back");
      break;
    }
    anchors.push_back(anchor);
    saves.push_back(save);
    state.SetIterationTime(save / 1000);
  }
  state.counters["save_ms"] = median(saves);
  state.counters["anchor_ms"] = median(anchors);
  state.counters["save_x_anchor"] = median(saves) / median(anchors);
}
BENCHMARK(BM_SaveAndCloseToHome)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace

int main(int argc, char** argv) {
  const auto home = gui_bench::start(argv, "olvo-bench-settings-save");
  if (home.empty()) return 1;
  standin::Server stand_in;
  g.reddit = std::make_shared<reddit::Client>(gui_bench::standin_config(stand_in),
                                              stand_in.issue_refresh_token());
  g.accountname = "olvo_tester";
  g.stream = reddit::multi(*g.reddit, "olvo_tester", "ZuvoRuzUvevavFeed");
  window = gui_bench::home_window();
  gui_bench::run_benchmarks(argc, argv);
  gui_bench::finish(window, home);
  return 0;
}
