// 1,000 chat messages arriving on the open conversation within 10 seconds: from the moment the
// client reads an event line to the moment its row is shown, and the message field answering a
// key every 50 ms meanwhile. Needs a display: run it under xvfb-run (scripts/bench does).
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "app/mywin.h"
#include "chat/chat_callbacks.h"
#include "chat/logic/chat_client.h"
#include "chat/logic/chat_records.h"
#include "core/g.h"
#include "core/ui/report_list.h"
#include "gui_bench.h"
#include "platform/config.h"
#include "standin/chat/chat_peer.h"
#include "standin/server.h"

namespace {

using gui_bench::Clock;
using gui_bench::pump;

constexpr int kMessages = 1000;
constexpr auto kSpacing = std::chrono::milliseconds(10);  // 1,000 in 10 seconds

// Both are set by main() before the benchmarks run, and the lambdas below use them without
// capturing them. The peer lives on main's stack, so the pointer holds only while main() runs.
Mywin* window = nullptr;
standin::ChatPeer* peer = nullptr;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Two threads work here: the sender plays ann, while this one pumps the events until the list has
// grown by kMessages rows. Latencies come in through the chat_row_shown hook, key delays through
// the posted closures.
void BM_ThousandMessagesOnTheOpenChannel(benchmark::State& state) {
  std::vector<double> latencies;
  std::vector<double> key_delays;
  // The hook holds a reference to a local vector, so it has to be unset before this function
  // returns.
  chat_row_shown = [&](Clock::time_point read) { latencies.push_back(ms(Clock::now() - read)); };
  for (auto _ : state) {
    latencies.clear();
    key_delays.clear();
    ui::ReportList* list = window->convo.get();
    wxTextCtrl* field = window->chat_t1.get();
    const long rows_before = list->GetItemCount();
    const auto start = Clock::now();
    std::thread sender([] {
      auto next = Clock::now();
      for (int i = 0; i < kMessages; ++i) {
        peer->send_as("ann", "direct-ann", "message " + std::to_string(i));
        // The due times come from a fixed schedule and not from the end of the last send, so one
        // slow send does not push back the rest: message 300 is due 3 s after the start, however
        // long the earlier ones took.
        next += kSpacing;
        std::this_thread::sleep_until(next);
      }
    });
    // A key into the field every 50 ms, its handling timed from its posting.
    auto next_key = Clock::now();
    // The time limit ends the run even if some messages never become rows; the "rows" counter then
    // shows how many did. Sending takes about 10 s, which leaves some 20 s for the list to catch
    // up.
    while (list->GetItemCount() < rows_before + kMessages &&
           Clock::now() - start < std::chrono::seconds(30)) {
      if (Clock::now() >= next_key) {
        const auto posted = Clock::now();
        // The closure waits in the application's event queue, so its delay includes any work
        // handled ahead of it. The posting time is captured by value because each key needs its
        // own.
        wxTheApp->CallAfter([&key_delays, field, posted] {
          // The text grows to 41 characters and is then emptied, so that a longer and longer field
          // does not weigh on the figures. ChangeValue sends no text event.
          field->ChangeValue(field->GetValue().Len() > 40 ? wxString() : field->GetValue() + "x");
          key_delays.push_back(ms(Clock::now() - posted));
        });
        // Counted from the last due time: after a stall of 200 ms the overdue keys are posted one
        // per pass until the schedule is met again.
        next_key += std::chrono::milliseconds(50);
      }
      pump();
    }
    // The sender sleeps once more after its last message, so total_s cannot fall below about 10 s,
    // even when the rows keep pace.
    sender.join();
    const double total_s = std::chrono::duration<double>(Clock::now() - start).count();
    std::sort(latencies.begin(), latencies.end());
    std::sort(key_delays.begin(), key_delays.end());
    state.SetIterationTime(total_s);
    state.counters["rows"] = static_cast<double>(latencies.size());
    state.counters["total_s"] = total_s;
    if (!latencies.empty()) {
      // The upper middle of the sorted values: with 1,000 latencies, index 500. The last one is
      // the worst.
      state.counters["median_ms"] = latencies[latencies.size() / 2];
      state.counters["worst_ms"] = latencies.back();
    }
    if (!key_delays.empty()) {
      state.counters["key_median_ms"] = key_delays[key_delays.size() / 2];
      state.counters["key_worst_ms"] = key_delays.back();
    }
  }
  chat_row_shown = nullptr;
}
BENCHMARK(BM_ThousandMessagesOnTheOpenChannel)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  if (gui_bench::start(argv, "olvo-bench-chat").empty()) return 1;
  standin::Server reddit_server;
  standin::ChatPeer chat_peer;
  peer = &chat_peer;
  g.reddit = std::make_shared<reddit::Client>(gui_bench::standin_config(reddit_server),
                                              reddit_server.issue_refresh_token());
  platform::Config config;
  config.chat_url = chat_peer.chat_url();
  platform::set_config(config);
  window = gui_bench::home_window();

  // Signed in, the channel list up, the conversation with ann open.
  window->gochat();
  pump();
  window->chat_t1->ChangeValue("demo");
  window->loginchat();
  if (!gui_bench::pump_until([] { return window->channels.get() != nullptr; })) return 1;
  // Stays -1 when no channel matches; the check after open_chat ends the program unless the
  // conversation with ann is the open one.
  long row = -1;
  for (std::size_t i = 0; i < g.chatchannels.size(); ++i)
    if (g.chatchannels[i]->channel_url == "direct-ann") row = static_cast<long>(i);
  window->open_chat(row);
  if (window->channelurl != "direct-ann") return 1;
  pump();

  gui_bench::run_benchmarks(argc, argv);
  window->stop_chat();
  // Destroying a top-level window is deferred, so the events are pumped once more to let it go
  // while the server and the peer still exist.
  window->Destroy();
  pump();
  return 0;
}
