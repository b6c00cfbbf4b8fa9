#include <wx/wx.h>

// The entry point stays tiny: start-up lives in the core.
class OlvoApp : public wxApp {
 public:
  bool OnInit() override {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Olvo For Reddit");
    frame->Show();
    return true;
  }
};

wxIMPLEMENT_APP(OlvoApp);
