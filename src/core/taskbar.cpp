#include "core/taskbar.h"

#include <wx/dcmemory.h>

#include "core/g.h"

wxIcon program_icon(int size) {
  wxBitmap bitmap(size, size, 32);
  bitmap.UseAlpha();
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxTRANSPARENT_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(wxColour(204, 62, 0), std::max(1, size / 16)));
    dc.SetBrush(wxBrush(wxColour(255, 69, 0)));
    dc.DrawEllipse(1, 1, size - 2, size - 2);
    dc.SetPen(wxPen(*wxWHITE, std::max(2, size / 8)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    const int inset = size / 4;
    dc.DrawEllipse(inset, inset, size - 2 * inset, size - 2 * inset);
  }
  wxIcon icon;
  icon.CopyFromBitmap(bitmap);
  return icon;
}

taskbar::taskbar(wxFrame* frame) : frame(frame), tbIcon(program_icon()) {
  // Without a notification area (a bare X server) the icon is simply not seen.
  SetIcon(tbIcon, "Olvo For Reddit.");
  Bind(wxEVT_TASKBAR_LEFT_DOWN, [this](wxTaskBarIconEvent&) { OnTaskBarActivate(); });
}

void taskbar::OnTaskBarActivate() {
  frame->Show();
  frame->Fit();
  frame->Layout();
  frame->Update();
  frame->Centre();
}

void remove_tray_icon() {
  if (!g.taskbaricon) return;
  g.taskbaricon->RemoveIcon();
  g.taskbaricon->Destroy();
  g.taskbaricon = nullptr;
}
