#include "core/ui/tree_base.h"

#include <gmock/gmock.h>
#include <wx/frame.h>

#include "core/ui/accessible.h"
#include "harness/harness.h"

namespace {

struct Tag : wxClientData {
  explicit Tag(int v) : value(v) {}
  int value;
};

std::string outline(const ui::TreeInterface& t, const wxDataViewItem& item, int depth = 0) {
  std::string out;
  for (const auto& child : t.GetChildren(item)) {
    out += std::string(depth * 2, ' ') + t.GetItemText(child).utf8_string() + "\n";
    out += outline(t, child, depth + 1);
  }
  return out;
}

class TreeTest : public testing::Test {
 protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "Tree");
    tree_ = new ui::TreeBase(frame_, wxID_ANY, "Comments.");
    frame_->Show();
  }
  wxFrame* frame_;
  ui::TreeBase* tree_;
};

TEST_F(TreeTest, BuildsLevelsInOrderWithOwnedData) {
  ui::TreeInterface& t = *tree_;
  auto root = t.AddRoot("");
  auto a = t.AppendItem(root, "a", new Tag(1));
  auto c = t.AppendItem(root, "c");
  t.InsertItem(root, 1, "b");
  t.InsertItem(root, 0, "first");
  auto a2 = t.AppendItem(a, "a2");
  t.InsertItem(a, 0, "a1", new Tag(11));
  t.InsertItem(a, 9, "a3");
  auto deep = t.AppendItem(a2, "a2x");
  EXPECT_EQ(outline(t, root), "first\na\n  a1\n  a2\n    a2x\n  a3\nb\nc\n");

  EXPECT_EQ(t.GetItemParent(deep), a2);
  EXPECT_EQ(t.GetItemParent(a), root);
  EXPECT_EQ(t.GetChildrenCount(a), 3);
  EXPECT_EQ(t.DataAs<Tag>(a)->value, 1);
  EXPECT_EQ(t.DataAs<Tag>(c), nullptr);
  t.SetItemData(c, new Tag(3));  // replaces (and frees) nothing, then owns the new one
  EXPECT_EQ(t.DataAs<Tag>(c)->value, 3);
  t.SetItemText(c, "C");
  EXPECT_EQ(t.GetItemText(c), "C");

  t.DeleteChildren(a);
  EXPECT_EQ(outline(t, root), "first\na\nb\nC\n");
  t.DeleteItem(a);
  EXPECT_EQ(outline(t, root), "first\nb\nC\n");
  t.AddRoot("again");  // a new root empties the tree
  EXPECT_EQ(outline(t, t.GetRootItem()), "");
}

TEST_F(TreeTest, SelectingADeepItemOpensItsParents) {
  auto root = tree_->AddRoot("");
  auto a = tree_->AppendItem(root, "a");
  auto a1 = tree_->AppendItem(a, "a1");
  auto a1x = tree_->AppendItem(a1, "a1x");
  EXPECT_FALSE(tree_->IsExpanded(a));
  tree_->SelectItem(a1x);
  EXPECT_TRUE(tree_->IsExpanded(a));
  EXPECT_TRUE(tree_->IsExpanded(a1));
  EXPECT_EQ(tree_->GetSelection(), a1x);
  EXPECT_EQ(tree_->GetCurrentItem(), a1x);
  tree_->Collapse(a);
  EXPECT_FALSE(tree_->IsExpanded(a));
  EXPECT_EQ(ui::accessible_name(tree_), "Comments.");
}

}  // namespace
