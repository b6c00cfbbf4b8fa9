// The kit every screen builds with: one row of named controls in tab order, and a key table that
// already hides the window and speaks the help.
#include <gmock/gmock.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/screen.h"
#include "core/ui/accessible.h"
#include "core/ui/report_list.h"
#include "harness/harness.h"

using testing::ElementsAre;
using testing::UnorderedElementsAre;

namespace {

// What a screen's keys reach of the main window.
struct KitWindow : wxFrame {
  KitWindow() : wxFrame(nullptr, wxID_ANY, "Screen kit") {}
  void makemin() { calls.push_back("makemin"); }
  void speakhelp() { calls.push_back("speakhelp"); }
  std::vector<std::string> calls;
};

// A screen of every kind of control the kit makes, in the order a screen would add them.
struct KitScreen : Screen {
  explicit KitScreen(wxWindow* parent, bool with_body = false) : Screen(parent) {
    wxSizer* r{};
    if (with_body) {
      // As a scrolling screen does: the row is the body's.
      holder_ = body = new wxPanel(this);
      body->SetSizer(r = new wxBoxSizer(wxHORIZONTAL));
    } else {
      r = labelled_row("Things.");
    }
    list = add_list(r, "Things.", [this](long i) { entered.push_back(i); });
    go = add_button(r, "Go.", [this] { ++pressed; });
    field = add_text(r, "Write here.", wxTE_MULTILINE, kTextSize, "first words");
    narrow = add_button(r, "Narrow.", {}, 0);
  }
  wxPanel* body{};
  ui::ReportList* list{};
  wxButton* go{};
  wxTextCtrl* field{};
  wxButton* narrow{};
  std::vector<long> entered;
  int pressed = 0;
};

void run_kit_command(wxWindow* w, int id) {
  wxCommandEvent e(wxEVT_MENU, id);
  e.SetEventObject(w);
  w->GetEventHandler()->ProcessEvent(e);
}

std::string kit_key(const wxAcceleratorEntry& entry) {
  return std::to_string(entry.GetFlags()) + "+" + std::to_string(entry.GetKeyCode());
}

TEST(ScreenKit, KeysHideTheWindowAndSpeakTheHelpBesideTheScreensOwn) {
  auto* window = new KitWindow;
  int escapes = 0;
  ui::KeyTable keys = Screen::keys(*window, "kit test");
  keys.add(wxACCEL_NORMAL, WXK_ESCAPE, "back", [&escapes](wxCommandEvent&) { ++escapes; });
  std::vector<std::string> bound;
  for (const wxAcceleratorEntry& entry : keys.entries()) bound.push_back(kit_key(entry));
  EXPECT_THAT(bound, UnorderedElementsAre(kit_key({wxACCEL_CTRL, 'h', 0}),
                                          kit_key({wxACCEL_NORMAL, WXK_F1, 0}),
                                          kit_key({wxACCEL_NORMAL, WXK_ESCAPE, 0})));
  EXPECT_TRUE(keys.install(window).IsOk());
  run_kit_command(window, ui::command_id("kit test", "hide"));
  run_kit_command(window, ui::command_id("kit test", "help"));
  run_kit_command(window, ui::command_id("kit test", "back"));
  EXPECT_THAT(window->calls, ElementsAre("makemin", "speakhelp"));
  EXPECT_EQ(escapes, 1);
  window->Destroy();
}

TEST(ScreenKit, ControlsStandInOneWhiteRowNamedAndInTabOrder) {
  auto* window = new KitWindow;
  auto* screen = new KitScreen(window);
  EXPECT_EQ(screen->GetBackgroundColour(), *wxWHITE);
  // One row along the top of the screen: the label, then each control as it was added.
  ASSERT_EQ(screen->GetSizer()->GetItemCount(), 1u);
  wxSizer* row = screen->GetSizer()->GetItem(size_t{0})->GetSizer();
  ASSERT_NE(row, nullptr);
  std::vector<wxWindow*> in_row;
  for (wxSizerItem* item : row->GetChildren()) {
    in_row.push_back(item->GetWindow());
    EXPECT_EQ(item->GetFlag(), Screen::kRowFlags);
    EXPECT_EQ(item->GetBorder(), 5);
  }
  ASSERT_EQ(in_row.size(), 5u);
  EXPECT_EQ(static_cast<wxStaticText*>(in_row[0])->GetLabel(), "Things.");
  EXPECT_THAT(std::vector<wxWindow*>(in_row.begin() + 1, in_row.end()),
              ElementsAre(screen->list, screen->go, screen->field, screen->narrow));
  // Tab follows the order of the screen's children.
  std::vector<wxWindow*> children(screen->GetChildren().begin(), screen->GetChildren().end());
  EXPECT_EQ(children, in_row);
  // Labels take their own width, so do controls asked to; the others share what is left.
  std::vector<int> proportions;
  for (wxSizerItem* item : row->GetChildren()) proportions.push_back(item->GetProportion());
  EXPECT_THAT(proportions, ElementsAre(0, 1, 1, 1, 0));

  EXPECT_EQ(ui::accessible_name(screen->list), "Things.");
  EXPECT_EQ(screen->list->GetColumnTitle(), "Things.");
  EXPECT_EQ(ui::accessible_name(screen->field), "Write here.");
  EXPECT_EQ(screen->field->GetValue(), "first words");
  EXPECT_TRUE(screen->field->IsMultiLine());
  EXPECT_EQ(screen->field->GetSize(), Screen::kTextSize);
  EXPECT_EQ(screen->go->GetLabel(), "Go.");
  window->Destroy();
}

TEST(ScreenKit, EnterOnAListRowAndAPressedButtonRunTheirHandlers) {
  auto* window = new KitWindow;
  auto* screen = new KitScreen(window);
  screen->list->Append("first");
  screen->list->Append("second");
  wxListEvent enter(wxEVT_LIST_ITEM_ACTIVATED, screen->list->GetId());
  enter.SetIndex(1);
  enter.SetEventObject(screen->list);
  screen->list->GetEventHandler()->ProcessEvent(enter);
  EXPECT_THAT(screen->entered, ElementsAre(1));

  wxCommandEvent press(wxEVT_BUTTON, screen->go->GetId());
  press.SetEventObject(screen->go);
  screen->go->GetEventHandler()->ProcessEvent(press);
  // A button made without a handler does nothing of the screen's.
  wxCommandEvent narrow(wxEVT_BUTTON, screen->narrow->GetId());
  narrow.SetEventObject(screen->narrow);
  screen->narrow->GetEventHandler()->ProcessEvent(narrow);
  EXPECT_EQ(screen->pressed, 1);
  window->Destroy();
}

TEST(ScreenKit, AScreenWithABodyGetsItsControlsThere) {
  auto* window = new KitWindow;
  auto* screen = new KitScreen(window, true);
  for (wxWindow* control :
       {static_cast<wxWindow*>(screen->list), static_cast<wxWindow*>(screen->go),
        static_cast<wxWindow*>(screen->field)})
    EXPECT_EQ(control->GetParent(), screen->body);
  window->Destroy();
}

}  // namespace
