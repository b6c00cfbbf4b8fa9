/*
 * Shows the changes of a new version and records what the user chose. Both answer buttons go
 * through answer, which stores the choice in `value` and closes the dialog; the newsletter button
 * opens a page and leaves the dialog open.
 */
#include "services/screens/update_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "core/ui/accessible.h"
#include "errors/logic/web_post.h"
#include "platform/config.h"
#include "platform/shell.h"

ATextCtrl::ATextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                     const wxSize& size, long style, const wxValidator& validator,
                     const wxString& name)
    : wxTextCtrl(parent, id, value, pos, size, style, validator, name) {}

// Sets the name that assistive tools read and does not call the base class's SetLabel.
void ATextCtrl::SetLabel(const wxString& label) { ui::set_accessible_name(this, label); }

wxString update_dialog_title(const wxString& running_version, const wxString& new_version) {
  return "A New version is available. You are running version " + running_version +
         " but version " + new_version + " is now available for download.";
}

update_dlg::update_dlg(const wxString& running_version, const wxString& new_version,
                       const wxString& changes)
    : wxDialog(nullptr, wxID_ANY, update_dialog_title(running_version, new_version)) {
  const wxString title = GetTitle();
  // The title doubles as the window's name, so both tell the two versions.
  SetName(title);
  auto* column = new wxBoxSizer(wxVERTICAL);
  const int kFlags = wxEXPAND | wxALL;
  column->Add(new wxStaticText(this, wxID_ANY, "Changes."), 1, kFlags, 5);
  t1 = new ATextCtrl(this, wxID_ANY, changes, wxDefaultPosition, wxSize(900, 800),
                     wxTE_MULTILINE | wxTE_READONLY);
  t1->SetLabel("Changes.");
  t1->SetInsertionPoint(0);
  column->Add(t1, 1, kFlags, 5);
  positive = new wxButton(this, wxID_ANY, "Update now.");
  negative = new wxButton(this, wxID_ANY, "Skip.");
  subscribe = new wxButton(this, wxID_ANY, "Subscribe to the updates and new releases newsletter.");
  for (wxButton* b : {positive, negative, subscribe}) column->Add(b, 1, kFlags, 5);
  // 2 stands for updating and 0 for skipping.
  positive->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { answer(2); });
  negative->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { answer(0); });
  subscribe->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { open_newsletter(); });
  SetSizerAndFit(column);
  t1->SetFocus();
}

// The modal result is 1 for either answer, so the caller has to read `value`. EndModal is valid
// only while the dialog runs modally, hence the test.
void update_dlg::answer(int given) {
  value = given;
  if (IsModal()) EndModal(1);
}

void update_dlg::open_newsletter() {
  const std::string url =
      services::service_url(platform::config().service_root, "/subscribe.php");
  // The address is empty when no service is configured; the button then only moves the focus back
  // to the changes.
  if (!url.empty()) platform::open_url(url);
  t1->SetFocus();
}
