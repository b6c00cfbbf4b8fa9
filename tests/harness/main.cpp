// GoogleTest inside a real wx application: the tests run from the application's event loop,
// so that posted calls, timers and modal dialogs behave as in the program.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/log.h>
#include <wx/window.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "harness.h"
#include "services/crash_reporter.h"

namespace harness {
void install_dialog_hook();
void reset_dialogs();
}  // namespace harness

namespace {
class HarnessApp : public wxApp {
 public:
  bool OnInit() override {
    SetExitOnFrameDelete(false);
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
pid_t start_private_display() {
  const char* own = std::getenv("OLVO_OWN_DISPLAY");
  const char* display = std::getenv("DISPLAY");
  bool want = own ? std::string(own) == "1" : !(display && *display);
  if (!want) return 0;
  int fds[2];
  if (pipe(fds) != 0) return 0;
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  pid_t pid = fork();  // still single-threaded here
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // the server ends with this process, even on a crash
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
           "-nolisten", "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  char c;
  while (pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) {
    std::fprintf(stderr, "Xvfb did not start; using DISPLAY as it is\n");
    return 0;
  }
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return pid;
}

void stop_private_display(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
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
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "The test application could not start (is there a display?)\n");
    stop_private_display(display);
    return 1;
  }
  // Errors go to the console instead of into message boxes nobody answers.
  delete wxLog::SetActiveTarget(new wxLogStderr);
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
