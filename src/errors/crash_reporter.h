// The crash reporter: offers every exception that nothing caught, on any thread, as a report.
#pragma once

#include <wx/dialog.h>

#include <atomic>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "errors/logic/crash_report.h"

class wxTextCtrl;

class CrashReporter {
 public:
  CrashReporter(std::string url, std::string app_name, std::string app_version,
                double request_timeout = 10);
  ~CrashReporter();

  // The report without the user's fields; a null exception means the one being handled now.
  nlohmann::ordered_json build_report(std::exception_ptr exc_info = nullptr,
                                      const std::string& context = "");
  nlohmann::ordered_json build_report(const services::ExcInfo& exc, const std::string& context);

  // Asks the user, and sends the report when they agree. True when a report was sent. While a
  // dialog is up, further reports are dropped. `parent` null centres the dialog on the screen.
  bool ask_and_post(std::exception_ptr exc_info = nullptr, const std::string& context = "",
                    wxWindow* parent = nullptr);
  bool ask_and_post(const services::ExcInfo& exc, const std::string& context,
                    wxWindow* parent = nullptr);

  // One JSON POST of the report, credentials removed; true when the service accepted it
  // (a reply below 400). Without a configured address nothing is attempted.
  bool post(const nlohmann::ordered_json& report);

  // Makes this reporter the handler of uncaught exceptions: in the GUI event loop (through
  // crash_in_main_loop and crash_unhandled, which the application calls), in workers (the
  // worker helper's failure handler) and at std::terminate. With `show_original_traceback`
  // each handler afterwards does what the handler before it did (the traceback on standard
  // error). Installing twice keeps the handlers found the first time.
  void install_exception_hooks(bool show_original_traceback = true);
  void uninstall_exception_hooks();

  // The handlers: an exception on the GUI thread (or the thread that raised it when no GUI
  // runs), and one that escaped the worker named `thread_name`.
  void sys_hook(std::exception_ptr error);
  void thread_hook(std::exception_ptr error, const std::string& thread_name);

  bool report_dialog_open() const { return _report_dialog_open; }

  std::string url;
  std::string app_name;
  std::string app_version;
  double request_timeout;

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
  bool show_original_traceback_ = true;
  std::atomic<bool> _report_dialog_open{false};
};

// The crash dialog: a message, the optional e-mail address and description, "Send report"
// (wxID_OK) and "Don't send" (wxID_CANCEL).
class CrashDialog : public wxDialog {
 public:
  CrashDialog(wxWindow* parent, const wxString& app_name);
  wxTextCtrl* email = nullptr;
  wxTextCtrl* description = nullptr;
};

// Builds the dialog, not yet shown.
CrashDialog* _create_crash_dialog(wxWindow* parent, const wxString& app_name);

// Start-up keeps the program's one reporter in `crash_reporter` (core/globals.h).

// The address crash reports go to; empty when no web service is configured.
std::string crash_report_url();

// For wxApp::OnExceptionInMainLoop, inside the handling of the exception: offers it through the
// installed reporter and returns true, so the program goes on and the screen stays. Without a
// reporter the exception is rethrown, as wxWidgets does by default.
bool crash_in_main_loop();

// For wxApp::OnUnhandledException (a failure during start-up or one that ended the event loop):
// offers it through the installed reporter; the program ends afterwards.
void crash_unhandled();

inline constexpr const char* kMainThreadContext = "Uncaught main-thread exception";
inline constexpr const char* kWorkerThreadContext = "Uncaught worker-thread exception: ";
