/*
 * Checks the list control first through direct calls and then through simulated keys. The fixture
 * gives each test a new shown frame holding one empty list. Direct calls can be checked at once,
 * but key tests must first put the focus on the list and then wait for the result, because
 * simulated input arrives through the event loop.
 */
#include "core/ui/report_list.h"

#include <gmock/gmock.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include "core/ui/accessible.h"
#include "harness/controls.h"
#include "harness/harness.h"

using testing::ElementsAre;

namespace {

class ReportListTest : public testing::Test {
 protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "Report list");
    list_ = new ui::ReportList(frame_, wxID_ANY, "Accounts", "Accounts.");
    frame_->Show();
  }
  std::vector<std::string> rows() const { return harness::list_rows(list_); }
  wxFrame* frame_;
  ui::ReportList* list_;
};

TEST_F(ReportListTest, InsertsSetsFindsAndDeletesByIndex) {
  EXPECT_EQ(list_->Append("alice"), 0);
  EXPECT_EQ(list_->Append("carol"), 1);
  EXPECT_EQ(list_->InsertItem(1, "bob"), 1);
  EXPECT_EQ(list_->InsertItem(99, "Back."), 3);  // past the end: appended
  EXPECT_THAT(rows(), ElementsAre("alice", "bob", "carol", "Back."));

  EXPECT_TRUE(list_->SetItemData(2, 42));
  EXPECT_EQ(list_->GetItemData(2), 42u);
  EXPECT_TRUE(list_->SetItemText(2, "Carol"));
  // The first argument is the row where the search starts: "Carol" is row 2, so a search from 0
  // finds it, while one from 3 sees just "Back." and gives -1.
  EXPECT_EQ(list_->FindItem(0, "Carol"), 2);
  EXPECT_EQ(list_->FindItem(3, "Carol"), -1);

  EXPECT_TRUE(list_->DeleteItem(0));
  EXPECT_EQ(list_->GetItemData(1), 42u);  // data moves with its row
  // Bad indexes are refused, never a crash.
  EXPECT_FALSE(list_->DeleteItem(7));
  EXPECT_FALSE(list_->SetItemText(-1, "x"));
  EXPECT_EQ(list_->GetItemText(99), "");
  EXPECT_EQ(list_->GetItemData(-1), 0u);
  EXPECT_THAT(rows(), ElementsAre("bob", "Carol", "Back."));
  EXPECT_TRUE(list_->DeleteAllItems());
  EXPECT_EQ(list_->GetItemCount(), 0);
  EXPECT_EQ(list_->GetFocusedItem(), -1);
}

TEST_F(ReportListTest, CurrentRowIsFocusedAndSelected) {
  for (const char* t : {"a", "b", "c"}) list_->Append(t);
  list_->SetCurrent(1);
  EXPECT_EQ(list_->GetFocusedItem(), 1);
  EXPECT_EQ(list_->GetFirstSelected(), 1);
  // The search goes on after the given row, so -1 here means that no row below row 1 is selected
  // too.
  EXPECT_EQ(list_->GetNextSelected(1), -1);
  // Moving on from row 1 must also drop its selection, or the count would be 2.
  list_->SetCurrent(2);
  EXPECT_EQ(list_->GetSelectedItemCount(), 1);
  EXPECT_TRUE(list_->IsSelected(2));
  list_->Select(2, false);
  EXPECT_EQ(list_->GetFirstSelected(), -1);
}

TEST_F(ReportListTest, HeadingAndNames) {
  EXPECT_EQ(list_->GetColumnTitle(), "Accounts");
  list_->SetColumnTitle("Other");
  EXPECT_EQ(list_->GetColumnTitle(), "Other");
  EXPECT_EQ(list_->GetName(), "Accounts.");
  EXPECT_EQ(ui::accessible_name(list_), "Accounts.");
}

TEST_F(ReportListTest, SetCurrentMovesTheRowEnterActivatesWhileTheListHasTheFocus) {
  list_->Append("Back.");
  list_->SetCurrent(0);
  list_->SetFocus();
  ASSERT_TRUE(harness::wait_until([&] { return list_->HasFocus(); }));
  harness::pump(20);
  // "Back." moves down to row 1, so the next call has to bring both focus and selection to the new
  // row 0; otherwise Enter could still act on the old row.
  list_->InsertItem(0, "Load More.");  // a row arriving before the current one
  list_->SetCurrent(0);
  // No row has the index -1, so the wait below can tell that the event has come even when it
  // reports row 0.
  long activated = -1;
  list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, [&](wxListEvent& e) { activated = e.GetIndex(); });
  harness::pump(20);
  EXPECT_EQ(list_->GetFocusedItem(), 0);
  wxUIActionSimulator keys;
  keys.Char(WXK_RETURN);
  ASSERT_TRUE(harness::wait_until([&] { return activated >= 0; }));
  EXPECT_EQ(activated, 0);
  EXPECT_TRUE(list_->IsSelected(0));
  EXPECT_FALSE(list_->IsSelected(1));
}

TEST_F(ReportListTest, KeysMoveTheRowAndEnterActivatesIt) {
  for (const char* t : {"a", "b", "c"}) list_->Append(t);
  std::vector<std::string> seen;
  list_->Bind(wxEVT_LIST_ITEM_SELECTED, [&](wxListEvent& e) {
    seen.push_back("selected " + std::to_string(e.GetIndex()) + " " + e.GetText().utf8_string());
  });
  list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, [&](wxListEvent& e) {
    seen.push_back("activated " + std::to_string(e.GetIndex()));
  });
  list_->Bind(wxEVT_LIST_KEY_DOWN, [&](wxListEvent& e) {
    // Other keys, such as the Return typed later, are left out so that the expected sequence stays
    // exact.
    if (e.GetKeyCode() == WXK_DOWN) seen.push_back("down");
  });
  // The handlers are already bound, yet the expected sequence has no "selected 0": setting the row
  // from code must not report a selection as the Down key does.
  list_->SetCurrent(0);
  list_->SetFocus();
  ASSERT_TRUE(harness::wait_until([&] { return list_->HasFocus(); }));

  wxUIActionSimulator keys;
  keys.Char(WXK_DOWN);
  // Return is typed only after the row has moved, so that it activates row 1 and the order of the
  // records is fixed.
  ASSERT_TRUE(harness::wait_until([&] { return list_->GetFocusedItem() == 1; }));
  keys.Char(WXK_RETURN);
  ASSERT_TRUE(harness::wait_until([&] { return seen.size() >= 3; }));
  EXPECT_THAT(seen, ElementsAre("down", "selected 1 b", "activated 1"));
}

}  // namespace
