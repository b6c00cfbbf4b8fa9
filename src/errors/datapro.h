// The dialog that asks once per account whether failures may be reported to the developer.
#pragma once

#include <wx/dialog.h>

class wxButton;
class wxTextCtrl;

// Shown modally by the log-in and destroyed by it afterwards. The first button allows reports
// (g.log_ok true); the second, Escape and closing the window do not (g.log_ok false).
class datapro : public wxDialog {
 public:
  // `title` names the text field for the screen reader; the title bar stays empty.
  datapro(wxWindow* parent, const wxString& title, const wxString& message);

  void allow(wxCommandEvent& evt);
  void disallow(wxCommandEvent& evt);

  wxTextCtrl* t1 = nullptr;
  wxButton* allow_button = nullptr;
  wxButton* disallow_button = nullptr;
  wxAcceleratorTable accel_tbl;

 private:
  void on_close(wxCloseEvent& evt);
};

inline constexpr const char* kConsentTitle = "Quick piece of admin.";
extern const char* const kConsentMessage;
