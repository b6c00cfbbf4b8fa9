// Test harness: a real wx application under Xvfb, recorded output and answered dialogs.
#pragma once

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/string.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/audio.h"
#include "platform/notify.h"
#include "platform/shell.h"
#include "platform/speech.h"

typedef struct _GtkWidget GtkWidget;

namespace harness {

// The recording back ends, fresh for every test.
platform::RecordingSpeech& speech();
platform::RecordingAudio& audio();
platform::RecordingNotifier& notifier();
platform::RecordingShell& shell();
// Shortcuts: what was spoken (texts), played (paths), notified and opened (URLs).
std::vector<std::string> spoken();
std::vector<std::string> played();
std::vector<platform::Note> notes();
std::vector<std::string> opened();
// Installs fresh recorders (done before every test).
void reset_recorders();

// Lets the event loop run for `ms` milliseconds (at least one round).
void pump(int ms = 0);
// Runs the event loop until `done` holds or `timeout_ms` passed; returns whether it holds.
bool wait_until(const std::function<bool()>& done, int timeout_ms = 5000);
// Runs the event loop until no worker thread runs and what they posted to the GUI thread has
// been handled (held requests included), so a test can see that a late result changed nothing.
bool settle(int timeout_ms = 5000);

// Every modal dialog shown during the current test, in order.
struct ShownDialog {
  std::string kind;  // "message" for message boxes, else the dialog's class name
  wxString title;
  wxString message;  // message boxes only
};
const std::vector<ShownDialog>& shown_dialogs();

// The dialogs a piece of test code expects, in order, and how each is answered. Any modal
// dialog that is not expected fails the test and is answered wxID_CANCEL, so it never hangs.
// When the object goes out of scope, every expected dialog must have been shown.
//   harness::Dialogs d;
//   d.message(wxYES, "Delete this draft?");
//   screen->delete_draft();
class Dialogs {
 public:
  Dialogs();
  ~Dialogs();
  Dialogs(const Dialogs&) = delete;
  Dialogs& operator=(const Dialogs&) = delete;

  // A message box whose text contains `part`, answered `answer` (wxOK, wxYES, wxNO, wxCANCEL
  // or a wxID_ value).
  Dialogs& message(int answer, const wxString& part = wxEmptyString);
  // A message box whose text contains `part`, shown as the toolkit shows it: `answer` runs once
  // the box is on the screen with its focus set, gets the box's window and answers it as a
  // user would (keys); ShowModal() returns what the box answered. A box still open 20 seconds
  // later fails the test and is cancelled.
  Dialogs& shown_message(const wxString& part, std::function<void(GtkWidget* box)> answer);
  // Any dialog of class D; `act` may fill in its controls and returns the ShowModal() result.
  template <class D>
  Dialogs& dialog(std::function<int(D&)> act, std::string description = typeid(D).name()) {
    return any(
        [act = std::move(act)](wxDialog* d) -> int {
          auto* t = dynamic_cast<D*>(d);
          return t ? act(*t) : wxID_NONE;
        },
        std::move(description));
  }
  // Any dialog; `act` returns wxID_NONE to refuse it (the test then fails).
  Dialogs& any(std::function<int(wxDialog*)> act, std::string description);
};

// Runs a program to its end (argv, no shell) while the event loop keeps running, so that the
// program may talk to this process (the accessibility bus is served from the event loop).
struct RunResult {
  int status = -1;  // exit status, -1 when it could not start or was killed at the time-out
  std::string output;  // standard output and standard error together
};
RunResult run_pumping(const std::vector<std::string>& argv, int timeout_ms = 30000);

// A program started in the background (argv, no shell), killed and reaped when the object
// goes. Its output goes to `log_path` when given, else nowhere.
class Child {
 public:
  explicit Child(const std::vector<std::string>& argv, const std::string& log_path = "");
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  bool started() const { return pid_ > 0; }
  void stop();

 private:
  int pid_ = -1;
};

// A fresh empty folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The whole content of a file ("" when it cannot be read).
std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& text);

// True when the test runs on a private session bus (the test command's environment). Tests
// that need it skip otherwise, or fail when OLVO_REQUIRE_SESSION is set (the test command).
bool have_session_bus();

// The accessibility tree of this process, one object a line: role "name" [states] text='…'
// description='…' labelled_by='…' (the last three where the object has them).
// Steadiest inside a private accessibility session (below).
std::string accessibility_dump();

// Drives the application named `app` over the accessibility bus as a screen reader user would
// (tests/harness/a11y_act.py): {"activate", row text}, {"press", button name} ({"press",
// "--last", name}: the last button of that name, a dialog's over its window's), {"focus",
// control name}, {"do", role, name, action} (an object's accessible action: a cell's
// "activate", a button's "click"), {"settext", field name, text}, {"keys", "ctrl+Down", ...},
// {"wait", name, state...}, {"focused"}, {"claims", row, name, state...} (activates the row and
// prints each focus claimed over the bus until the object `name` has those states). Each waits
// up to `deadline_ms` for what it needs; status 0 means done, and the output names the object.
RunResult a11y_act(const std::string& app, const std::vector<std::string>& command,
                   int deadline_ms = 20000);

// Accessibility tests run in a session of their own: this binary is started again for the one
// test, under dbus-run-session with its own accessibility bus, so that no other program on a
// shared bus can slow it down or take the bus with it. Put at the top of such a test:
//   HARNESS_IN_ACCESSIBILITY_SESSION();
// Outside the private session it runs the test there, reports its result and returns.
bool in_private_accessibility_session();
RunResult run_test_in_private_accessibility_session(const std::string& full_test_name);

}  // namespace harness

// Skips (or, under the test command, fails) a test that needs the private session bus.
#define HARNESS_REQUIRE_SESSION_BUS()                                                \
  do {                                                                               \
    if (!harness::have_session_bus()) {                                              \
      if (std::getenv("OLVO_REQUIRE_SESSION")) FAIL() << "no private session bus";   \
      GTEST_SKIP() << "needs the session bus: run it through scripts/test";          \
    }                                                                                \
  } while (0)

#define HARNESS_IN_ACCESSIBILITY_SESSION()                                                  \
  do {                                                                                      \
    if (!harness::in_private_accessibility_session()) {                                     \
      const auto* info = testing::UnitTest::GetInstance()->current_test_info();             \
      harness::RunResult r = harness::run_test_in_private_accessibility_session(            \
          std::string(info->test_suite_name()) + "." + info->name());                       \
      EXPECT_EQ(r.status, 0) << r.output;                                                   \
      EXPECT_NE(r.output.find("[  PASSED  ] 1 test."), std::string::npos) << r.output;      \
      return;                                                                               \
    }                                                                                       \
  } while (0)
