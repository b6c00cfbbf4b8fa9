// Log-out: the account is saved and the worker stopped; a waiting screen leads back to the
// account screen.
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <iostream>

#include "accounts/account_screens.h"
#include "accounts/logic/account_files.h"
#include "accounts/logic/login_steps.h"
#include "chat/chat_screens.h"
#include "core/g.h"
#include "core/globals.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/accessible.h"
#include "core/ui/discard.h"
#include "core/ui/report_list.h"

namespace {

constexpr const char* kWaiting = "Waiting for stream threads to die.";

// Read-only, yet reached with Tab so that the screen reader reads it.
class WaitingText : public wxTextCtrl {
 public:
  using wxTextCtrl::wxTextCtrl;
  bool AcceptsFocusFromKeyboard() const override { return true; }
};

}  // namespace

void AccountScreens::endit2() {
  MainWindow* w = &window();
  g.autologin = false;
  try {
    accounts::remove_autologin(g.path);
  } catch (const std::exception& e) {
    std::cout << "Could not remove automatic login file: " << e.what() << std::endl;
  }
  if (w->timer) w->timer->Stop();
  // One account's chats never reach the next.
  ChatScreens::of(*w).stop_chat();
  saveaccount();
  // From here on g holds no account's settings: nothing may save them over the account file.
  signed_in_ = false;

  // Log-out runs from the home list's own event: the screen goes once that event is over.
  discard_screen(w->homepanel);
  w->homepanel = nullptr;
  w->homelist = nullptr;
  w->stream = nullptr;
  break_thread = 1;
  accounts::reset_after_logout(g);
  share_output_settings();

  // Nothing of this account's streams may reach the next one.
  boxes.clear();
  g.streamthreads.set({});
  first_run.reset();

  wait_for_thread();
}

void AccountScreens::wait_for_thread() {
  MainWindow* w = &window();
  auto* screen = new Screen(w, 0);
  w->panel = screen;
  screen->help =
      "Just waiting for some background tasks to finish, you don't have to do anything, this "
      "screen will close soon.";
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  auto* text = new WaitingText(screen, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(700, 700),
                               wxTE_READONLY | wxTE_MULTILINE | wxHSCROLL);
  ui::set_accessible_name(text, kWaiting);
  sizer->Add(text, 1, wxEXPAND | wxALIGN_LEFT | wxALL, 5);
  text->SetValue(kWaiting);
  screen->SetSizer(sizer);
  w->t1 = text;
  w->showpanel(screen);

  // Closing now ends the program without saving: the settings in g were put back and belong to
  // no account.
  w->set_close_handler([this] { closewindow(); });

  // The timer belongs to this screen: it stops before the screen goes.
  w->timer = std::make_unique<wxTimer>(screen);
  screen->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { handle_threads(); });
  w->timer->Start(100);
  text->SetFocus();
}

void AccountScreens::handle_threads() {
  MainWindow* w = &window();
  std::erase_if(g.threads, [](const BackgroundThread& t) { return !t.is_alive(); });
  if (!g.threads.empty()) return;
  if (w->timer) w->timer->Stop();
  discard_screen(w->panel);  // this runs in the screen's own timer event
  w->panel = nullptr;
  // A poll that was under way at log-out may still have added rows after they were cleared;
  // with every worker gone, nothing can add more.
  boxes.clear();
  first_run.reset();
  break_thread = 0;
  setup_login();
}
