#include <wx/app.h>

#include "app/startup.h"
#include "errors/crash_reporter.h"

// Before main, once the libraries are loaded: the start of the start-up's trace.
[[maybe_unused]] static const bool libraries_loaded = (startup_step("libraries"), true);

// The entry point stays tiny: start-up lives beside it.
class OlvoApp : public wxApp {
 public:
  bool OnInit() override {
    prepare_program();
    close_on_end_signals();
    try {
      return start_program();
    } catch (...) {
      // Offered as a crash report; then the program ends.
      crash_unhandled();
      return false;
    }
  }
  // An exception that escapes an event handler is offered as a report; the program goes on.
  bool OnExceptionInMainLoop() override { return crash_in_main_loop(); }
  void OnUnhandledException() override { crash_unhandled(); }
};

wxIMPLEMENT_APP(OlvoApp);
