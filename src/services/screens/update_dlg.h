// The new-version dialog: both versions in its title, the changes, and the three answers.
#pragma once

#include <wx/dialog.h>
#include <wx/textctrl.h>

class wxButton;

// A text control whose label is its accessible name, not its text.
class ATextCtrl : public wxTextCtrl {
 public:
  ATextCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& value = wxEmptyString,
            const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
            long style = 0, const wxValidator& validator = wxDefaultValidator,
            const wxString& name = "TextCtrl");
  void SetLabel(const wxString& label) override;
};

class update_dlg : public wxDialog {
 public:
  update_dlg(const wxString& running_version, const wxString& new_version,
             const wxString& changes);

  ATextCtrl* t1 = nullptr;
  wxButton* positive = nullptr;
  wxButton* negative = nullptr;
  wxButton* subscribe = nullptr;
  int value = -1;  // 2: "Update now.", 0: "Skip."; unset when closed otherwise

 private:
  void answer(int given);
  void open_newsletter();
};

wxString update_dialog_title(const wxString& running_version, const wxString& new_version);
