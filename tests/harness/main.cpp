// GoogleTest inside a real wx application: the tests run from the application's event loop,
// so that posted calls, timers and modal dialogs behave as in the program.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/log.h>
#include <wx/window.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <ctime>
#include <random>
#include <cstdlib>
#include <string>

#include "core/ui/accessible.h"
#include "errors/crash_reporter.h"
#include "harness.h"

namespace harness {
void install_dialog_hook();
void reset_dialogs();
}  // namespace harness

namespace {
class HarnessApp : public wxApp {
 public:
  bool OnInit() override {
    SetExitOnFrameDelete(false);
    ui::name_untitled_dialogs();  // as the program does at start
    return true;
  }
  // As in the program: an exception that escapes an event handler reaches the crash reporter.
  bool OnExceptionInMainLoop() override { return crash_in_main_loop(); }
};

// Each test starts with fresh recorders and no dialog history, and leaves no window behind.
class PerTest : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    harness::reset_recorders();
    harness::reset_dialogs();
  }
  void OnTestEnd(const testing::TestInfo&) override {
    for (wxWindow* w : wxTopLevelWindows) w->Destroy();
    harness::pump();
    wxTheApp->ProcessIdle();  // deletes the windows destroyed above
  }
};

// Each test process gets an X server of its own when asked to (the test command does) or when
// there is no display: simulated keys go to whatever window has the focus on a display, so
// tests running side by side must not share one.
// Whether an X server already answers on display `n`'s abstract socket. Those sockets are
// shared by every container on the machine's network, unlike /tmp and its lock files, so a
// free lock file alone does not make a number free.
bool display_taken(int n) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  int len = std::snprintf(addr.sun_path + 1, sizeof addr.sun_path - 1, "/tmp/.X11-unix/X%d", n);
  int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return true;
  bool taken = connect(s, reinterpret_cast<sockaddr*>(&addr),
                       static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + len)) == 0;
  close(s);
  std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
  return taken || access(lock.c_str(), F_OK) == 0;
}

// Starts Xvfb on display `n`; returns its pid and the number it reports once ready, or pid 0.
std::pair<pid_t, std::string> spawn_xvfb(int n) {
  int fds[2];
  if (pipe(fds) != 0) return {0, ""};
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  pid_t pid = fork();  // still single-threaded here
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // the server ends with this process, even on a crash
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    std::string display = ":" + std::to_string(n);
    std::string fd = std::to_string(fds[1]);
    // -noreset: without it the server resets when its first client leaves, and refuses
    // connections meanwhile.
    execlp("Xvfb", "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-screen", "0",
           "1280x1024x24", "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  char c;
  while (pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  return {pid, number};
}

// Whether the X server of `number` takes connections on its local socket.
bool display_answers(const std::string& number) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "/tmp/.X11-unix/X%s", number.c_str());
  for (int i = 0; i < 100; ++i) {
    int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bool ok = s >= 0 && connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    if (s >= 0) close(s);
    if (ok) return true;
    usleep(20000);
  }
  return false;
}

void stop_private_display(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

// Each test process gets an X server of its own when asked to (the test command does) or when
// there is no display: simulated keys go to whatever window has the focus on a display, so
// tests running side by side must not share one.
pid_t start_private_display() {
  const char* own = std::getenv("OLVO_OWN_DISPLAY");
  const char* display = std::getenv("DISPLAY");
  bool want = own ? std::string(own) == "1" : !(display && *display);
  if (!want) return 0;
  // Many servers start at once on a busy machine: a random number far from the usual ones,
  // and another one when it is taken or its server does not answer.
  std::mt19937 random(static_cast<unsigned>(getpid()) ^ static_cast<unsigned>(time(nullptr)));
  for (int attempt = 0; attempt < 10; ++attempt) {
    int n = 1000 + static_cast<int>(random() % 30000);
    if (display_taken(n)) continue;
    auto [pid, number] = spawn_xvfb(n);
    if (pid > 0 && !number.empty() && display_answers(number)) {
      setenv("DISPLAY", (":" + number).c_str(), 1);
      return pid;
    }
    std::fprintf(stderr, "Xvfb %s did not answer (attempt %d)\n", number.c_str(), attempt + 1);
    stop_private_display(pid);
  }
  std::fprintf(stderr, "no private X server; using DISPLAY as it is\n");
  return 0;
}

void assert_to_failure(const wxString& file, int line, const wxString& func, const wxString& cond,
                       const wxString& msg) {
  ADD_FAILURE_AT(file.utf8_str(), line)
      << "wx assertion failed in " << func.utf8_string() << ": " << cond.utf8_string() << " "
      << msg.utf8_string();
}
}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs no display.
  if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

  pid_t display = start_private_display();
  wxApp::SetInstance(new HarnessApp);
  // Errors go to the console instead of into message boxes nobody answers.
  delete wxLog::SetActiveTarget(new wxLogStderr);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    wxLog::FlushActive();
    std::fprintf(stderr, "The test application could not start on display %s\n",
                 std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(none)");
    stop_private_display(display);
    return 1;
  }
  wxSetAssertHandler(assert_to_failure);
  harness::install_dialog_hook();
  harness::reset_recorders();
  testing::UnitTest::GetInstance()->listeners().Append(new PerTest);

  int rc = 1;
  wxTheApp->CallAfter([&rc] {
    rc = RUN_ALL_TESTS();
    wxTheApp->ExitMainLoop();
  });
  wxTheApp->OnRun();
  wxTheApp->OnExit();
  wxEntryCleanup();
  stop_private_display(display);
  return rc;
}
