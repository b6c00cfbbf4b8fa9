#include "errors/error_log.h"

#include <wx/thread.h>

#include <iostream>
#include <mutex>
#include <random>

#include "core/g.h"
#include "core/output.h"
#include "core/ui/utf8.h"
#include "core/ui/worker.h"
#include "errors/logic/explainer.h"
#include "errors/logic/redact.h"
#include "errors/logic/web_post.h"
#include "platform/config.h"

namespace {

std::mutex title_lock;
std::mt19937& title_rng() {
  static std::mt19937 rng{std::random_device{}()};
  return rng;
}

void explain(const services::Failure& failure, const wxString& msg) {
  bool traced = false;
  auto explained = services::explain_and_report(
      failure, ui::utf8(msg), g.log_ok, [&traced](const std::string& traceback) {
        std::cerr << services::redact(traceback) << std::endl;
        traced = true;
        send_error(traceback);
      });
  // The box keeps to plain words; what the failure itself said (a transfer error, an OAuth
  // error code) is left for whoever reads the console.
  if (!traced && !failure.what.empty())
    std::cerr << services::redact(ui::utf8(msg) + " " + failure.what) << std::endl;
  std::string title;
  {
    std::lock_guard lock(title_lock);
    title = services::pick_title(title_rng());
  }
  show_dialog(ui::wx(explained.message), ui::wx(title), wxOK | wxICON_INFORMATION);
}

void explain_on_gui_thread(services::Failure failure, const wxString& msg) {
  try {
    if (wxThread::IsMain()) return explain(failure, msg);
    // A box belongs to the GUI thread; the failure is described here, where it was caught.
    ui::post_to_gui("error explainer", [failure = std::move(failure), msg = ui::utf8(msg)] {
      explain(failure, ui::wx(msg));
    });
  } catch (...) {
    // The caller is already handling a failure; a second one must not escape from here.
  }
}

}  // namespace

void send_error2(const std::exception& error, const wxString& msg) {
  try {
    explain_on_gui_thread(services::describe_failure(error, services::capture_stack(2)), msg);
  } catch (...) {
  }
}

void send_error2(std::exception_ptr error, const wxString& msg) {
  try {
    explain_on_gui_thread(services::describe_failure(error, services::capture_stack(2)), msg);
  } catch (...) {
  }
}

void protect_configured_secrets() {
  static std::once_flag once;
  std::call_once(once, [] { services::register_secret(platform::config().client_secret); });
}

void send_error(const std::optional<std::string>& e) {
  protect_configured_secrets();
  std::string text = e ? services::redact(*e) : std::string();
  if (g.log_ok) {
    std::string url = services::service_url(platform::config().service_root, "/log_q4r.php");
    if (url.empty()) throw ErrorLogFailure("no web service is configured for the error log");
    services::FormFields fields;
    if (e) fields.emplace_back("error", text);
    auto result = services::post_form(url, fields, kReportTimeout);
    if (!result.completed)
      throw ErrorLogFailure("the error log could not be reached: " + result.error);
  }
  std::cout << text << std::endl;
}

void seed_error_titles(unsigned seed) {
  std::lock_guard lock(title_lock);
  title_rng().seed(seed);
}
