// Screens that fit the display: rows too wide go on in further rows in their order, lists and
// fields give up size until everything shows, and a list is as wide as it is given.
#include <gmock/gmock.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/ui/fit_display.h"
#include "core/ui/report_list.h"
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

}  // namespace
