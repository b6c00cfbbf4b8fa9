#include <wx/app.h>

#include "core/startup.h"

// The entry point stays tiny: start-up lives in the core.
class OlvoApp : public wxApp {
 public:
  bool OnInit() override {
    prepare_program();
    return start_program();
  }
};

wxIMPLEMENT_APP(OlvoApp);
