// The home screen: the "Home." list of commands and the "Stream." list beside it.
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/mywin.h"
#include "core/g.h"
#include "core/ui/keys.h"

namespace {
constexpr const char* kHomeHelp =
    "This is the home screen. Use your up and down arrow keys to navigate through the home "
    "list. Press tab or shift tab to move between the home list and the stream. For more "
    "information on the stream, consult the readme file.";
}  // namespace

void Mywin::setup_main() {
  set_close_handler([this] { endit(); });

  auto* screen = new Screen(this);
  homepanel = screen;
  screen->help = kHomeHelp;
  screen->SetBackgroundColour("white");

  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  const int flags = wxEXPAND | wxALIGN_LEFT | wxALL;

  row->Add(new wxStaticText(screen, wxID_ANY, "Home."), 0, flags, 0);
  homelist = new ui::ReportList(screen, wxID_ANY, "Home.", "Home.");
  row->Add(homelist, 1, flags, 0);
  for (const auto& entry : g.homelist) homelist->Append(wxString::FromUTF8(entry));
  if (homelist->GetItemCount() > 0) homelist->SetCurrent(0);
  homelist->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) { run_reddit(e.GetText()); });

  row->Add(new wxStaticText(screen, wxID_ANY, "Stream."), 0, flags, 0);
  stream = new ui::ReportList(screen, wxID_ANY, "Stream.", "Stream.");
  row->Add(stream, 1, flags, 0);
  stream->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { find_subf(); });
  stream->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) { doomscroll(e); });
  stream->Bind(wxEVT_LIST_KEY_DOWN, [this](wxListEvent& e) { commentviews(e); });

  column->Add(row, 0, 0, 0);
  screen->SetSizer(column);

  ui::KeyTable keys("home");
  static constexpr const char* kAltCommands[] = {"alt1", "alt2", "alt3", "alt4", "alt5",
                                                 "alt6", "alt7", "alt8", "alt9", "alt0"};
  for (std::size_t n = 1; n <= 10; ++n) {
    const int key = n == 10 ? '0' : static_cast<int>('0' + n);
    keys.add(wxACCEL_ALT, key, kAltCommands[n - 1],
             [this, n](wxCommandEvent&) { run_home_entry(n); });
  }
  keys.add(wxACCEL_CTRL, 104, "hide", [this](wxCommandEvent&) { makemin(); });
  keys.add(wxACCEL_NORMAL, WXK_F1, "help", [this](wxCommandEvent&) { speakhelp(); });
  screen->accel_tbl = keys.install(this);

  showpanel(screen);
  homelist->SetFocus();
  timer = std::make_unique<wxTimer>(this);
}

void Mywin::run_home_entry(std::size_t n) {
  // The layout may have fewer entries than the key's number: then the key does nothing.
  if (n == 0 || n > g.homelist.size()) return;
  run_reddit(wxString::FromUTF8(g.homelist[n - 1]));
}
