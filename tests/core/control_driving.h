// Driving a dialog's plain controls the way the toolkit reports a user's action on them.
#pragma once

#include <gtest/gtest.h>
#include <wx/button.h>

#include <string>
#include <vector>

#include "core/ui/report_list.h"

namespace harness {

// The text of every row of `list`, in order.
inline std::vector<std::string> list_rows(ui::ReportList* list) {
  std::vector<std::string> out;
  for (long i = 0; i < list->GetItemCount(); ++i) out.push_back(list->GetItemText(i).utf8_string());
  return out;
}

// A click on the child button of `dialog` labelled `label`: the button's event, as a press sends.
inline void click_button(wxWindow* dialog, const wxString& label) {
  for (wxWindow* child : dialog->GetChildren()) {
    auto* button = dynamic_cast<wxButton*>(child);
    if (!button || button->GetLabel() != label) continue;
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->HandleWindowEvent(event);
    return;
  }
  ADD_FAILURE() << "no button " << label;
}

}  // namespace harness
