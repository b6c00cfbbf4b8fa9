// Keys on the native lists and trees: a key of the screen's table is the program's, the
// toolkit's cursor stays on the selected row, and Shift+Tab passes the column header by.
#include <gmock/gmock.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "core/key_press.h"
#include "core/ui/report_list.h"
#include "core/ui/tree_base.h"
#include "harness/harness.h"

namespace {

// A frame with a button and, after it, the control under test; `table` keys are the screen's.
class NativeViewTest : public testing::Test {
 protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "Native view");
    // A panel, as every screen is: it carries Tab and Shift+Tab between its controls.
    panel_ = new wxPanel(frame_);
    before_ = new wxButton(panel_, wxID_ANY, "Before.");
    frame_->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
      ++keys_seen_;
      e.Skip();
    });
  }

  void show(wxWindow* control, const std::vector<wxAcceleratorEntry>& table) {
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(before_);
    sizer->Add(control, 1, wxEXPAND);
    panel_->SetSizer(sizer);
    auto* whole = new wxBoxSizer(wxVERTICAL);
    whole->Add(panel_, 1, wxEXPAND);
    frame_->SetSizerAndFit(whole);
    // Keys of the table that nothing handles yet, as on a screen whose parts are still to come.
    frame_->SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(table.size()), table.data()));
    frame_->Show();
    frame_->Raise();
    control->SetFocus();
    ASSERT_TRUE(harness::wait_until([&] { return focused_in(frame_, control); }));
    harness::pump(20);
  }

  // Types one key and waits until the toolkit has acted on it.
  void type(int key, int modifiers) {
    const int seen = keys_seen_;
    wxUIActionSimulator keys;
    keys.Char(key, modifiers);
    ASSERT_TRUE(harness::wait_until([&] { return keys_seen_ > seen; }));
    harness::pump(30);
  }

  wxFrame* frame_{};
  wxPanel* panel_{};
  wxButton* before_{};
  int keys_seen_ = 0;
};

struct KeyCase {
  const char* what;
  int modifiers;
  int key;
  bool in_table;
  long row_after;  // the row both focused and selected afterwards
  bool kept = false;  // the list's own handler keeps the key (Veto)
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.what; }

class ListKeys : public NativeViewTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(ListKeys, CursorAndSelectionStayTogether) {
  const KeyCase& c = GetParam();
  auto* list = new ui::ReportList(panel_, wxID_ANY, "Posts", "Post list.");
  for (const char* t : {"first", "second", "third"}) list->Append(t);
  list->SetCurrent(0);
  std::vector<wxAcceleratorEntry> table;
  if (c.in_table) table.emplace_back(wxACCEL_CTRL, WXK_DOWN, wxWindow::NewControlId());
  int program_keys = 0;
  list->Bind(wxEVT_LIST_KEY_DOWN, [&](wxListEvent& e) {
    program_keys += e.GetKeyCode() == c.key;
    if (c.kept) e.Veto();
  });
  ASSERT_NO_FATAL_FAILURE(show(list, table));

  ASSERT_NO_FATAL_FAILURE(type(c.key, c.modifiers));
  EXPECT_EQ(program_keys, 1) << "the list's own key handlers hear the key first";
  EXPECT_EQ(list->GetFocusedItem(), c.row_after);
  EXPECT_EQ(list->GetFirstSelected(), c.row_after);
  EXPECT_EQ(list->GetSelectedItemCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ListKeys,
    testing::Values(KeyCase{"ProgramsCtrlDown", wxMOD_CONTROL, WXK_DOWN, true, 0},
                    KeyCase{"ToolkitsCtrlDown", wxMOD_CONTROL, WXK_DOWN, false, 1},
                    KeyCase{"PlainDown", wxMOD_NONE, WXK_DOWN, true, 1},
                    KeyCase{"KeptAltDown", wxMOD_ALT, WXK_DOWN, false, 0, true},
                    KeyCase{"KeptPlainDown", wxMOD_NONE, WXK_DOWN, false, 0, true}),
    [](const auto& info) { return std::string(info.param.what); });

class TreeKeys : public NativeViewTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(TreeKeys, CursorAndSelectionStayTogether) {
  const KeyCase& c = GetParam();
  auto* tree = new ui::TreeBase(panel_, wxID_ANY, "Comments.");
  const auto root = tree->AddRoot("");
  std::vector<wxDataViewItem> rows;
  for (const char* t : {"first", "second", "third"}) rows.push_back(tree->AppendItem(root, t));
  std::vector<wxAcceleratorEntry> table;
  if (c.in_table) {
    table.emplace_back(wxACCEL_CTRL, WXK_UP, wxWindow::NewControlId());
    table.emplace_back(wxACCEL_CTRL, 'N', wxWindow::NewControlId());
  }
  ASSERT_NO_FATAL_FAILURE(show(tree, table));
  tree->SelectItem(rows[1]);
  harness::pump(20);

  ASSERT_NO_FATAL_FAILURE(type(c.key, c.modifiers));
  EXPECT_EQ(tree->GetCurrentItem(), rows[c.row_after]);
  EXPECT_EQ(tree->GetSelection(), rows[c.row_after]);
}

INSTANTIATE_TEST_SUITE_P(Keys, TreeKeys,
                         testing::Values(KeyCase{"ProgramsCtrlUp", wxMOD_CONTROL, WXK_UP, true, 1},
                                         KeyCase{"ProgramsCtrlN", wxMOD_CONTROL, 'N', true, 1},
                                         KeyCase{"ToolkitsCtrlUp", wxMOD_CONTROL, WXK_UP, false,
                                                 0}),
                         [](const auto& info) { return std::string(info.param.what); });

// The column header is no stop on the way back: Shift+Tab reaches the control before the list.
class ShiftTab : public NativeViewTest, public testing::WithParamInterface<bool> {};

TEST_P(ShiftTab, FromAListOrTreeSkipsItsHeader) {
  wxWindow* control = nullptr;
  if (GetParam()) {
    auto* t = new ui::TreeBase(panel_, wxID_ANY, "Comments.");
    t->AppendItem(t->AddRoot(""), "a comment");
    control = t;
  } else {
    auto* l = new ui::ReportList(panel_, wxID_ANY, "Home.", "Home.");
    l->Append("Front Page.");
    l->SetCurrent(0);
    control = l;
  }
  ASSERT_NO_FATAL_FAILURE(show(control, {}));
  ASSERT_NO_FATAL_FAILURE(type(WXK_TAB, wxMOD_SHIFT));
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(frame_, before_); }, 2000))
      << "the focus went to "
      << G_OBJECT_TYPE_NAME(gtk_window_get_focus(GTK_WINDOW(frame_->GetHandle())));
}

INSTANTIATE_TEST_SUITE_P(Controls, ShiftTab, testing::Bool(),
                         [](const auto& info) { return info.param ? "Tree" : "List"; });

// A list or tree without the keyboard focus moves its selection only: GTK's cursor, whose row
// claims the focus on the accessibility bus, stays where it was until the control takes the
// focus, and then goes to the selected row without a selection of its own.
class UnfocusedSelection : public NativeViewTest, public testing::WithParamInterface<bool> {
 protected:
  // The top-level row GTK's cursor is on, or -1.
  static int cursor_row(wxDataViewCtrl* view) {
    GtkTreePath* path = nullptr;
    gtk_tree_view_get_cursor(GTK_TREE_VIEW(view->GtkGetTreeView()), &path, nullptr);
    if (!path) return -1;
    const int row = gtk_tree_path_get_indices(path)[0];
    gtk_tree_path_free(path);
    return row;
  }
};

TEST_P(UnfocusedSelection, TheCursorFollowsOnceTheControlHasTheFocus) {
  wxDataViewCtrl* view = nullptr;
  std::function<void(int)> select;
  std::function<int()> selected;
  if (GetParam()) {
    auto* tree = new ui::TreeBase(panel_, wxID_ANY, "Comments.");
    const auto root = tree->AddRoot("");
    auto rows = std::make_shared<std::vector<wxDataViewItem>>();
    for (const char* t : {"first", "second", "third"}) rows->push_back(tree->AppendItem(root, t));
    select = [tree, rows](int i) { tree->SelectItem((*rows)[i]); };
    selected = [tree, rows] {
      auto at = std::find(rows->begin(), rows->end(), tree->GetSelection());
      return at == rows->end() ? -1 : static_cast<int>(at - rows->begin());
    };
    view = tree;
  } else {
    auto* list = new ui::ReportList(panel_, wxID_ANY, "Posts", "Post list.");
    for (const char* t : {"first", "second", "third"}) list->Append(t);
    select = [list](int i) { list->SetCurrent(i); };
    selected = [list] { return static_cast<int>(list->GetFirstSelected()); };
    view = list;
  }
  ASSERT_NO_FATAL_FAILURE(show(view, {}));
  select(0);
  before_->SetFocus();
  ASSERT_TRUE(harness::wait_until([&] { return focused_in(frame_, before_); }));
  int selections = 0;
  view->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, [&](wxDataViewEvent& e) {
    ++selections;
    e.Skip();
  });

  select(2);
  harness::pump(20);
  EXPECT_EQ(selected(), 2);
  EXPECT_EQ(cursor_row(view), 0) << "a control without the focus keeps its cursor";
  const int selections_made = selections;

  view->SetFocus();
  ASSERT_TRUE(harness::wait_until([&] { return focused_in(frame_, view); }));
  harness::pump(20);
  EXPECT_EQ(cursor_row(view), 2);
  EXPECT_EQ(selected(), 2);
  EXPECT_EQ(selections, selections_made) << "taking the focus selects nothing anew";

  // With the focus, the cursor goes with the selection at once.
  select(1);
  EXPECT_EQ(cursor_row(view), 1);
  EXPECT_EQ(selected(), 1);
}

INSTANTIATE_TEST_SUITE_P(Controls, UnfocusedSelection, testing::Bool(),
                         [](const auto& info) { return info.param ? "Tree" : "List"; });

}  // namespace
