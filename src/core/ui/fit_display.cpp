#include "core/ui/fit_display.h"

#include <wx/dataview.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <vector>

namespace ui {
namespace {

// What a window manager's frame and title bar may take around a window's contents.
constexpr int kFrameWidth = 20;
constexpr int kFrameHeight = 60;
// A list or a field never gets smaller than this: a few rows, a few words.
constexpr int kLeastWidth = 160;
constexpr int kLeastHeight = 100;
// How much of its size a control keeps at each step while the whole does not fit.
constexpr int kShrinkPercent = 85;
constexpr int kMostSteps = 20;

wxRect work_area(const wxWindow* window) {
  const int index = wxDisplay::GetFromWindow(window);
  return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
}

// Lists, trees, text fields and scrolled views: controls that show more by scrolling, and so can
// give up size without hiding anything.
bool is_flexible(wxWindow* window) {
  if (dynamic_cast<wxDataViewCtrl*>(window) || dynamic_cast<wxListBox*>(window) ||
      dynamic_cast<wxTextCtrl*>(window))
    return true;
  // A scrolled view of its own (a page of HTML), not a pane that holds other controls.
  return !window->GetSizer() &&
         (dynamic_cast<wxScrolledWindow*>(window) || dynamic_cast<wxScrolledCanvas*>(window));
}

void flexible_under(wxWindow* window, std::vector<wxWindow*>& out) {
  for (wxWindow* child : window->GetChildren()) {
    if (child->IsTopLevel() || !child->IsShown()) continue;
    if (is_flexible(child)) {
      out.push_back(child);
    } else {
      flexible_under(child, out);
    }
  }
}

wxSize least_size(wxWindow* window) {
  auto* text = dynamic_cast<wxTextCtrl*>(window);
  // A one-line field keeps its line's own height.
  if (text && !text->IsMultiLine()) return {kLeastWidth, text->GetBestSize().y};
  return {kLeastWidth, kLeastHeight};
}

// Moves the items of the horizontal `row` into rows no wider than `width`, in their order, and
// turns `row` into the column that holds them. A label stays with the control it names.
void wrap(wxBoxSizer* row, int width) {
  wxSizerItemList& list = row->GetChildren();
  std::vector<wxSizerItem*> items;
  for (auto* node = list.GetFirst(); node; node = node->GetNext()) items.push_back(node->GetData());
  list.Clear();
  row->SetOrientation(wxVERTICAL);
  wxBoxSizer* line = nullptr;
  int used = 0;
  for (size_t i = 0; i < items.size();) {
    // A label and the control after it go on one row.
    size_t end = i + 1;
    if (items[i]->IsWindow() && dynamic_cast<wxStaticText*>(items[i]->GetWindow()) &&
        end < items.size())
      ++end;
    int needed = 0;
    for (size_t k = i; k < end; ++k) needed += items[k]->GetMinSizeWithBorder().x;
    if (!line || (used > 0 && used + needed > width)) {
      line = new wxBoxSizer(wxHORIZONTAL);
      row->Add(line, 0, wxEXPAND);
      used = 0;
    }
    for (size_t k = i; k < end; ++k) {
      if (wxWindow* w = items[k]->GetWindow()) w->SetContainingSizer(nullptr);
      line->Add(items[k]);
    }
    used += needed;
    i = end;
  }
}

// Wraps every horizontal row under `sizer` (inner rows first) that is wider than `width`.
void wrap_rows(wxSizer* sizer, int width) {
  if (!sizer) return;
  for (wxSizerItem* item : sizer->GetChildren()) {
    const int inner = width - item->GetMinSizeWithBorder().x + item->GetMinSize().x;
    if (item->IsSizer()) wrap_rows(item->GetSizer(), inner);
    if (item->IsWindow() && !item->GetWindow()->IsTopLevel())
      wrap_rows(item->GetWindow()->GetSizer(), inner);
  }
  auto* row = dynamic_cast<wxBoxSizer*>(sizer);
  if (!row || dynamic_cast<wxStaticBoxSizer*>(sizer) || row->GetOrientation() != wxHORIZONTAL)
    return;
  if (row->CalcMin().x > width && row->GetItemCount() > 1) wrap(row, width);
}

wxSize needed(wxWindow* window) {
  window->InvalidateBestSize();
  return window->GetSizer()->GetMinSize();
}

class FitDialogs : public wxModalDialogHook {
 protected:
  int Enter(wxDialog* dialog) override {
    if (dialog->GetSizer()) {
      fit_to(dialog, display_room(dialog));
      dialog->SetMinSize(wxDefaultSize);
      dialog->GetSizer()->SetSizeHints(dialog);
    }
    keep_on_display(dialog);
    return wxID_NONE;
  }
  void Exit(wxDialog*) override {}
};

}  // namespace

wxSize display_room(const wxWindow* window) {
  const wxRect area = work_area(window);
  return {area.width - kFrameWidth, area.height - kFrameHeight};
}

bool fit_to(wxWindow* window, const wxSize& room) {
  if (!window->GetSizer()) return true;
  if (needed(window).x > room.x) wrap_rows(window->GetSizer(), room.x);
  std::vector<wxWindow*> flexible;
  flexible_under(window, flexible);
  for (int step = 0; step < kMostSteps; ++step) {
    const wxSize need = needed(window);
    if (need.x <= room.x && need.y <= room.y) return true;
    bool shrunk = false;
    for (wxWindow* control : flexible) {
      const wxSize was = control->GetEffectiveMinSize();
      const wxSize least = least_size(control);
      wxSize now = was;
      if (need.x > room.x) now.x = std::max(least.x, was.x * kShrinkPercent / 100);
      if (need.y > room.y) now.y = std::max(least.y, was.y * kShrinkPercent / 100);
      if (now.x > was.x) now.x = was.x;
      if (now.y > was.y) now.y = was.y;
      if (now == was) continue;
      control->SetMinSize(now);
      shrunk = true;
    }
    if (!shrunk) return false;
  }
  const wxSize need = needed(window);
  return need.x <= room.x && need.y <= room.y;
}

void keep_on_display(wxTopLevelWindow* window) {
  const wxRect area = work_area(window);
  wxRect rect = window->GetRect();
  const wxSize limit(std::min(rect.width, area.width), std::min(rect.height, area.height));
  if (limit != rect.GetSize()) {
    window->SetSize(limit);
    rect.SetSize(limit);
  }
  wxPoint at = rect.GetPosition();
  at.x = std::clamp(at.x, area.x, area.GetRight() - rect.width + 1);
  at.y = std::clamp(at.y, area.y, area.GetBottom() - rect.height + 1);
  if (at != rect.GetPosition()) window->Move(at);
}

void fit_dialogs_to_display() {
  static FitDialogs hook;
  static bool registered = false;
  if (registered) return;  // a program started again in one process (tests) keeps the one hook
  hook.Register();
  registered = true;
}

}  // namespace ui
