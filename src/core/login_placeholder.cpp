/*
 * Puts a one-line screen into the main window and ends the process when that window is closed.
 */
#include "core/login_placeholder.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "core/g.h"
#include "core/mywin.h"
#include "core/process_exit.h"
#include "core/taskbar.h"

void LoginPlaceholder::setup_login() {
  Mywin* w = win();
  auto* screen = new Screen(w);
  screen->help = "This version cannot sign in to Reddit yet. Close the window to end the program.";
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(new wxStaticText(screen, wxID_ANY, "Accounts are not available yet."), 0, wxALL, 5);
  screen->SetSizer(sizer);
  w->panel = screen;
  w->set_close_handler([this] { closewindow(); });
  w->showpanel(screen);
}

void LoginPlaceholder::closewindow() {
  remove_tray_icon();
  // Gives up the single-instance lock now, since a frame's Destroy() may only queue the deletion
  // that would release it.
  win()->instance.reset();
  win()->Destroy();
  end_process(1);
}
