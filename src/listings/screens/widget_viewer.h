// The viewer of a widget's text: a modal dialog with the text as the service holds it, read
// only, and "Close.".
#pragma once

#include <wx/dialog.h>

class wxButton;
class wxTextCtrl;

// Shown modally by its caller and destroyed by it afterwards. It is no rendered document: the
// text views' navigation keys and text menu have nothing to work on here.
class datapro2 : public wxDialog {
 public:
  // `title` names the text for the screen reader; the title bar stays empty.
  datapro2(wxWindow* parent, const wxString& title, const wxString& message);

  // "Close." and Escape: the modal loop ends as if cancelled.
  void disallow(wxCommandEvent& evt);

  wxTextCtrl* t1 = nullptr;
  wxButton* close = nullptr;
  wxAcceleratorTable accel_tbl;
};
