/*
 * Offers an exception that nothing caught to the user as a report and posts it as JSON if they
 * agree. std::terminate and the GUI event loop lead to sys_hook, a failed worker to thread_hook.
 * Both describe the exception on the thread that failed, then hand the description to
 * ask_and_post, on the GUI thread when an application exists. From there build_report fills the
 * report, the dialog asks, and post redacts and sends. install_exception_hooks must run before
 * failures arrive here, and saved_ remembers what uninstall_exception_hooks puts back.
 */
#include "errors/crash_reporter.h"

#include <wx/app.h>
#include <wx/init.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include <chrono>
#include <future>
#include <iostream>

#include "core/ui/accessible.h"
#include "core/ui/utf8.h"
#include "core/ui/worker.h"
#include "errors/error_log.h"
#include "errors/logic/redact.h"
#include "errors/logic/web_post.h"
#include "platform/config.h"

namespace {

// The reporter whose hooks are in place; the GUI event loop and std::terminate reach it here.
std::atomic<CrashReporter*> installed{nullptr};

std::terminate_handler previous_terminate = nullptr;

// The flag lets one call through. A second std::terminate, from another thread or from the
// reporting itself, skips the dialog and goes straight to the previous handler. A terminate
// handler must not return, so abort follows in case the previous one does.
[[noreturn]] void on_terminate() {
  static std::atomic<bool> entered{false};
  if (!entered.exchange(true)) {
    if (CrashReporter* r = installed.load()) {
      try {
        r->sys_hook(std::current_exception());
      } catch (...) {
      }
    }
  }
  if (previous_terminate) previous_terminate();
  std::abort();
}

// A GUI application for one report when the failure came before the program's own existed.
class TemporaryApp {
 public:
  // An application that already exists is used but not owned, so the destructor leaves it running.
  // wxEntryCleanup is called only to match a wxEntryStart that succeeded here.
  TemporaryApp() {
    if (wxTheApp) {
      ok_ = true;
      return;
    }
    static int argc = 1;
    static char arg0[] = "olvo";
    static char* argv[] = {arg0, nullptr};
    // Set before wxEntryStart, which initialises the application object it finds in place.
    wxApp::SetInstance(new wxApp);
    owned_ = ok_ = wxEntryStart(argc, argv);
  }
  ~TemporaryApp() {
    if (owned_) wxEntryCleanup();
  }
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
  bool owned_ = false;
};

std::string wx_version_text() {
  // The library describes itself only once an application exists; before that the version it
  // was built against is the best answer.
  if (!wxTheApp) return ui::utf8(wxVERSION_STRING);
  return ui::utf8(wxGetLibraryVersionInfo().GetVersionString());
}

void print_traceback(const services::ExcInfo& exc) {
  std::cerr << services::redact(exc.traceback) << std::endl;
}

}  // namespace

// What the first install found, for uninstall to restore. The flags are needed because null is a
// legal old value for both pointers and can't mean "nothing saved". `alive` dies with the
// reporter, and handlers that hold a weak_ptr to it use that to notice the reporter is gone.
struct CrashReporter::Saved {
  bool terminate_saved = false;
  std::terminate_handler old_terminate = nullptr;
  bool main_saved = false;
  CrashReporter* old_main = nullptr;
  bool worker_saved = false;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

CrashReporter::CrashReporter(std::string url, std::string app_name, std::string app_version,
                             double request_timeout)
    : url(std::move(url)),
      app_name(std::move(app_name)),
      app_version(std::move(app_version)),
      request_timeout(request_timeout),
      saved_(std::make_unique<Saved>()) {}

CrashReporter::~CrashReporter() {
  if (installed.load() == this) uninstall_exception_hooks();
}

nlohmann::ordered_json CrashReporter::build_report(const services::ExcInfo& exc,
                                                   const std::string& context) {
  return services::build_crash_report({app_name, app_version, wx_version_text()}, exc, context,
                                      std::chrono::system_clock::now());
}

nlohmann::ordered_json CrashReporter::build_report(std::exception_ptr exc_info,
                                                   const std::string& context) {
  if (!exc_info) exc_info = std::current_exception();
  return build_report(services::exc_info_from(exc_info), context);
}

bool CrashReporter::ask_and_post(std::exception_ptr exc_info, const std::string& context,
                                 wxWindow* parent) {
  if (!exc_info) exc_info = std::current_exception();
  return ask_and_post(services::exc_info_from(exc_info), context, parent);
}

bool CrashReporter::ask_and_post(const services::ExcInfo& exc, const std::string& context,
                                 wxWindow* parent) {
  // One dialog at a time: a report that comes meanwhile is dropped, not queued.
  if (_report_dialog_open.exchange(true)) return false;
  bool sent = false;
  try {
    // Built before the dialog opens, so timestamp_utc is close to the failure and not to the
    // user's answer.
    auto report = build_report(exc, context);
    TemporaryApp app;
    if (app.ok()) {
      CrashDialog* dialog = _create_crash_dialog(parent, ui::wx(app_name));
      try {
        if (dialog->ShowModal() == wxID_OK) {
          services::add_user_fields(report, ui::utf8(dialog->email->GetValue()),
                                    ui::utf8(dialog->description->GetValue()));
          sent = post(report);
          if (!sent) {
            ui::name_message_boxes_by_title();
            wxMessageDialog box(parent,
                                "The error report could not be sent. Please check your internet "
                                "connection and try again later.",
                                "Report not sent", wxOK | wxICON_WARNING);
            box.ShowModal();
          }
        }
      } catch (...) {
        // The dialog is a plain heap object, so the failing path must destroy it as well before
        // the outer catch swallows the exception.
        dialog->Destroy();
        throw;
      }
      dialog->Destroy();
    }
  } catch (...) {
    // The reporter itself must never become a second crash.
    sent = false;
  }
  // Reached on success and failure alike because the catch above lets nothing out. If the flag
  // stayed set, every later report would be dropped.
  _report_dialog_open = false;
  return sent;
}

// The client secret is registered before redact_json runs, so that redaction knows it. Working on
// a copy leaves the caller's report as it was. This pass also covers the e-mail and description,
// which were added after build_crash_report did its own redaction. `completed` is tested as well
// as the status, since a number below 400 means nothing without a reply: 302 counts as accepted,
// 400 and 503 do not.
bool CrashReporter::post(const nlohmann::ordered_json& report) {
  if (url.empty()) return false;
  protect_configured_secrets();
  nlohmann::ordered_json clean = report;
  services::redact_json(clean);
  auto result = services::post_json(url, clean.dump(), request_timeout);
  return result.completed && result.status < 400;
}

void CrashReporter::install_exception_hooks(bool show_original_traceback) {
  show_original_traceback_ = show_original_traceback;
  // Saved only once. On a second install `installed` is already this reporter, and saving it would
  // make uninstall restore the reporter itself.
  if (!saved_->main_saved) {
    saved_->old_main = installed.load();
    saved_->main_saved = true;
  }
  installed = this;
  if (!saved_->terminate_saved) {
    saved_->old_terminate = std::get_terminate();
    saved_->terminate_saved = true;
  }
  // When another reporter is already installed, the handler found is on_terminate. Storing that as
  // previous_terminate would make on_terminate call itself without end.
  if (saved_->old_terminate != on_terminate) previous_terminate = saved_->old_terminate;
  std::set_terminate(on_terminate);
  saved_->worker_saved = true;
  ui::set_worker_failure_handler([this, alive = std::weak_ptr<bool>(saved_->alive)](
                                     std::exception_ptr error, std::string where) {
    if (alive.lock()) thread_hook(error, where);
  });
}

// Each flag is cleared once its handler is restored, so a second call does nothing and a later
// install records the handlers afresh. The worker handler is reset to none, as no earlier one was
// saved.
void CrashReporter::uninstall_exception_hooks() {
  if (saved_->main_saved) {
    installed = saved_->old_main;
    saved_->main_saved = false;
  }
  if (saved_->terminate_saved) {
    std::set_terminate(saved_->old_terminate);
    saved_->terminate_saved = false;
  }
  if (saved_->worker_saved) {
    ui::set_worker_failure_handler(nullptr);
    saved_->worker_saved = false;
  }
}

void CrashReporter::sys_hook(std::exception_ptr error) {
  // Described before any change of thread: the traceback comes from the current thread's calls,
  // and on the GUI thread it would show the event loop instead.
  auto exc = services::exc_info_from(error);
  if (wxTheApp && !wxThread::IsMain()) {
    // With no event loop left to show it (the program is ending), there is no one to ask.
    if (!wxApp::IsMainLoopRunning()) {
      if (show_original_traceback_) print_traceback(exc);
      return;
    }
    // Dialogs belong to the GUI thread; the failing thread waits for the user's answer.
    auto done = std::make_shared<std::promise<void>>();
    // The promise is shared with the queued call, so it lives until both sides are done with it.
    // ask_and_post swallows its own exceptions, so set_value is reached and the wait ends, also
    // when the report is dropped because a dialog is already open.
    auto answered = done->get_future();
    wxTheApp->CallAfter([this, exc, done] {
      ask_and_post(exc, kMainThreadContext);
      done->set_value();
    });
    answered.wait();
  } else {
    ask_and_post(exc, kMainThreadContext);
  }
  if (show_original_traceback_) print_traceback(exc);
}

// Unlike sys_hook, this queues the question and returns without waiting for the answer. The queued
// call checks `alive` when it runs, since the reporter may be destroyed in between. An empty name
// gives "Uncaught worker-thread exception: unknown".
void CrashReporter::thread_hook(std::exception_ptr error, const std::string& thread_name) {
  std::string context = kWorkerThreadContext + (thread_name.empty() ? "unknown" : thread_name);
  auto exc = services::exc_info_from(error);
  try {
    if (wxTheApp) {
      wxTheApp->CallAfter([this, alive = std::weak_ptr<bool>(saved_->alive), exc, context] {
        if (alive.lock()) ask_and_post(exc, context);
      });
    } else {
      ask_and_post(exc, context);
    }
  } catch (...) {
    // Asking must not keep the traceback from being written.
  }
  if (show_original_traceback_) print_traceback(exc);
}

std::string crash_report_url() {
  return services::service_url(platform::config().service_root, "/logerrors.php");
}

bool crash_in_main_loop() {
  CrashReporter* r = installed.load();
  // A bare throw passes on the exception being handled. Outside a catch block there is none and it
  // would end in std::terminate.
  if (!r) throw;
  r->sys_hook(std::current_exception());
  return true;
}

void crash_unhandled() {
  if (CrashReporter* r = installed.load()) r->sys_hook(std::current_exception());
}
