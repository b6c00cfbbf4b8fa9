/*
 * Shows a message as text in a modal dialog that the "Close." button and Escape both end through
 * disallow.
 */
#include "listings/screens/widget_viewer.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "core/ui/accessible.h"
#include "core/ui/keys.h"
#include "core/ui/text_view.h"
#include "core/ui/utf8.h"

datapro2::datapro2(wxWindow* parent, const wxString& title, const wxString& message)
    : wxDialog(parent, wxID_ANY, wxEmptyString) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  // Written unchanged: a text area's markdown reads with its markup as typed.
  auto* view = new ui::TextView(this, wxID_ANY, title, ui::utf8(message));
  view->SetMinSize(wxSize(900, 900));
  t1 = view;
  column->Add(t1, 1, wxEXPAND | wxALL, 5);
  close = new wxButton(this, wxID_ANY, "Close.");
  close->Bind(wxEVT_BUTTON, &datapro2::disallow, this);
  column->Add(close, 0, wxALL, 5);
  SetSizerAndFit(column);
  // The accelerator turns Escape into a menu event with this id, so the binding and the table
  // entry must use the same one.
  const int escape = ui::command_id("widget information", "close");
  Bind(wxEVT_MENU, &datapro2::disallow, this, escape);
  wxAcceleratorEntry entries[] = {{wxACCEL_NORMAL, WXK_ESCAPE, escape}};
  accel_tbl = wxAcceleratorTable(1, entries);
  SetAcceleratorTable(accel_tbl);
  view->SetDocumentCaret(0);
  t1->SetFocus();
}

// Needs a running ShowModal, and its caller gets wxID_CANCEL however the user closed it here.
void datapro2::disallow(wxCommandEvent&) { EndModal(wxID_CANCEL); }
