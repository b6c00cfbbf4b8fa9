#include "app/mywin.h"

#include <wx/app.h>

#include <fstream>
#include <system_error>

#include "compose/screens/message_dlg.h"
#include "core/g.h"
#include "core/globals.h"
#include "core/process_exit.h"
#include "core/taskbar.h"
#include "core/ui/fit_display.h"
#include "core/ui/keys.h"
#include "core/ui/report_list.h"
#include "core/worker.h"
#include "errors/error_log.h"
#include "platform/audio.h"

namespace {
// Long enough for the screen reader to have read the first screen on a slow machine.
constexpr int kTrayIconDelayMs = 500;
}  // namespace

Mywin::Mywin(wxWindow* parent, const wxString& title)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxSize(350, 250), wxDEFAULT_FRAME_STYLE),
      wake_timer_id_(wxWindow::NewControlId()) {
  g.frame = this;
  // A queued action that failed goes to the developer's error log.
  set_action_failure_hook([](const std::string& error) { send_error(error); });
  playmore = platform::audio()->open_file("sounds/packs/" + g.pack + "/hasmore.ogg");
  if (playmore) playmore->set_volume(g.vidvolume);
  SetName("Olvo For Reddit.");
  SetIcon(program_icon());
  // "Message author." of the post screen writes through the message editor.
  message_author = [](const std::string& author) { ::new_message({}, wxString::FromUTF8(author)); };
  register_detail_branches();
  add_settings_branches();

  instance = std::make_unique<wxSingleInstanceChecker>();
  if (instance->Create("Olvo For Reddit.") && instance->IsAnotherRunning()) {
    // The running copy notices the file once it has been hidden, and comes back.
    std::ofstream touch(wake_file(), std::ios::binary | std::ios::trunc);
    instance.reset();
    end_process(1);
    return;
  }

  Bind(
      wxEVT_TIMER, [this](wxTimerEvent&) { check_min(); }, wake_timer_id_);
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
    if (close_handler_) {
      close_handler_();
    } else {
      e.Skip();
    }
  });
  // Keep the shown screen filling the window when the window is resized or maximised.
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    if (shown_panel && shown_panel->IsShown()) shown_panel->SetSize(GetClientSize());
    e.Skip();
  });
}

Mywin::~Mywin() {
  if (mtimer) mtimer->Stop();
  if (timer) timer->Stop();
  if (g.cl == this) g.cl = nullptr;
  if (g.frame == this) g.frame = nullptr;
}

std::filesystem::path Mywin::wake_file() {
  return std::filesystem::path(g.path) / "zuvoruzuvevav.pid";
}

void Mywin::showpanel(wxWindow* p) {
  auto* screen = dynamic_cast<Screen*>(p);
  if (screen && screen->accel_tbl) {
    SetAcceleratorTable(*screen->accel_tbl);
  } else {
    ui::KeyTable keys("default");
    keys.add(wxACCEL_CTRL, 104, "hide", [this](wxCommandEvent&) { makemin(); });
    keys.add(wxACCEL_NORMAL, WXK_F1, "help", [this](wxCommandEvent&) { speakhelp(); });
    accel_tbl = keys.install(this);
    SetAcceleratorTable(*accel_tbl);
  }
  p->Show();
  // The screen fits the display, however long its rows' texts, so that every control shows.
  ui::fit_to(p, ui::display_room(this));
  p->Fit();
  p->Layout();
  shown_panel = p;
  p->Update();
  Show();
  Fit();
  ui::keep_on_display(this);
  Update();
  Refresh();
}

void Mywin::speakhelp() {
  auto* screen = dynamic_cast<Screen*>(shown_panel.get());
  if (screen && screen->help) {
    speak(*screen->help);
  } else {
    speak("There is no help available for this screen.");
  }
}

void Mywin::gohome() {
  if (panel) panel->Destroy();
  panel = nullptr;
  if (!homepanel) return;
  showpanel(homepanel);
  if (homelist) homelist->SetFocus();
}

void Mywin::makemin() {
  std::error_code ignored;
  std::filesystem::remove(wake_file(), ignored);
  if (mtimer) mtimer->Stop();
  mtimer = std::make_unique<wxTimer>(this, wake_timer_id_);
  mtimer->Start(500);
  Hide();
}

void Mywin::check_min() {
  std::error_code error;
  if (!std::filesystem::exists(wake_file(), error)) return;
  std::filesystem::remove(wake_file(), error);
  Show();
  Fit();
  Update();
  Refresh();
  Centre();
  Maximize();
  Raise();
}

void Mywin::add_tray_icon_soon() {
  tray_timer = std::make_unique<wxTimer>();
  tray_timer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
    // A window already closing gets no icon: nothing would take it down again.
    if (g.cl == this && !g.taskbaricon && !wxTheApp->IsScheduledForDestruction(this))
      g.taskbaricon = new taskbar(this);
  });
  tray_timer->StartOnce(kTrayIconDelayMs);
}

void Mywin::set_close_handler(std::function<void()> handler) {
  close_handler_ = std::move(handler);
}

void Mywin::endit(int status) {
  remove_tray_icon();
  stop_chat();
  break_thread = 1;
  saveaccount();
  instance.reset();  // leaves no lock file behind
  Destroy();
  end_process(status);
}
