// The program-wide shared state: every setting with its default and the signed-in state.
#pragma once

#include <string>

struct G {
  // Speech, sounds and notifications read these at every call.
  bool msp = false;                 // information boxes are spoken instead of shown
  std::string pack = "default";     // sound pack folder under sounds/packs
  double vidvolume = 1.0;           // volume of every sound played through play()
  bool show_windows_notes = false;  // raise desktop notifications
};

// The one instance, created before anything else runs.
extern G g;
