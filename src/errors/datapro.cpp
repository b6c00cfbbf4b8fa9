/*
 * Shows a message with two buttons and records the answer in g.log_ok, which the error log reads
 * before it sends anything. The buttons, Escape and the window's close event each write the flag
 * first and then end the dialog. Closing overwrites an earlier yes with no.
 */
#include "errors/datapro.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "core/g.h"
#include "core/ui/accessible.h"

const char* const kConsentMessage =
    "Olvo For Reddit is programmed with the ability to catch the reason why a post or comment "
    "did not go through. this information is then sent to the Zorvane server where it is logged "
    "so that the program can be improved. However this data may contain some information about "
    "you. It will not include your password or any information that could be used to access your "
    "account, but could include the content of what you wrote for that post or comment. As such, "
    "Olvo is asking for your permission to collect this information. You can change this later "
    "in settings if you change your mind.";

datapro::datapro(wxWindow* parent, const wxString& title, const wxString& message)
    : wxDialog(parent, wxID_ANY, wxEmptyString) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  t1 = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                      wxTE_READONLY | wxHSCROLL);
  ui::set_accessible_name(t1, title);
  t1->SetValue(message);
  sizer->Add(t1, 0, wxEXPAND | wxALL, 5);

  allow_button =
      new wxButton(this, wxID_ANY,
                   "Allow Olvo For Reddit to report errors to our server for program improvement.");
  allow_button->Bind(wxEVT_BUTTON, &datapro::allow, this);
  sizer->Add(allow_button, 0, wxALL, 5);

  disallow_button = new wxButton(
      this, wxID_ANY,
      "Do not allow Olvo For Reddit to report errors to our server for program improvement.");
  disallow_button->Bind(wxEVT_BUTTON, &datapro::disallow, this);
  sizer->Add(disallow_button, 0, wxALL, 5);

  SetSizerAndFit(sizer);
  // Focus starts in the text, so a keyboard or screen reader user meets the message before the
  // buttons.
  t1->SetFocus();

  // Neither button has the id wxID_CANCEL, so Escape has no cancel button to press. The
  // accelerator sends a menu event with its own id instead, bound to the same handler as the
  // second button.
  const int escape_id = wxWindow::NewControlId();
  Bind(wxEVT_MENU, &datapro::disallow, this, escape_id);
  wxAcceleratorEntry entries[1];
  entries[0].Set(wxACCEL_NORMAL, WXK_ESCAPE, escape_id);
  accel_tbl = wxAcceleratorTable(1, entries);
  SetAcceleratorTable(accel_tbl);

  Bind(wxEVT_CLOSE_WINDOW, &datapro::on_close, this);
}

void datapro::allow(wxCommandEvent&) {
  g.log_ok = true;
  // EndModal is valid only while ShowModal runs; a dialog shown modelessly is hidden instead.
  if (IsModal())
    EndModal(wxID_OK);
  else
    Hide();
}

void datapro::disallow(wxCommandEvent&) {
  g.log_ok = false;
  if (IsModal())
    EndModal(wxID_CANCEL);
  else
    Hide();
}

// The event is not skipped, so wxDialog's own close handling does not run, and destroying the
// window stays with whoever created it.
void datapro::on_close(wxCloseEvent&) {
  // No choice made is no consent: nothing is reported until the user allows it.
  g.log_ok = false;
  if (IsModal())
    EndModal(wxID_CANCEL);
  else
    Hide();
}
