// GoogleTest inside a real wx application: the tests run from the application's event loop,
// so that posted calls, timers and modal dialogs behave as in the program.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/log.h>
#include <wx/window.h>

#include <cstdio>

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

  wxApp::SetInstance(new HarnessApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "The test application could not start (is there a display?)\n");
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
  return rc;
}
