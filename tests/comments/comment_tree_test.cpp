// Both comment trees behind one interface: what every screen relies on.
#include "comments/comment_tree.h"

#include <gmock/gmock.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "comments/toolkit_comment_tree.h"
#include "comments/virtual_comment_tree.h"
#include "core/key_press.h"
#include "harness/harness.h"

namespace {

using testing::ElementsAre;

// The rows a user can reach, top to bottom, by the interface alone.
void walk(CommentTree& t, const wxDataViewItem& parent, std::vector<std::string>& out) {
  // The cookie starts unset because GetFirstChild gives it its first value; only GetNextChild
  // reads what the call before it left there.
  long cookie;
  for (auto c = t.GetFirstChild(parent, cookie); c.IsOk(); c = t.GetNextChild(parent, cookie)) {
    out.push_back(t.GetItemText(c).utf8_string());
    // Going down right after the row itself is added keeps the order of the screen: with A open
    // the result is A, A1, A2, B. Children of a closed row are left out even when they exist, and
    // the root is never listed.
    if (t.IsExpanded(c)) walk(t, c, out);
  }
}
std::vector<std::string> shown(CommentTree& t) {
  std::vector<std::string> out;
  walk(t, t.GetRootItem(), out);
  return out;
}

// A small payload with a number that the tests can read back through the tree. It is handed over
// as a raw pointer, and no test here deletes one.
struct Tag : wxClientData {
  explicit Tag(int v) : value(v) {}
  int value;
};

// Root with A (marked as having children, which come when it is first expanded: A1, A2, and A1
// has A1x), B and C.
class CommentTreeTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "Tree");
    tree = make_comment_tree(frame, GetParam(), "Comments.");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(tree->GetWindow(), 1, wxEXPAND);
    frame->SetSizer(sizer);
    frame->SetSize(500, 400);
    frame->Show();
    root = tree->AddRoot("Comments.");
    a = tree->AppendItem(root, "A", new Tag(1));
    b = tree->AppendItem(root, "B");
    c = tree->AppendItem(root, "C");
    // A has no children at this point, so the mark alone makes it a row that can be opened.
    tree->SetItemHasChildren(a);
    // The handler has to be in place before a test first expands A, since it is what adds A's
    // children. It also notes each reported expansion, so a test can check how often it ran.
    tree->on_expand = [this](const wxDataViewItem& item) {
      expansions.push_back(tree->GetItemText(item).utf8_string());
      // A can be expanded more than once. The second time its count is already 2, and without this
      // check A1 and A2 would be added again. Other rows are only noted.
      if (item != a || tree->GetChildrenCount(a) > 0) return;
      a1 = tree->AppendItem(a, "A1");
      a2 = tree->AppendItem(a, "A2");
      // A1x is added together with A1, so A1 can be opened later without the handler adding
      // anything.
      a1x = tree->AppendItem(a1, "A1x");
    };
    tree->on_selection = [this](const wxDataViewItem& item) {
      selections.push_back(tree->GetItemText(item).utf8_string());
    };
    harness::pump(50);
  }
  void TearDown() override {
    // Destroy on a top-level window only schedules its deletion, so events are pumped afterwards
    // to let it happen before the next test.
    frame->Destroy();
    harness::pump();
  }

  wxFrame* frame;
  CommentTree* tree;
  wxDataViewItem root, a, b, c, a1, a2, a1x;
  std::vector<std::string> expansions, selections;
};

TEST_P(CommentTreeTest, ChildrenComeOnFirstExpansionAndShowInOrder) {
  EXPECT_THAT(shown(*tree), ElementsAre("A", "B", "C"));
  EXPECT_TRUE(tree->ItemHasChildren(a));
  EXPECT_FALSE(tree->ItemHasChildren(b));
  EXPECT_EQ(tree->GetChildrenCount(a), 0);  // marked, nothing added yet
  tree->Expand(a);
  EXPECT_THAT(expansions, ElementsAre("A"));
  EXPECT_THAT(shown(*tree), ElementsAre("A", "A1", "A2", "B", "C"));
  EXPECT_EQ(tree->GetChildrenCount(a), 2);  // direct children only, A1x not counted
  EXPECT_EQ(tree->GetChildrenCount(root), 3);
  tree->Expand(a1);
  EXPECT_THAT(shown(*tree), ElementsAre("A", "A1", "A1x", "A2", "B", "C"));
  // A1 was never closed itself, yet A1x goes out of view with it, because the walk stops at the
  // closed A.
  tree->Collapse(a);
  EXPECT_THAT(shown(*tree), ElementsAre("A", "B", "C"));
  tree->Expand(a);
  EXPECT_EQ(tree->GetChildrenCount(a), 2);  // the handler added nothing twice
  EXPECT_EQ(tree->GetItemParent(a1x), a1);
  EXPECT_EQ(tree->GetItemParent(a), tree->GetRootItem());
  EXPECT_EQ(tree->DataAs<Tag>(a)->value, 1);
  // The data on A is a Tag and not a CommentRowData, and RowData answers null for it.
  EXPECT_EQ(tree->RowData(a), nullptr);
}

TEST_P(CommentTreeTest, WalksChildrenWithACookieAndFindsTheRowAbove) {
  tree->Expand(a);
  // Starting from -1 shows that GetFirstChild sets the cookie and does not depend on its old
  // value.
  long cookie = -1;
  EXPECT_EQ(tree->GetFirstChild(a, cookie), a1);
  EXPECT_EQ(cookie, 1);
  EXPECT_EQ(tree->GetNextChild(a, cookie), a2);
  EXPECT_EQ(cookie, 2);
  // Stepping past the last child gives an invalid item, but the cookie still moves on, from 2 to
  // 3.
  EXPECT_FALSE(tree->GetNextChild(a, cookie).IsOk());
  EXPECT_EQ(cookie, 3);
  // A parent without children gives an invalid item at once and leaves the cookie at 1, as a
  // successful first call does.
  EXPECT_FALSE(tree->GetFirstChild(b, cookie).IsOk());
  EXPECT_EQ(cookie, 1);

  EXPECT_EQ(tree->GetPrevVisible(a1), a);
  // The first row has nothing above it, so it gets itself back and not an invalid item.
  EXPECT_EQ(tree->GetPrevVisible(a), a);
  EXPECT_EQ(tree->GetPrevVisible(b), a2);
  tree->Expand(a1);
  // With A1 open, the row above A2 is the last one shown under A1, not A2's sibling A1 itself.
  EXPECT_EQ(tree->GetPrevVisible(a2), a1x);
  EXPECT_EQ(tree->GetPrevVisible(b), a2);
  tree->Collapse(a);
  EXPECT_EQ(tree->GetPrevVisible(a1), a1);  // hidden under A
  EXPECT_EQ(tree->GetPrevVisible(b), a);
}

TEST_P(CommentTreeTest, DeletingTheSelectionLeavesNothingSelected) {
  tree->Expand(a);
  tree->SelectItem(a2);
  tree->SelectItem(a2);  // no change: not reported again
  EXPECT_THAT(selections, ElementsAre("A2"));
  EXPECT_EQ(tree->GetSelection(), a2);

  tree->DeleteItem(a2);
  EXPECT_FALSE(tree->GetSelection().IsOk());
  EXPECT_FALSE(tree->IsValid(a2));
  EXPECT_THAT(shown(*tree), ElementsAre("A", "A1", "B", "C"));
  // The deletion itself reported nothing: the list goes straight from A2 to A1.
  tree->SelectItem(a1);  // news again
  EXPECT_THAT(selections, ElementsAre("A2", "A1"));

  tree->Expand(a1);
  tree->SelectItem(a1x);
  tree->DeleteItem(a);  // an ancestor of the selection
  EXPECT_FALSE(tree->GetSelection().IsOk());
  // Handles to deleted rows must stay harmless to use: reads give an empty text or null, and
  // writes and selections change nothing. The row lists checked below would show a ghost row or an
  // extra selection.
  for (auto gone : {a, a1, a1x}) {
    EXPECT_FALSE(tree->IsValid(gone));
    EXPECT_EQ(tree->GetItemText(gone), "");
    EXPECT_EQ(tree->GetItemData(gone), nullptr);
    tree->SetItemText(gone, "ghost");  // does nothing
    tree->SelectItem(gone);
  }
  EXPECT_THAT(shown(*tree), ElementsAre("B", "C"));
  EXPECT_THAT(selections, ElementsAre("A2", "A1", "A1x"));

  // A new root replaces the whole old tree, so B, which outlived the deletion of A, becomes
  // invalid too.
  tree->AddRoot("again");
  EXPECT_THAT(shown(*tree), testing::IsEmpty());
  EXPECT_FALSE(tree->IsValid(b));
  EXPECT_FALSE(tree->GetSelection().IsOk());
}

TEST_P(CommentTreeTest, AppendsABigLevelInOneGo) {
  std::vector<CommentTree::NewRow> rows;
  for (int i = 0; i < 300; ++i)
    rows.push_back({wxString::Format("row %d", i), new Tag(i), i % 2 == 0});
  // One call adds all the rows and returns their items in the order given, so items[299] carries
  // Tag 299. Even rows are marked as having children while their own count stays 0.
  auto items = tree->AppendItems(b, std::move(rows));
  ASSERT_EQ(items.size(), 300u);
  EXPECT_EQ(tree->GetChildrenCount(b), 300);
  EXPECT_TRUE(tree->ItemHasChildren(items[0]));
  EXPECT_FALSE(tree->ItemHasChildren(items[1]));
  EXPECT_EQ(tree->GetChildrenCount(items[0]), 0);
  EXPECT_EQ(tree->DataAs<Tag>(items[299])->value, 299);
  tree->Expand(b);
  // Three top-level rows and the 300 under B make 303. The marked rows are closed and add nothing.
  EXPECT_EQ(shown(*tree).size(), 303u);
}

INSTANTIATE_TEST_SUITE_P(BothTrees, CommentTreeTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "SelfVoicing" : "Toolkit";
                         });

TEST(ToolkitCommentTree, HelpTextOfTheFocusedCommentIsTheTreesDescription) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Tree");
  auto* tree = new ToolkitCommentTree(frame, "Comments.");
  frame->Show();
  auto thread = comments::CommentThread::from_text(R"([{"kind":"Listing","data":{"children":[]}},
    {"kind":"Listing","data":{"children":[
      {"kind":"t1","data":{"name":"t1_a","author":"amber","body":"Hello"}},
      {"kind":"more","data":{"name":"t1_m","children":["x"]}}]}}])");
  tree->help_line = [](const CommentRowData& row) {
    return wxString::FromUTF8("line of " + row.comment().body());
  };
  auto root = tree->AddRoot("Comments.");
  auto comment =
      tree->AppendItem(root, "amber - Hello", new CommentRowData(thread, thread->top_level()[0]));
  auto more = tree->AppendItem(root, "Load more comments.",
                               new CommentRowData(thread, thread->top_level()[1]));
  // The accessible object is asked directly, with no screen reader. With nothing selected, id 0 is
  // answered with the tree's name and id 3 fails.
  TreeA11y a11y(*tree);
  wxString text;
  EXPECT_EQ(a11y.GetHelpText(0, &text), TreeA11y::Status::Ok);
  EXPECT_EQ(text, "Comments.");
  EXPECT_EQ(a11y.GetHelpText(3, &text), TreeA11y::Status::Fail);
  // An empty tree is heard by its name alone, not its name twice.
  EXPECT_EQ(tree->AccessibleDescription(), "");

  tree->SelectItem(comment);
  // No row here is numbered 7, yet the answer is the selected comment's line: the selection
  // decides the text, not the id.
  EXPECT_EQ(a11y.GetHelpText(7, &text), TreeA11y::Status::Ok);
  EXPECT_EQ(text, "line of Hello");
  EXPECT_EQ(tree->AccessibleDescription(), "line of Hello");

  tree->SelectItem(more);
  // The row for more comments has no comment to build a line from, so there is no help text and
  // the description is empty.
  EXPECT_EQ(a11y.GetHelpText(1, &text), TreeA11y::Status::NotImplemented);
  EXPECT_EQ(tree->AccessibleDescription(), "");

  tree->SetName("");
  // Id 0 speaks for the tree even while a row is selected. Once the name is empty, a fixed
  // "Comments" without the full stop takes its place.
  EXPECT_EQ(a11y.GetHelpText(0, &text), TreeA11y::Status::Ok);
  EXPECT_EQ(text, "Comments");
  frame->Destroy();
  harness::pump();
}

// Adding a level keeps what was open and selected.
TEST_P(CommentTreeTest, AppendingALevelKeepsOpenRowsAndTheSelection) {
  tree->Expand(a);
  tree->Expand(a1);
  tree->SelectItem(a1x);
  // The selection made above was reported too; clearing the list means anything found in it later
  // came from adding or opening the rows under C.
  selections.clear();
  std::vector<CommentTree::NewRow> rows;
  for (int i = 0; i < 3; ++i) rows.push_back({wxString::Format("c%d", i), nullptr, false});
  tree->AppendItems(c, std::move(rows));
  tree->Expand(c);
  EXPECT_THAT(shown(*tree), ElementsAre("A", "A1", "A1x", "A2", "B", "C", "c0", "c1", "c2"));
  EXPECT_EQ(tree->GetSelection(), a1x);
  EXPECT_TRUE(selections.empty());
}

// The user opens a row with the keyboard: its children come first, then it opens.
TEST_P(CommentTreeTest, KeyboardOpensAMarkedRowWithItsChildren) {
  tree->GetWindow()->SetFocus();
  tree->SelectItem(a);
  harness::pump(50);
  // The key goes to whatever has the focus, so the test stops here if the tree does not have it.
  ASSERT_TRUE(focused_in(frame, tree->GetWindow()));
  // The native tree opens a row with Shift+Right (or the keypad plus).
  press_real_key(frame, GDK_KEY_Right, GetParam() ? GdkModifierType(0) : GDK_SHIFT_MASK);
  harness::pump(50);
  EXPECT_TRUE(tree->IsExpanded(a));
  EXPECT_THAT(expansions, ElementsAre("A"));
  EXPECT_THAT(shown(*tree), ElementsAre("A", "A1", "A2", "B", "C"));
}

}  // namespace
