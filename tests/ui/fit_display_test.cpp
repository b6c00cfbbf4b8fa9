// Screens that fit the display: rows too wide go on in further rows in their order, lists and
// fields give up size until everything shows, a list is as wide as it is given, and screens
// and dialogs lie whole inside the display.
#include <gmock/gmock.h>
#include <gtk/gtk.h>
#include <unistd.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/ui/fit_display.h"
#include "core/ui/report_list.h"
#include "harness/display.h"
#include "harness/harness.h"

namespace {

const wxSize kRoom(1000, 700);

class FitDisplay : public testing::Test {
 protected:
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "Fit");
    panel = new wxPanel(frame);
  }
  void TearDown() override { frame->Destroy(); }

  // Fits the panel, sizes it as the screens are shown, and returns the controls that stick out.
  std::vector<std::string> outside_after_fit(bool expect_fit = true) {
    EXPECT_EQ(ui::fit_to(panel, kRoom), expect_fit);
    panel->Fit();
    panel->Layout();
    frame->Fit();
    std::vector<std::string> out;
    const wxRect room(wxPoint(0, 0), kRoom);
    for (wxWindow* child : panel->GetChildren())
      if (!room.Contains(child->GetRect()))
        out.push_back(child->GetLabel().utf8_string() + " " +
                      std::to_string(child->GetRect().GetRight()) + "," +
                      std::to_string(child->GetRect().GetBottom()));
    return out;
  }

  wxFrame* frame = nullptr;
  wxPanel* panel = nullptr;
};

TEST_F(FitDisplay, ARowTooWideGoesOnInRowsInItsOrderWithLabelsBesideTheirLists) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  std::vector<wxWindow*> made;
  for (int i = 0; i < 6; ++i) {
    const wxString n = wxString::Format("%d", i);
    made.push_back(new wxStaticText(panel, wxID_ANY, "Label " + n));
    made.push_back(new ui::ReportList(panel, wxID_ANY, "List " + n, "List " + n));
    made.push_back(new wxCheckBox(panel, wxID_ANY,
                                  "A check box whose label runs on for a while " + n));
  }
  for (wxWindow* w : made) row->Add(w, w->IsKindOf(wxCLASSINFO(wxStaticText)) ? 0 : 1,
                                    wxEXPAND | wxALL, 5);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(row, 0, 0, 0);
  panel->SetSizer(column);
  ASSERT_GT(column->CalcMin().x, kRoom.x);

  EXPECT_THAT(outside_after_fit(), testing::IsEmpty());
  // Read left to right, top to bottom, the controls come in the order they were made.
  for (size_t i = 1; i < made.size(); ++i) {
    const wxRect before = made[i - 1]->GetRect(), now = made[i]->GetRect();
    EXPECT_TRUE(now.y > before.y || (now.y == before.y && now.x > before.x)) << i;
  }
  EXPECT_GT(made.back()->GetRect().y, made.front()->GetRect().y) << "more than one row";
  for (size_t i = 0; i < made.size(); i += 3)
    EXPECT_EQ(made[i]->GetRect().y, made[i + 1]->GetRect().y)
        << "label " << i / 3 << " stays beside its list";
}

TEST_F(FitDisplay, AColumnTooTallShrinksItsListsAndFieldsAndKeepsTheRest) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* field = new wxTextCtrl(panel, wxID_ANY, "", wxDefaultPosition, wxSize(700, 700),
                               wxTE_MULTILINE);
  auto* line = new wxTextCtrl(panel, wxID_ANY, "one line");
  column->Add(line, 0, wxEXPAND | wxALL, 5);
  column->Add(field, 1, wxEXPAND | wxALL, 5);
  for (int i = 0; i < 3; ++i)
    column->Add(new ui::ReportList(panel, wxID_ANY, "List", "List"), 1, wxEXPAND | wxALL, 5);
  panel->SetSizer(column);
  const int line_height = line->GetBestSize().y;

  EXPECT_THAT(outside_after_fit(), testing::IsEmpty());
  EXPECT_GE(field->GetSize().y, 100);
  EXPECT_GE(line->GetSize().y, line_height) << "a one-line field keeps its line";
}

TEST_F(FitDisplay, WhatCannotFitIsToldAndShrinksNoFurtherThanItsLeast) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  for (int i = 0; i < 12; ++i)
    column->Add(new ui::ReportList(panel, wxID_ANY, "List", "List"), 1, wxEXPAND | wxALL, 5);
  panel->SetSizer(column);
  outside_after_fit(false);
  for (wxWindow* child : panel->GetChildren()) EXPECT_GE(child->GetMinSize().y, 100);
}

TEST_F(FitDisplay, AListIsAsWideAsItIsGivenNotAsItsLongestRow) {
  auto* list = new ui::ReportList(panel, wxID_ANY, "Rows", "Rows");
  list->Append(wxString('x', 3000));
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(list, 1, wxEXPAND);
  panel->SetSizer(column);
  frame->Show();
  harness::pump(50);
  EXPECT_LT(list->GetBestSize().x, 400);
  EXPECT_LT(column->CalcMin().x, 400);
}

// A window as the X server has it: with the window manager's frame, when there is one.
wxRect frame_of(wxTopLevelWindow* window) {
  GdkWindow* gdk = gtk_widget_get_window(static_cast<GtkWidget*>(window->GetHandle()));
  if (!gdk || !gdk_window_is_visible(gdk)) return {};
  GdkRectangle outer;
  gdk_window_get_frame_extents(gdk, &outer);
  return {outer.x, outer.y, outer.width, outer.height};
}

// The work area of the display a window opens on.
wxRect area_of(const wxWindow* window) {
  const int index = wxDisplay::GetFromWindow(window);
  return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
}

std::string text(const wxRect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

// Places on the screen, over a display of the harness's size (1280 x 1024): a screen shown in
// the window and a dialog over the window lie wholly inside the display's work area, wherever
// the window stood and however big what they show.
class Placement : public testing::Test {
 protected:
  void SetUp() override { ui::fit_dialogs_to_display(); }
  void TearDown() override { frame->Destroy(); }

  // What no fitting makes smaller, as a row of controls that can no longer wrap.
  static wxWindow* rigid(wxWindow* parent, wxSize size) {
    auto* block = new wxPanel(parent);
    block->SetMinSize(size);
    return block;
  }

  // The window at `at`, then a screen of `size` shown in it as the main window shows one.
  void show_screen(wxPoint at, wxSize size) {
    frame->Show();
    frame->Move(at);
    ASSERT_TRUE(harness::wait_until([&] { return frame_of(frame).GetPosition() == at; }));
    auto* screen = new wxPanel(frame);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(rigid(screen, size), 1, wxEXPAND);
    screen->SetSizer(column);
    ui::fit_to(screen, ui::display_room(frame));
    screen->Fit();
    frame->Fit();
    ui::keep_on_display(frame);
  }

  // Where a dialog showing `content` over the window sticks out ("" when it lies inside).
  std::string dialog_placed_over(wxSize content) {
    std::string out;
    harness::Dialogs dialogs;
    dialogs.any(
        [&](wxDialog* d) {
          d->Show();
          if (!harness::wait_until([&] { return placed(d); }, 10000)) out = text(frame_of(d));
          d->Hide();
          return wxID_OK;
        },
        "the dialog");
    wxDialog dialog(frame, wxID_ANY, "Placed dialog");
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(rigid(&dialog, content), 1, wxEXPAND);
    dialog.SetSizerAndFit(column);
    dialog.ShowModal();
    return out;
  }

  // Whether `window` has the client size it asked for and lies whole in the work area.
  static bool placed(wxTopLevelWindow* window) {
    const wxRect outer = frame_of(window);
    const wxSize own = outer.GetSize();
    return !outer.IsEmpty() && own.x >= window->GetClientSize().x &&
           own.y >= window->GetClientSize().y && area_of(window).Contains(outer);
  }

  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Placed");
};

TEST_F(Placement, ScreensAndDialogsLieWhollyInsideTheWorkArea) {
  ASSERT_EQ(wxDisplay(0u).GetGeometry().GetSize(), wxSize(1280, 1024));
  const struct {
    wxPoint at;      // where the window stood
    wxSize content;  // what the screen or the dialog shows
  } cases[] = {
      {{0, 0}, {600, 400}},        {{300, 179}, {1280, 860}},  {{900, 800}, {600, 400}},
      {{1100, 950}, {1400, 1100}}, {{-40, -30}, {1270, 1010}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(text(wxRect(c.at, c.content)));
    show_screen(c.at, c.content);
    EXPECT_TRUE(harness::wait_until([&] { return placed(frame); }, 10000))
        << "the window at " << text(frame_of(frame)) << " in " << text(area_of(frame));

    EXPECT_EQ(dialog_placed_over(c.content), "") << "in " << text(area_of(frame));
    frame->DestroyChildren();
  }
}

// A window manager puts a frame (title bar, borders) round the window; when it started after
// the window was shown, the toolkit does not know how big that frame is, and the window is
// still placed whole inside the display, its frame with it.
TEST_F(Placement, AWindowManagersFrameStaysInsideToo) {
  HARNESS_IN_ACCESSIBILITY_SESSION();  // on a display of its own, which the manager leaves behind
  if (access("/usr/bin/openbox", X_OK) != 0) {
    if (std::getenv("OLVO_REQUIRE_SESSION")) FAIL() << "no window manager (openbox)";
    GTEST_SKIP() << "needs a window manager (openbox): run it through scripts/test";
  }
  frame->Show();
  frame->Move(300, 179);
  ASSERT_TRUE(harness::wait_until([&] { return frame_of(frame).y == 179; }));
  harness::Child manager({"/usr/bin/openbox", "--sm-disable"});
  ASSERT_TRUE(harness::wait_until([] { return harness::window_manager_running(); }, 10000));
  // The frame is round the window once the manager has taken it.
  ASSERT_TRUE(harness::wait_until(
      [&] { return frame_of(frame).GetHeight() > frame->GetClientSize().y; }, 10000));
  show_screen(frame_of(frame).GetPosition(), {1280, 860});
  EXPECT_TRUE(harness::wait_until([&] { return placed(frame); }, 10000))
      << "the window at " << text(frame_of(frame)) << " in " << text(area_of(frame));
}

}  // namespace
