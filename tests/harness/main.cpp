// GoogleTest inside a real wx application: the tests run from the application's event loop,
// so that posted calls, timers and modal dialogs behave as in the program.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/log.h>
#include <wx/window.h>

#include <cstdio>
#include <cstdlib>

#include "core/ui/accessible.h"
#include "display.h"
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

  pid_t display = harness::choose_display();
  wxApp::SetInstance(new HarnessApp);
  // Errors go to the console instead of into message boxes nobody answers.
  delete wxLog::SetActiveTarget(new wxLogStderr);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    wxLog::FlushActive();
    std::fprintf(stderr, "The test application could not start on display %s\n",
                 std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(none)");
    harness::stop_private_display(display);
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
  harness::stop_private_display(display);
  return rc;
}
