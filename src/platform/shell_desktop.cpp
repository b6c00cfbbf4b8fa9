// The real shell back end: xdg-open, posix_spawn and the toolkit's clipboard.
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "platform/shell.h"

namespace platform {

bool spawn_detached(const std::vector<std::string>& argv);  // shell.cpp

namespace {
class DesktopShell : public Shell {
 public:
  bool open_checked_url(const std::string& url) override {
    return spawn_detached({"xdg-open", url});
  }
  bool spawn(const std::vector<std::string>& argv) override { return spawn_detached(argv); }
  void set_clipboard(const std::string& text) override {
    if (!wxTheClipboard->Open()) return;
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
    wxTheClipboard->Flush();  // the text stays after the program ends
    wxTheClipboard->Close();
  }
};
}  // namespace

std::shared_ptr<Shell> make_desktop_shell() { return std::make_shared<DesktopShell>(); }

}  // namespace platform
