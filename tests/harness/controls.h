// Reading and driving a screen's or dialog's plain controls the way the toolkit reports a
// user's action on them.
#pragma once

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/listctrl.h>

#include <string>
#include <vector>

#include "core/ui/report_list.h"

namespace harness {

// The text of every row of `list`, in order; none when there is no list.
inline std::vector<std::string> list_rows(const ui::ReportList* list) {
  std::vector<std::string> out;
  for (long i = 0; list && i < list->GetItemCount(); ++i)
    out.push_back(list->GetItemText(i).utf8_string());
  return out;
}

// What `list` sends when the user moves to row `row` (wxEVT_LIST_ITEM_SELECTED) or presses
// Enter on it (wxEVT_LIST_ITEM_ACTIVATED): the row made current, then the event.
inline void on_row(ui::ReportList* list, wxEventType type, long row) {
  list->SetCurrent(row);
  wxListEvent event(type, list->GetId());
  event.SetEventObject(list);
  event.m_itemIndex = row;
  list->HandleWindowEvent(event);
}

// Enter on row `row` of `list`.
inline void activate_row(ui::ReportList* list, long row) {
  on_row(list, wxEVT_LIST_ITEM_ACTIVATED, row);
}

// The move to the row of `list` whose text is `text`, as the arrow keys make it.
inline void choose_row(ui::ReportList* list, const wxString& text) {
  const long row = list->FindItem(0, text);
  ASSERT_GE(row, 0) << text;
  on_row(list, wxEVT_LIST_ITEM_SELECTED, row);
}

// A press of `button` as a click or the space bar makes it: the toolkit hands the event to the
// button's handlers, and what one of them throws to the application.
inline void click(wxButton* button) {
  if (!button) {
    ADD_FAILURE() << "no button to click";
    return;
  }
  wxCommandEvent event(wxEVT_BUTTON, button->GetId());
  event.SetEventObject(button);
  button->HandleWindowEvent(event);
}

// The child button of `parent` labelled `label`; null, and a failure, when there is none.
inline wxButton* button_labelled(wxWindow* parent, const wxString& label) {
  for (wxWindow* child : parent->GetChildren()) {
    auto* button = dynamic_cast<wxButton*>(child);
    if (button && button->GetLabel() == label) return button;
  }
  ADD_FAILURE() << "no button " << label;
  return nullptr;
}

// A click on the child button of `parent` labelled `label`.
inline void click_button(wxWindow* parent, const wxString& label) {
  if (wxButton* button = button_labelled(parent, label)) click(button);
}

// The labels of the child buttons of `parent`, in their order; none when there is no parent.
inline std::vector<std::string> button_labels(wxWindow* parent) {
  std::vector<std::string> labels;
  if (!parent) return labels;
  for (wxWindow* child : parent->GetChildren())
    if (auto* button = dynamic_cast<wxButton*>(child))
      labels.push_back(button->GetLabel().utf8_string());
  return labels;
}

}  // namespace harness
