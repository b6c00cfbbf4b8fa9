// The program itself, signed in to the stand-in Reddit and left alone, first on its home screen
// and then on a post screen, against a bare wx frame holding one list (bench_bare_frame_app)
// left alone in the same run: the processor time each takes while idle, summed exactly over its
// threads, as a share of one core.
// The program is signed in the way a user's automatic log-in does it and measured once its
// start-up sound has ended and the sound device has had time to close; the post is opened over
// the accessibility bus as a screen reader user opens it. Needs a display and the accessibility
// bus: run it through scripts/bench. OLVO_IDLE_SECONDS sets the length of each measurement;
// OLVO_IDLE_PROGRAM names another build of the program to measure (an older one, to compare).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "spawned_program.h"

namespace {

int idle_seconds = 60;
std::filesystem::path measured = spawned::program();
// Long enough for the start-up sound (about 8 s) to end and the sound device to close after it.
constexpr double kSettleSeconds = 15;

bool front_page_loaded(const standin::Server& server) {
  for (const char* sort : {"hot", "new", "rising", "top", "controversial", "best"})
    if (!server.requests_to("GET", sort).empty()) return true;
  return false;
}

void BM_IdleAgainstABareFrame(benchmark::State& state) {
  standin::Server server;
  const auto work = spawned::make_work_folder(server, "olvo-bench-idle", "",
                                              {"Front Page.", "Inbox.", "Program Settings."});
  double anchor = 0, home = 0, post = 0;
  for (auto _ : state) {
    const pid_t bare = spawned::start(spawned::bare_frame(), work);
    std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
    anchor = spawned::cpu_percent_over(bare, idle_seconds);
    spawned::stop(bare);

    server.clear_requests();
    const pid_t olvo = spawned::start(measured, work);
    if (!spawned::wait_for_home(server)) {
      spawned::stop(olvo);
      state.SkipWithError("the program did not reach its home screen");
      break;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
    home = spawned::cpu_percent_over(olvo, idle_seconds);

    // Enter on "Front Page.", then on the first post of its list (each row says "... by
    // author").
    const char* missed = nullptr;
    if (!spawned::a11y_act({"activate", "Front Page."}))
      missed = "the home list's \"Front Page.\" row could not be activated";
    else if (!spawned::wait_for([&] { return front_page_loaded(server); }, 30))
      missed = "the front page was never asked for";
    else if (!spawned::a11y_act({"activate", "--containing", " by "}))
      missed = "no post row could be activated";
    else if (!spawned::wait_for(
                 [&] {
                   for (const auto& r : server.requests())
                     if (r.method == "GET" && r.path.rfind("comments/", 0) == 0) return true;
                   return false;
                 },
                 30))
      missed = "the post's comments were never asked for";
    const bool opened = !missed;
    if (opened) {
      std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
      post = spawned::cpu_percent_over(olvo, idle_seconds);
    } else {
      std::fprintf(stderr, "The post screen did not open (%s): no figure for it.\n", missed);
      post = -1;
    }
    spawned::stop(olvo);
    state.SetIterationTime(3.0 * idle_seconds);
  }
  state.counters["anchor_cpu_percent"] = anchor;
  state.counters["home_cpu_percent"] = home;
  state.counters["post_cpu_percent"] = post;
  if (anchor > 0) {
    state.counters["home_x_anchor"] = home / anchor;
    if (post >= 0) state.counters["post_x_anchor"] = post / anchor;
  }
  std::filesystem::remove_all(work);
}
BENCHMARK(BM_IdleAgainstABareFrame)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (const char* s = std::getenv("OLVO_IDLE_SECONDS")) idle_seconds = std::atoi(s);
  if (const char* p = std::getenv("OLVO_IDLE_PROGRAM")) measured = p;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
