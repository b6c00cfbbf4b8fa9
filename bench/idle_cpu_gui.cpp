// The program itself, signed in to the stand-in Reddit and left alone on its home screen: the
// processor time it takes while idle, as a share of one core. Started and signed in the way a
// user's automatic log-in does; measured once the start-up sound has ended and the sound
// device has had time to close. Needs a display: run it under xvfb-run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "accounts/logic/account_files.h"
#include "accounts/logic/record.h"
#include "core/g.h"
#include "olvo_paths.h"
#include "standin/server.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path program() {
  return (fs::read_symlink("/proc/self/exe").parent_path() / "../src/olvo").lexically_normal();
}

// User plus system time of a process, in seconds.
double cpu_seconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  // Fields after the command's closing parenthesis; utime and stime are the 12th and 13th.
  std::istringstream rest(line.substr(line.rfind(')') + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 1; i <= 13 && rest >> field; ++i) {
    if (i == 12) utime = std::stoull(field);
    if (i == 13) stime = std::stoull(field);
  }
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

int idle_seconds = 60;

void BM_IdleOnTheHomeScreen(benchmark::State& state) {
  standin::Server server;
  const fs::path work = fs::temp_directory_path() / ("olvo-bench-idle-" + std::to_string(getpid()));
  fs::create_directories(work / "accounts");
  for (const char* name : {"table.json", "prefs.json"})
    fs::copy_file(fs::path(OLVO_SOURCE_DIR) / "data" / name, work / name,
                  fs::copy_options::overwrite_existing);
  auto settings = std::make_unique<Settings>();
  settings->refresh = accounts::compress_token(server.issue_refresh_token());
  settings->known_help = true;
  settings->log_asked = true;
  settings->greeting = false;
  accounts::write_account_file(accounts::account_file(work / "accounts", "bob"),
                               accounts::make_record(*settings));
  accounts::write_autologin(work / "accounts", "bob");
  std::ofstream(work / "olvo.json") << nlohmann::json{
      {"reddit_web_root", server.web_root()},
      {"reddit_api_root", server.api_root()},
      {"client_id", standin::Server::kClientId},
      {"client_secret", standin::Server::kClientSecret},
      {"redirect_uri",
       standin::Server::kRedirectUri}}.dump();
  setenv("OLVO_CONFIG", (work / "olvo.json").c_str(), 1);
  setenv("HOME", work.c_str(), 1);

  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, (work / "olvo.log").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const std::string path = program().string();
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ) != 0) {
      state.SkipWithError("the program did not start");
      break;
    }
    posix_spawn_file_actions_destroy(&actions);
    // Signed in once the home screen's first request has come; then the start-up sound
    // (about 8 s) ends and the sound device closes after it.
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (server.requests_to("GET", "api/v1/me/prefs").empty() && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::seconds(15));
    const double cpu0 = cpu_seconds(pid);
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(idle_seconds));
    const double cpu = cpu_seconds(pid) - cpu0;
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(wall);
    state.counters["cpu_percent_of_a_core"] = 100.0 * cpu / wall;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  fs::remove_all(work);
}
BENCHMARK(BM_IdleOnTheHomeScreen)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (const char* s = std::getenv("OLVO_IDLE_SECONDS")) idle_seconds = std::atoi(s);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
