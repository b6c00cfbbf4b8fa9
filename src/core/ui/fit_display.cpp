#include "core/ui/fit_display.h"

#include <gtk/gtk.h>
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
#include <optional>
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

// The work area of the display a window opens on: its parent's, for a window over another one
// (a dialog not yet shown has no place of its own).
wxRect work_area(const wxWindow* window) {
  const wxWindow* over = window->GetParent() ? window->GetParent() : window;
  const int index = wxDisplay::GetFromWindow(over);
  return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
}

// A shown top-level window as the X server has it: the window manager's frame (title bar and
// borders) around the window's own area, which the toolkit does not always know of, and where
// the frame is.
struct Frame {
  wxPoint at;
  int left = 0, top = 0, right = 0, bottom = 0;  // what the frame adds on each side
};

std::optional<Frame> frame_of(wxTopLevelWindow* window) {
  GdkWindow* gdk = gtk_widget_get_window(static_cast<GtkWidget*>(window->GetHandle()));
  if (!gdk || !gdk_window_is_visible(gdk)) return std::nullopt;
  GdkRectangle outer;
  gdk_window_get_frame_extents(gdk, &outer);
  int x = 0, y = 0;
  gdk_window_get_origin(gdk, &x, &y);
  Frame frame;
  frame.at = {outer.x, outer.y};
  frame.left = x - outer.x;
  frame.top = y - outer.y;
  frame.right = outer.x + outer.width - x - gdk_window_get_width(gdk);
  frame.bottom = outer.y + outer.height - y - gdk_window_get_height(gdk);
  return frame;
}

// Called when the X server has given a top-level window a new size or its first place: a
// window manager grants a size later than it was asked for, and places a window as it shows
// it. A move alone (the user's) is left alone.
gboolean on_configure(GtkWidget*, GdkEventConfigure* event, gpointer data) {
  auto* window = static_cast<wxTopLevelWindow*>(data);
  auto* seen = static_cast<wxSize*>(g_object_get_data(G_OBJECT(window->GetHandle()), "olvo-size"));
  if (seen && *seen != wxSize(event->width, event->height)) {
    *seen = wxSize(event->width, event->height);
    window->CallAfter([window] { keep_on_display(window); });
  }
  return FALSE;
}

// Has every later change of size or first placement of `window` kept on its display too.
void follow_configures(wxTopLevelWindow* window) {
  auto* widget = static_cast<GtkWidget*>(window->GetHandle());
  if (!widget || g_object_get_data(G_OBJECT(widget), "olvo-size")) return;
  g_object_set_data_full(G_OBJECT(widget), "olvo-size", new wxSize(),
                         [](gpointer size) { delete static_cast<wxSize*>(size); });
  g_signal_connect_after(widget, "configure-event", G_CALLBACK(on_configure), window);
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
  // A native message box makes its window only as it is shown, and GTK places that itself.
  if (!window->GetHandle()) return;
  follow_configures(window);
  const wxRect area = work_area(window);
  const std::optional<Frame> frame = frame_of(window);
  const Frame sides = frame.value_or(Frame{});
  // The size the window is to have, which the X server may not have yet.
  const wxSize client = window->GetClientSize();
  const wxSize most(area.width - sides.left - sides.right, area.height - sides.top - sides.bottom);
  const wxSize limit(std::min(client.x, most.x), std::min(client.y, most.y));
  if (limit != client) window->SetClientSize(limit);
  // A window not shown yet has no place: the toolkit or the window manager gives it one as it
  // shows it, and the first configure brings it back here.
  if (!frame) return;
  const wxSize outer(limit.x + sides.left + sides.right, limit.y + sides.top + sides.bottom);
  wxPoint at = frame->at;
  at.x = std::clamp(at.x, area.x, area.GetRight() - outer.x + 1);
  at.y = std::clamp(at.y, area.y, area.GetBottom() - outer.y + 1);
  if (at == frame->at) return;
  window->Move(at);
  // The toolkit skips a move to where it believes the window already is, which is not always
  // where the X server has it.
  gtk_window_move(GTK_WINDOW(window->GetHandle()), at.x, at.y);
}

void fit_dialogs_to_display() {
  static FitDialogs hook;
  static bool registered = false;
  if (registered) return;  // a program started again in one process (tests) keeps the one hook
  hook.Register();
  registered = true;
}

}  // namespace ui
