/*
 * Gives tests their recorded back ends, an event loop they can drive, child processes and scratch
 * files. The recorders are shared state: reset_recorders() installs them in the platform layer,
 * and the accessors read the same objects back. pump() is the base that wait_until(), settle() and
 * run_pumping() build on, so the GUI stays responsive while a test waits. The accessibility
 * helpers run external tools through run_pumping(), because those tools query or drive
 * applications that must keep answering meanwhile.
 */
#include "harness.h"

#include <fcntl.h>
#include <glib.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/app.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "core/ui/worker.h"
#include "olvo_paths.h"

extern char** environ;

namespace harness {
namespace {
struct Recorders {
  std::shared_ptr<platform::RecordingSpeech> speech;
  std::shared_ptr<platform::RecordingAudio> audio;
  std::shared_ptr<platform::RecordingNotifier> notifier;
  std::shared_ptr<platform::RecordingShell> shell;
};
// Null until the first reset_recorders(), and the accessors dereference without a check, so that
// call must come first.
Recorders recorders;
}  // namespace

void reset_recorders() {
  recorders.speech = std::make_shared<platform::RecordingSpeech>();
  recorders.audio = std::make_shared<platform::RecordingAudio>();
  recorders.notifier = std::make_shared<platform::RecordingNotifier>();
  recorders.shell = std::make_shared<platform::RecordingShell>();
  platform::set_speech(recorders.speech);
  platform::set_audio(recorders.audio);
  platform::set_notifier(recorders.notifier);
  platform::set_shell(recorders.shell);
}

platform::RecordingSpeech& speech() { return *recorders.speech; }
platform::RecordingAudio& audio() { return *recorders.audio; }
platform::RecordingNotifier& notifier() { return *recorders.notifier; }
platform::RecordingShell& shell() { return *recorders.shell; }
std::vector<std::string> spoken() { return speech().texts(); }
std::vector<std::string> played() { return audio().played(); }
std::vector<platform::Note> notes() { return notifier().notes(); }
std::vector<std::string> opened() { return shell().opened(); }

void pump(int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    if (wxTheApp) {
      wxTheApp->ProcessPendingEvents();
      // With true, a nested call made while a yield is already running returns quietly instead of
      // asserting.
      wxTheApp->Yield(true);
    }
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (std::chrono::steady_clock::now() < end);
}

bool wait_until(const std::function<bool()>& done, int timeout_ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    pump();
    // Tested before the deadline, so a time-out of 0 still gets one round of events and one check.
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool settle(int timeout_ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  // What a worker posted can start another worker: quiet only when a round started none.
  do {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    // Each round gets only what is left of the total: after 1200 of 5000 ms the next wait has
    // 3800. Past the end it is clamped to 0, which still checks once.
    if (!wait_until([] { return ui::running_workers() == 0; }, std::max<int>(0, left.count())))
      return false;
    pump();
  } while (ui::running_workers() != 0);
  return true;
}

RunResult run_pumping(const std::vector<std::string>& argv, int timeout_ms) {
  RunResult result;
  int fds[2];
  // Close-on-exec keeps both pipe ends out of other programs started meanwhile; a stray copy of
  // the write end would hold back end of file. The copies made on 1 and 2 below stay open in the
  // child.
  if (argv.empty() || pipe2(fds, O_CLOEXEC) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end has to go, or read() would never report end of file.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    result.output = "could not start " + argv[0];
    return result;
  }
  // Non-blocking, so that the inner read loop returns with -1 once the pipe is drained and the
  // event loop gets its turn.
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  bool open = true;
  while (open) {
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) result.output.append(buf, n);
    // Zero means every holder of the write end has closed it, descendants of the program included;
    // -1 only means nothing to read yet.
    if (n == 0) open = false;
    if (std::chrono::steady_clock::now() >= end) {
      kill(pid, SIGKILL);
      result.output += "\n(killed at the time-out)";
      break;
    }
    pump();
    pollfd p{fds[0], POLLIN, 0};
    poll(&p, 1, 10);
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // An exit code of 3 gives 3; death by a signal leaves the initial -1.
  if (open == false && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

Child::Child(const std::vector<std::string>& argv, const std::string& log_path) {
  if (argv.empty()) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const char* out = log_path.empty() ? "/dev/null" : log_path.c_str();
  posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_CREAT | O_APPEND, 0644);
  // Must follow the open of descriptor 1, since it copies whatever 1 refers to at that point.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) pid_ = pid;
  posix_spawn_file_actions_destroy(&actions);
}

Child::~Child() { stop(); }

void Child::stop() {
  // Also guards kill(): a pid of -1 would signal every process the user may signal, and 0 the
  // whole process group.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  // Allows about two seconds (100 waits of 20 ms) for a normal end. Once the child is reaped here,
  // the next waitpid() returns -1 rather than 0, so SIGKILL is skipped.
  for (int i = 0; i < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (waitpid(pid_, &status, WNOHANG) == 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
  // Makes a second stop(), such as the destructor's, do nothing; the system may have reused the
  // old pid.
  pid_ = -1;
}

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "olvo-test-XXXXXX").string();
  // mkdtemp() rewrites the X's in place, hence the writable string. On failure path_ stays empty
  // and the destructor removes nothing.
  if (mkdtemp(tmpl.data())) path_ = tmpl;
}

TempDir::~TempDir() {
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::string& path, const std::string& text) {
  // Replaces earlier content; the temporary stream closes at the end of the statement, so a
  // following read sees the full text.
  std::ofstream(path, std::ios::binary) << text;
}

bool have_session_bus() {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return bus && *bus;
}

std::string accessibility_dump() {
  std::string tool = std::string(OLVO_SOURCE_DIR) + "/tests/harness/a11y_tree.py";
  // Test processes run side by side on one bus: this one gets a name of its own.
  std::string name = "olvo-test-" + std::to_string(getpid());
  g_set_prgname(name.c_str());
  // A busy shared bus may drop a first attempt; the application line shows a dump worked.
  RunResult r;
  for (int attempt = 0; attempt < 3; ++attempt) {
    r = run_pumping({"/usr/bin/python3", tool, name}, 60000);
    if (r.output.find("application \"" + name + "\"") != std::string::npos) break;
    pump(500);
  }
  return r.output;
}

RunResult a11y_act(const std::string& app, const std::vector<std::string>& command,
                   int deadline_ms) {
  // The tool takes seconds: 20000 ms is passed as "20.000000", while the outer limit becomes 50000
  // ms.
  std::vector<std::string> argv = {"/usr/bin/python3",
                                   std::string(OLVO_SOURCE_DIR) + "/tests/harness/a11y_act.py",
                                   "--deadline", std::to_string(deadline_ms / 1000.0), app};
  argv.insert(argv.end(), command.begin(), command.end());
  // The tool gives up at its own deadline; this one only guards against a hung bus.
  return run_pumping(argv, deadline_ms + 30000);
}

bool in_private_accessibility_session() {
  const char* inside = std::getenv("OLVO_A11Y_SESSION");
  return inside && std::string(inside) == "1";
}

RunResult run_test_in_private_accessibility_session(const std::string& full_test_name) {
  std::error_code ec;
  std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  // The child inherits this marker, so the restarted binary runs the test body instead of starting
  // yet another session.
  setenv("OLVO_A11Y_SESSION", "1", 1);
  setenv("OLVO_OWN_DISPLAY", "1", 1);
  setenv("GNOME_ACCESSIBILITY", "1", 1);
  unsetenv("NO_AT_BRIDGE");
  // The paths travel as arguments, never inside the script text.
  const char* script = R"(
    for l in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
      [ -x "$l" ] && { "$l" --launch-immediately >/dev/null 2>&1 & break; }
    done
    for i in $(seq 100); do
      gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus           --method org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
      sleep 0.1
    done
    exec "$@")";
  // After the script, "olvo-a11y" becomes $0, and the binary and its filter become "$@", which the
  // script finally executes in place of the shell.
  RunResult r = run_pumping({"dbus-run-session", "--", "sh", "-c", script, "olvo-a11y", self,
                             "--gtest_filter=" + full_test_name},
                            120000);
  // Cleared so that the next accessibility test in this process again sees itself outside and gets
  // its own session.
  unsetenv("OLVO_A11Y_SESSION");
  return r;
}

}  // namespace harness
