// The tray icon that brings the hidden main window back.
#pragma once

#include <wx/frame.h>
#include <wx/icon.h>
#include <wx/taskbar.h>

class taskbar : public wxTaskBarIcon {
 public:
  explicit taskbar(wxFrame* frame);
  // A left click: the window is shown and centred (neither maximised nor raised).
  void OnTaskBarActivate();

  wxFrame* frame;
  wxIcon tbIcon;
};

// The program's icon, drawn at `size` pixels.
wxIcon program_icon(int size = 32);

// Takes the tray icon (g.taskbaricon) out of the notification area and destroys it.
void remove_tray_icon();
