/*
 * Builds small trees and compares them as indented text, read from two sides: the tree's own
 * interface and the GTK model behind the control. Both dumps indent by two spaces a level, and the
 * model's also marks rows that have children, so a change that reaches one side but not the other
 * shows up as a text difference. The fixture gives each test a new shown frame and a tree without
 * a root, so a test adds the root before any other item.
 */
#include "core/ui/tree_base.h"

#include <gmock/gmock.h>
#include <gtk/gtk.h>
#include <wx/frame.h>

#include "core/ui/accessible.h"
#include "core/ui/report_list.h"
#include "harness/harness.h"

namespace {

struct Tag : wxClientData {
  explicit Tag(int v) : value(v) {}
  int value;
};

// Walks depth first and prints what lies below the item, not the item itself, so passing the root
// puts the top-level rows at depth 0.
std::string outline(const ui::TreeInterface& t, const wxDataViewItem& item, int depth = 0) {
  std::string out;
  for (const auto& child : t.GetChildren(item)) {
    out += std::string(depth * 2, ' ') + t.GetItemText(child).utf8_string() + "\n";
    out += outline(t, child, depth + 1);
  }
  return out;
}

// The rows as the toolkit's model gives them to the screen: each row's text, and a "+" where the
// model says the row has children.
std::string shown(const ui::TreeBase& tree, GtkTreeModel* model, GtkTreeIter* parent,
                  int depth = 0) {
  std::string out;
  GtkTreeIter row;
  // A null parent asks for the top-level rows. The call returns false when there are none, and the
  // iterator must not be used then.
  if (!gtk_tree_model_iter_children(model, &row, parent)) return out;
  do {
    const bool has_children = gtk_tree_model_iter_has_child(model, &row);
    // The iterator's user_data serves as the item's id, which lets the tree be asked for the text
    // of the very row the model returned.
    out += std::string(depth * 2, ' ') +
           tree.GetItemText(wxDataViewItem(row.user_data)).utf8_string() +
           (has_children ? "+" : "") + "\n";
    if (has_children) out += shown(tree, model, &row, depth + 1);
  } while (gtk_tree_model_iter_next(model, &row));
  return out;
}

// GTK lends the model without adding a reference, so callers must not release it.
GtkTreeModel* model_of(wxDataViewCtrl* view) {
  return gtk_tree_view_get_model(GTK_TREE_VIEW(view->GtkGetTreeView()));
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
  // Index 1 falls between "a" at 0 and "c" at 1; the insert at 0 that follows then shifts all
  // three down.
  t.InsertItem(root, 1, "b");
  t.InsertItem(root, 0, "first");
  auto a2 = t.AppendItem(a, "a2");
  t.InsertItem(a, 0, "a1", new Tag(11));
  // "a" has two children at this point, so index 9 is past the end and "a3" goes last.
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

  // Removes the whole subtree but keeps "a" itself; a2 and deep name deleted rows from here on.
  t.DeleteChildren(a);
  EXPECT_EQ(outline(t, root), "first\na\nb\nC\n");
  t.DeleteItem(a);
  EXPECT_EQ(outline(t, root), "first\nb\nC\n");
  t.AddRoot("again");  // a new root empties the tree
  EXPECT_EQ(outline(t, t.GetRootItem()), "");
}

// The tree answers the toolkit's walk from its own rows; a list beside it keeps its own answers.
TEST_F(TreeTest, TheToolkitWalksTheRowsInTheTreesOrderAfterEveryChange) {
  auto* list = new ui::ReportList(frame_, wxID_ANY, "Posts", "Posts.");
  for (const char* t : {"x", "y", "z"}) list->Append(t);
  auto root = tree_->AddRoot("");
  auto a = tree_->AppendItem(root, "a");
  auto c = tree_->AppendItem(root, "c");
  tree_->InsertItem(root, 1, "b");
  tree_->InsertItem(root, 0, "first");
  tree_->AppendItem(a, "a2");
  tree_->InsertItem(a, 0, "a1");
  GtkTreeModel* model = model_of(tree_);
  EXPECT_EQ(shown(*tree_, model, nullptr), "first\na+\n  a1\n  a2\nb\nc\n");

  // The model pointer fetched above is used again after these changes, so the same model has to
  // reflect them. "a" must also lose its "+" once its children are gone.
  tree_->DeleteItem(c);
  tree_->AppendItem(root, "d");
  tree_->DeleteChildren(a);
  EXPECT_EQ(shown(*tree_, model, nullptr), "first\na\nb\nd\n");

  GtkTreeModel* rows = model_of(list);
  GtkTreeIter row;
  std::string texts;
  ASSERT_TRUE(gtk_tree_model_get_iter_first(rows, &row));
  do {
    // GTK needs a zeroed value to fill. It is unset in each round to free its string, which has
    // been copied into texts by then.
    GValue value = G_VALUE_INIT;
    gtk_tree_model_get_value(rows, &row, 0, &value);
    texts += g_value_get_string(&value);
    texts += gtk_tree_model_iter_has_child(rows, &row) ? "+" : "";
    g_value_unset(&value);
  } while (gtk_tree_model_iter_next(rows, &row));
  EXPECT_EQ(texts, "xyz");
}

TEST_F(TreeTest, SelectingADeepItemOpensItsParents) {
  auto root = tree_->AddRoot("");
  auto a = tree_->AppendItem(root, "a");
  auto a1 = tree_->AppendItem(a, "a1");
  auto a1x = tree_->AppendItem(a1, "a1x");
  EXPECT_FALSE(tree_->IsExpanded(a));
  // Both ancestors have to open, since a1x stays hidden while either "a" or "a1" is closed.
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
