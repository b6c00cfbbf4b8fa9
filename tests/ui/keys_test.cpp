/*
 * Drives the key table and the command binding by handing menu events straight to a window, so no
 * real key press or shown frame is needed. Ids are looked up again by screen and command name,
 * which works because the same pair gives the same id. The handlers record what ran, and those
 * records show that a later binding for an id takes the place of the earlier one.
 */
#include "core/ui/keys.h"

#include <gmock/gmock.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "harness/harness.h"

using testing::ElementsAre;

namespace {

// ProcessEvent runs the handlers before it returns, so callers can check the effects on the next
// line.
void send_command(wxWindow* w, int id) {
  wxCommandEvent e(wxEVT_MENU, id);
  e.SetEventObject(w);
  w->GetEventHandler()->ProcessEvent(e);
}

TEST(Keys, IdsAreFixedPerScreenAndCommand) {
  int back = ui::command_id("home", "back");
  EXPECT_EQ(ui::command_id("home", "back"), back);
  EXPECT_NE(ui::command_id("post", "back"), back);
  EXPECT_NE(ui::command_id("home", "help"), back);
}

TEST(Keys, RebuildingAScreenReplacesItsHandlersAndUsesNoNewIds) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Keys");
  std::vector<std::string> ran;
  int first_id = 0;
  // The same screen built three times, as the program does when it comes back to it.
  for (int build = 1; build <= 3; ++build) {
    ui::KeyTable keys("listing");
    // build is captured by value, so each handler names the pass that made it and a leftover one
    // would show as "hide 1" or "hide 2".
    int id = keys.add(wxACCEL_CTRL, 104, "hide",
                      [&ran, build](wxCommandEvent&) { ran.push_back("hide " + std::to_string(build)); });
    keys.add(wxACCEL_NORMAL, WXK_F1, "help", [&ran](wxCommandEvent&) { ran.push_back("help"); });
    keys.add(wxACCEL_NORMAL, WXK_ESCAPE, "back");  // no handler: the key is the window's own
    if (build == 1) first_id = id;
    EXPECT_EQ(id, first_id);
    wxAcceleratorTable table = keys.install(frame);
    EXPECT_TRUE(table.IsOk());
    ASSERT_EQ(keys.entries().size(), 3u);
    EXPECT_EQ(keys.entries()[0].GetFlags(), wxACCEL_CTRL);
    EXPECT_EQ(keys.entries()[0].GetKeyCode(), 104);
  }
  send_command(frame, first_id);
  send_command(frame, ui::command_id("listing", "help"));
  send_command(frame, ui::command_id("listing", "back"));
  EXPECT_THAT(ran, ElementsAre("hide 3", "help"));  // one handler each, the newest
}

TEST(Keys, AHandlerMayRebindItsOwnCommand) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Keys");
  int id = ui::command_id("self", "go");
  int calls = 0;
  // The first event adds 1 and replaces this handler while it is still running; the second reaches
  // the replacement alone and adds 10, which makes 11.
  ui::bind_command(frame, id, [&](wxCommandEvent&) {
    ++calls;
    ui::bind_command(frame, id, [&](wxCommandEvent&) { calls += 10; });
  });
  send_command(frame, id);
  send_command(frame, id);
  EXPECT_EQ(calls, 11);
}

}  // namespace
