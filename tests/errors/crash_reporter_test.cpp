#include "errors/crash_reporter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <atomic>
#include <stdexcept>

#include "core/g.h"
#include "core/ui/accessible.h"
#include "core/ui/worker.h"
#include "errors/logic/redact.h"
#include "harness/controls.h"
#include "harness/harness.h"
#include "reddit/error.h"
#include "standin/webservice_standin.h"

namespace {

const wxString kTitle = "Olvo For Reddit encountered an error";

// A reporter installed for one test, posting to a stand-in of the web service.
class CrashTest : public testing::Test {
 protected:
  // Workers and crash_unhandled() are given no reporter by the tests, so they reach this one only
  // through what is installed here.
  void SetUp() override { reporter_.install_exception_hooks(); }
  void TearDown() override {
    harness::pump(20);  // posted reports must not outlive the reporter
    reporter_.uninstall_exception_hooks();
  }

  // Expects the crash dialog; fills it in and answers it.
  void expect_report(harness::Dialogs& d, int answer, wxString email = "",
                     wxString description = "", std::function<void()> meanwhile = {}) {
    // The callback runs after this helper has returned, once a dialog comes up, so the arguments
    // are captured by copy; references to them would dangle. What `meanwhile` itself refers to has
    // to live until then as well.
    d.dialog<CrashDialog>([=, this](CrashDialog& dlg) {
      EXPECT_EQ(dlg.GetTitle(), kTitle);
      EXPECT_TRUE(reporter_.report_dialog_open());
      dlg.email->SetValue(email);
      dlg.description->SetValue(description);
      // Runs while the dialog is still open and unanswered, so a test can let other things happen
      // beneath it.
      if (meanwhile) meanwhile();
      return answer;
    });
  }

  // A frame with a button whose handler throws, as a screen with a faulty handler.
  wxButton* faulty_button() {
    // The button is a child of the frame and goes with it, so the returned pointer is good only
    // while the frame lives. A test gets at the frame through GetParent().
    auto* frame = new wxFrame(nullptr, wxID_ANY, "screen");
    auto* button = new wxButton(frame, wxID_ANY, "Refresh.");
    // The message carries a credential on purpose: the tests expect "access_token=tok-9QxW7e" to
    // leave the program as "access_token=[removed]".
    button->Bind(wxEVT_BUTTON, [](wxCommandEvent&) -> void {
      throw std::logic_error("no post selected: access_token=tok-9QxW7e");
    });
    frame->Show();
    return button;
  }

  // Returned by value, so a list that a test holds does not grow with later posts.
  std::vector<standin::WebRequest> reports() const { return service_.requests(); }

  // Must stay declared before reporter_, whose address is built from service_.root() during
  // construction. It also outlives the reporter, as members are destroyed in reverse order.
  standin::WebService service_;
  CrashReporter reporter_{service_.root() + "/logerrors.php", "Olvo For Reddit", "0.1.0"};
};

}  // namespace

TEST_F(CrashTest, HandlerFailureIsOfferedSentInOrderAndTheScreenStays) {
  wxButton* button = faulty_button();
  wxWindow* frame = button->GetParent();
  harness::Dialogs d;
  expect_report(d, wxID_OK, "  reader@example.org ", "\tI pressed Refresh.\n");
  harness::click(button);

  // Read without waiting: by the time click() returns, the dialog has been answered and the report
  // must have been posted.
  auto sent = reports();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].path, "/logerrors.php");
  EXPECT_EQ(sent[0].content_type, "application/json");
  // ordered_json keeps the keys in the order of the body. The plain json type would sort them, and
  // the check of their order would prove nothing.
  auto report = nlohmann::ordered_json::parse(sent[0].body);
  std::vector<std::string> keys;
  for (const auto& [k, v] : report.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"application", "version", "timestamp_utc", "context",
                                            "exception_type", "exception_message", "traceback",
                                            "cpp_runtime", "platform", "machine", "wx_version",
                                            "email", "user_description"}));
  EXPECT_EQ(report["application"], "Olvo For Reddit");
  EXPECT_EQ(report["version"], "0.1.0");
  EXPECT_EQ(report["context"], "Uncaught main-thread exception");
  EXPECT_EQ(report["exception_type"], "std::logic_error");
  EXPECT_EQ(report["exception_message"], "no post selected: access_token=[removed]");
  // Only the start is compared, so another patch release of wxWidgets passes too.
  EXPECT_TRUE(report["wx_version"].get<std::string>().starts_with("wxWidgets 3.2"));
  EXPECT_EQ(report["email"], "reader@example.org");
  EXPECT_EQ(report["user_description"], "I pressed Refresh.");
  // Searches the raw body, so the token may not turn up in the traceback or in another field
  // either.
  EXPECT_EQ(sent[0].body.find("tok-9QxW7e"), std::string::npos);

  EXPECT_FALSE(reporter_.report_dialog_open());
  EXPECT_TRUE(frame->IsShown()) << "the screen that was up stays";
  // Looks again after the event loop has run, as a close could still have been waiting in the
  // queue.
  harness::pump(20);
  EXPECT_TRUE(frame->IsShown());
}

// Pressing "Send report" is the user's consent for that one report, whatever the error-report
// setting; the report and the console keep the transfer library's own words, credentials removed.
TEST_F(CrashTest, SendReportSendsEvenWithoutErrorReportConsentAndKeepsTheDetail) {
  const Settings saved = g.settings();
  g.log_ok = false;
  auto* frame = new wxFrame(nullptr, wxID_ANY, "screen");
  auto* button = new wxButton(frame, wxID_ANY, "Refresh.");
  button->Bind(wxEVT_BUTTON, [](wxCommandEvent&) -> void {
    throw reddit::ApiError(reddit::ErrorKind::RequestException,
                           "Failed to connect to 127.0.0.1 port 9: Couldn't connect to server "
                           "(GET /api/v1/me?access_token=tok-4RwQ8nV2)");
  });
  testing::internal::CaptureStderr();
  {
    harness::Dialogs d;
    expect_report(d, wxID_OK);
    harness::click(button);
  }
  const std::string console = testing::internal::GetCapturedStderr();
  // Put back before the first ASSERT, which leaves the function at once when it fails and would
  // keep log_ok false for the tests that follow.
  g.settings() = saved;
  frame->Destroy();
  ASSERT_EQ(reports().size(), 1u);
  auto report = nlohmann::ordered_json::parse(reports()[0].body);
  EXPECT_EQ(report["exception_type"], "RequestException");
  // The message of an ApiError begins with its kind, unlike that of the std::logic_error above,
  // which is its text alone.
  EXPECT_EQ(report["exception_message"],
            "RequestException: Failed to connect to 127.0.0.1 port 9: Couldn't connect to server "
            "(GET /api/v1/me?access_token=[removed])");
  EXPECT_THAT(console, testing::HasSubstr("Couldn't connect to server"));
  EXPECT_EQ(console.find("tok-4RwQ8nV2"), std::string::npos) << console;
  EXPECT_EQ(reports()[0].body.find("tok-4RwQ8nV2"), std::string::npos);
}

TEST_F(CrashTest, DontSendSendsNothingAndAFailedSendIsSaid) {
  {
    harness::Dialogs d;
    expect_report(d, wxID_CANCEL, "me@example.org", "typed but not sent");
    harness::click(faulty_button());
  }
  EXPECT_TRUE(reports().empty());
  EXPECT_EQ(harness::shown_dialogs().size(), 1u) << "nothing more is shown";

  service_.answer("/logerrors.php", 503);
  {
    harness::Dialogs d;
    expect_report(d, wxID_OK);
    // Queued after the crash dialog because it comes up second, once the post has been answered
    // with 503.
    d.message(wxOK,
              "The error report could not be sent. Please check your internet connection and try "
              "again later.");
    harness::click(faulty_button());
  }
  EXPECT_EQ(harness::shown_dialogs().back().title, "Report not sent");
  auto report = nlohmann::ordered_json::parse(reports().back().body);
  EXPECT_EQ(report["email"], "") << "empty fields are still sent";
  EXPECT_EQ(report["user_description"], "");

  // Unreachable, and not configured at all: nothing can be sent either way.
  for (std::string url : {std::string("http://127.0.0.1:1/logerrors.php"), std::string()}) {
    // No hooks are installed for this reporter. ask_and_post() is called directly, and its result
    // tells whether the report got through.
    CrashReporter other(url, "Olvo For Reddit", "0.1.0");
    harness::Dialogs d;
    d.dialog<CrashDialog>([](CrashDialog&) { return wxID_OK; });
    d.message(wxOK, "The error report could not be sent.");
    EXPECT_FALSE(other.ask_and_post(std::make_exception_ptr(std::runtime_error("x")), "ctx"));
  }
}

TEST_F(CrashTest, WorkerFailuresReachOneDialogOnTheGuiThread) {
  // Atomic because two workers raise it while the GUI thread reads it.
  std::atomic<int> failed{0};
  harness::Dialogs d;
  // While the first dialog is up, the second failure arrives and is dropped.
  expect_report(d, wxID_OK, "", "", [&] {
    EXPECT_TRUE(wxThread::IsMain());
    // Each worker counts itself before it throws, so 2 means that both are about to fail, not that
    // the second failure has arrived. The pump after it gives that failure time to get here while
    // the dialog is still up.
    harness::wait_until([&] { return failed == 2; });
    harness::pump(50);
  });
  for (const char* name : {"comment loader", ""}) {
    ui::run_worker(name, [&failed, name] {
      ++failed;
      throw std::runtime_error(std::string("failed in ") + name);
    });
  }
  ASSERT_TRUE(harness::wait_until([&] { return reports().size() == 1; }));
  // Gives a second dialog the chance to appear, so that the count of 1 below means something.
  harness::pump(50);
  EXPECT_EQ(harness::shown_dialogs().size(), 1u);
  auto report = nlohmann::ordered_json::parse(reports()[0].body);
  std::string context = report["context"];
  // Either worker may fail first, so both contexts are accepted. The one started with an empty
  // name is reported as "unknown".
  EXPECT_TRUE(context == "Uncaught worker-thread exception: comment loader" ||
              context == "Uncaught worker-thread exception: unknown")
      << context;
}

TEST_F(CrashTest, InstallingTwiceStillHandsOnOnce) {
  // SetUp() has installed the hooks already, so this is the second time.
  reporter_.install_exception_hooks();
  testing::internal::CaptureStderr();
  {
    harness::Dialogs d;
    expect_report(d, wxID_CANCEL);
    harness::click(faulty_button());
  }
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(harness::shown_dialogs().size(), 1u);
  size_t tracebacks = 0;
  // Counts the traceback headers on the console: a failure that was handed on twice would give 2.
  for (auto at = err.find("Traceback"); at != std::string::npos; at = err.find("Traceback", at + 1))
    ++tracebacks;
  EXPECT_EQ(tracebacks, 1u) << err;
  EXPECT_EQ(err.find("tok-9QxW7e"), std::string::npos);
}

TEST_F(CrashTest, StartUpFailureIsOfferedToo) {
  harness::Dialogs d;
  expect_report(d, wxID_OK);
  try {
    throw std::runtime_error("the data folder cannot be made");
  } catch (...) {
    // Takes no argument, so it has to be called inside the catch block, where the exception is
    // still the current one.
    crash_unhandled();
  }
  ASSERT_EQ(reports().size(), 1u);
  auto report = nlohmann::ordered_json::parse(reports()[0].body);
  EXPECT_EQ(report["exception_message"], "the data folder cannot be made");
}

TEST(CrashDialogLayout, CarriesItsTextsNamesAndButtons) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "main");
  CrashDialog* d = _create_crash_dialog(frame, "Olvo For Reddit");
  EXPECT_EQ(d->GetTitle(), kTitle);
  EXPECT_TRUE(d->HasFlag(wxRESIZE_BORDER));
  // Only the start and the end of the text are compared; the wording in between can change without
  // breaking this test.
  EXPECT_TRUE(ui::accessible_name(d).StartsWith(
      "Olvo For Reddit encountered an unexpected error. You can send an error report to help the "
      "developer investigate the problem.\n\nThe report contains technical information"));
  // Whoever has refused error reports learns that this button still sends.
  EXPECT_TRUE(ui::accessible_name(d).EndsWith(
      "\n\nPressing Send report sends this one report, even if you have not allowed Olvo For "
      "Reddit to report errors; Don't send sends nothing."));
  EXPECT_EQ(ui::accessible_name(d->email), "Email address (optional):");
  EXPECT_EQ(ui::accessible_name(d->description),
            "What were you doing when the error occurred? (optional):");
  EXPECT_TRUE(d->description->IsMultiLine());
  // Looked up by the standard ids, which are also what the dialog answers with. The cast gives
  // null for a missing button, hence the ASSERT before their labels are read.
  auto* send = dynamic_cast<wxButton*>(d->FindWindow(wxID_OK));
  auto* cancel = dynamic_cast<wxButton*>(d->FindWindow(wxID_CANCEL));
  ASSERT_TRUE(send && cancel);
  EXPECT_EQ(send->GetLabel(), "Send report");
  EXPECT_EQ(cancel->GetLabel(), "Don't send");
  EXPECT_EQ(d->GetDefaultItem(), send);
  EXPECT_GE(d->GetMinSize().x, 600);
  EXPECT_GE(d->GetMinSize().y, 400);
  d->Destroy();
}

// A thread started outside the worker helper ends the program; the user is asked first, on the
// GUI thread, while the failing thread waits.
TEST(CrashTerminate, EscapedThreadIsOfferedBeforeTheProgramEnds) {
  // This style starts the test program afresh in the child for this one test, instead of carrying
  // on in a fork of a process that already has threads and a GUI.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The long pump keeps the GUI thread serving the dialog. If it ever returns, the child has
  // survived the escaped exception and the test fails.
  EXPECT_DEATH(
      {
        CrashReporter reporter("", "Olvo For Reddit", "0.1.0");
        reporter.install_exception_hooks();
        harness::Dialogs d;
        d.dialog<CrashDialog>([](CrashDialog&) {
          // A failed expectation in the child would not reach the parent, so the callback writes
          // to stderr and the pattern below looks for the 1.
          std::cerr << "offered on the GUI thread: " << wxThread::IsMain() << std::endl;
          return wxID_CANCEL;
        });
        std::thread([] { throw std::runtime_error("escaped the thread"); }).detach();
        harness::pump(10000);
      },
      "offered on the GUI thread: 1(.|\n)*std::runtime_error: escaped the thread");
}
