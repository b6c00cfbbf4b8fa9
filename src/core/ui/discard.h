// Taking a screen away from inside one of its own events.
#pragma once

#include <wx/app.h>
#include <wx/weakref.h>
#include <wx/window.h>

// Hides `screen` now and destroys it once the event being handled is over, so a handler of one
// of its controls may remove it. Null does nothing; a screen gone by then is left alone.
inline void discard_screen(wxWindow* screen) {
  if (!screen) return;
  screen->Hide();
  wxWeakRef<wxWindow> later(screen);
  wxTheApp->CallAfter([later] {
    if (later) later->Destroy();
  });
}
