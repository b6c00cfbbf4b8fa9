#include "app/startup.h"

#include <wx/app.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "accounts/logic/account_files.h"
#include "app/mywin.h"
#include "core/g.h"
#include "core/globals.h"
#include "core/output.h"
#include "core/process_exit.h"
#include "core/taskbar.h"
#include "core/ui/accessible.h"
#include "core/ui/fit_display.h"
#include "core/ui/utf8.h"
#include "errors/crash_reporter.h"
#include "platform/audio.h"
#include "platform/backends.h"
#include "platform/config.h"
#include "platform/folders.h"
#include "platform/startup_sound.h"
#include "services/recognition.h"
#include "services/updator.h"

namespace fs = std::filesystem;

namespace {

nlohmann::json read_table(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in)
    throw std::runtime_error("I could not open " + name + " in " + fs::current_path().string());
  try {
    return nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(name + " is not valid JSON: " + e.what());
  }
}

// Made when the data folder is created: it will hold refresh tokens.
bool make_data_folder(const fs::path& path) {
  std::error_code error;
  if (fs::is_directory(path, error)) return true;
  if (!fs::create_directories(path, error) || error) return false;
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, error);
  return true;
}

// True while start_program has not yet reached the account screen: its message boxes wait in
// a loop of their own, where closing the window cannot end the program.
bool starting = false;

// The start-up sound plays from memory while the program runs; never destroyed, so that the
// exit does not have to release a sound after the sound library has gone.
std::shared_ptr<platform::Stream>& logo_stream = *new std::shared_ptr<platform::Stream>;

}  // namespace

void startup_step(const char* step) {
  static const bool traced = std::getenv("OLVO_TRACE_STARTUP") != nullptr;
  if (!traced) return;
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  std::fprintf(stderr, "startup: %s %lld\n", step,
               static_cast<long long>(std::chrono::nanoseconds(now).count()));
}

void prepare_program() {
  startup_step("toolkit");
  ui::name_untitled_dialogs();
  ui::keep_message_text_out_of_tab();
  g.logo = platform::startup_sound();
  platform::install_system_backends();
  startup_step("backends");
  crash_reporter =
      std::make_shared<CrashReporter>(crash_report_url(), "Olvo For Reddit", g.version);
  crash_reporter->install_exception_hooks();
  startup_step("crash-reporter");
  detect_text_recognition();
  startup_step("recognition-probe");
}

void detect_text_recognition() {
  // The words come from the web service; without one there is nothing to send an image to.
  if (platform::config().service_root.empty()) {
    ocr_enabled = false;
    return;
  }
  // Only looked for: the picture library and the hundred-odd libraries it pulls in (tens of
  // megabytes) are loaded by the first recognition.
  ocr_enabled = services::has_image_preparation();
}

std::string choose_data_folder() {
  std::error_code error;
  if (fs::exists("accounts", error)) return "accounts";
  return (platform::user_data_dir() / "Olvo for Reddit").string();
}

void close_on_end_signals() {
  // wx's own handler only notes the signal and wakes the event loop through a pipe; this runs
  // afterwards from the loop, where closing the window and saving the account are allowed.
  auto close_window = [](int) {
    // Before start-up has ended nobody is signed in and nothing needs saving; a start-up
    // message box would keep the program waiting for its OK after the window had closed.
    if (g.cl && !starting) {
      g.cl->Close();
    } else {
      end_process(1);
    }
  };
  for (int signal : {SIGTERM, SIGINT}) wxTheApp->SetSignalHandler(signal, close_window);
}

std::string window_title() { return "Olvo For Reddit Version " + g.version + ". By Zorvane."; }

bool start_program() {
  starting = true;
  struct Started {
    ~Started() { starting = false; }
  } started;
  g.table = read_table("table.json");
  g.prefs = read_table("prefs.json");
  startup_step("tables");

  const platform::Config& config = platform::config();
  g.client_id = config.client_id;
  g.secret = config.client_secret;
  g.redirect_uri = config.redirect_uri;
  g.refresh.reset();
  g.virtual_comment_tree = false;
  g.autologin = false;

  g.path = choose_data_folder();
  ui::fit_dialogs_to_display();
  g.cl = new Mywin(nullptr, ui::wx(window_title()));
  startup_step("window");

  if (!make_data_folder(g.path)) {
    show_dialog(
        "I couldn't create the directory for saving accounts and settings, so I can't actually "
        "continue.",
        "Uh oh!", wxOK | wxICON_INFORMATION);
    g.cl->Destroy();
    return false;
  }
  // A save cut short (a kill, a power cut) left its whole record, token included, in a hidden
  // file; no save can be running yet.
  accounts::remove_stale_temporaries(g.path);
  if (!platform::config_error().empty()) {
    show_dialog(ui::wx(platform::config_error()), "Uh oh!", wxOK | wxICON_WARNING);
  }
  starting = false;

  startup_step("data-folder");
  if (!g.logo.empty()) {
    logo_stream = platform::audio()->open_memory(g.logo.data(), g.logo.size());
    if (logo_stream) {
      logo_stream->set_volume(0.5);
      logo_stream->play();
    }
  }
  startup_step("start-up-sound");
  updator::run("Olvo For Reddit", g.version);
  startup_step("update-check");
  g.cl->setup_login();
  startup_step("account-screen");
  g.cl->add_tray_icon_soon();
  return true;
}
