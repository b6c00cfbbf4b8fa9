// The comment tree's keys on the post screen, in both trees: the Alt keys, Right and Left of
// the toolkit's tree, and the sounds of a selected comment.
#include <gtk/gtk.h>

#include <algorithm>

#include "comments/toolkit_comment_tree.h"
#include "post_fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class TreeKeys : public PostTest, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    PostTest::SetUp();
    g.virtual_comment_tree = GetParam();
  }
  void open_orca() {
    open(fetch("p2orca"));
    ASSERT_TRUE(comments_loaded());
    tree = w->comments;
    tree->GetWindow()->SetFocus();
    ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, tree->GetWindow()); }));
  }
  // Opens the rows on the way to the comment whose text holds `part`, and selects it.
  wxDataViewItem reach(const std::string& part) {
    for (int depth = 0; depth < 4; ++depth) {
      if (wxDataViewItem item = row_with(*tree, part); item.IsOk()) {
        tree->SelectItem(item);
        return item;
      }
      open_level(w->root, depth);
    }
    return {};
  }
  void open_level(const wxDataViewItem& parent, int depth) {
    for (const auto& item : tree->GetChildren(parent)) {
      if (depth == 0) {
        tree->Expand(item);
      } else {
        open_level(item, depth - 1);
      }
    }
  }
  void alt(guint keyval) {
    press_real_key(w, keyval, GDK_MOD1_MASK);
    harness::pump(20);
  }
  std::vector<std::string> played_since(size_t mark) {
    auto all = harness::played();
    return {all.begin() + static_cast<long>(std::min(mark, all.size())), all.end()};
  }

  CommentTree* tree = nullptr;
};

TEST_P(TreeKeys, AltCommaClimbsToTheThreadsTopClosingTheWay) {
  open_orca();
  wxDataViewItem deep = reach("Glad it helped.");
  ASSERT_TRUE(deep.IsOk());
  const wxDataViewItem middle = tree->GetItemParent(deep);
  const wxDataViewItem top = tree->GetItemParent(middle);
  tree->Expand(deep);
  alt(GDK_KEY_comma);
  EXPECT_EQ(tree->GetSelection(), top);
  for (const auto& item : {deep, middle, top}) EXPECT_FALSE(tree->IsExpanded(item));
  // On a top-level row it only closes it.
  tree->Expand(top);
  alt(GDK_KEY_comma);
  EXPECT_EQ(tree->GetSelection(), top);
  EXPECT_FALSE(tree->IsExpanded(top));
}

TEST_P(TreeKeys, AltPeriodAndSemicolonStepBetweenThreadsAndStopAtTheEnds) {
  open_orca();
  const std::vector<wxDataViewItem> tops = tree->GetChildren(w->root);
  ASSERT_EQ(tops.size(), 2u);
  wxDataViewItem deep = reach("Glad it helped.");
  ASSERT_TRUE(deep.IsOk());
  const wxDataViewItem thread = tree->GetItemParent(tree->GetItemParent(deep));
  const wxDataViewItem other = thread == tops[0] ? tops[1] : tops[0];
  alt(thread == tops[0] ? GDK_KEY_period : GDK_KEY_semicolon);
  EXPECT_EQ(tree->GetSelection(), other);
  EXPECT_TRUE(tree->IsExpanded(thread)) << "stepping closes nothing";
  // At the ends the end row stays.
  tree->SelectItem(tops.back());
  alt(GDK_KEY_period);
  EXPECT_EQ(tree->GetSelection(), tops.back());
  alt(GDK_KEY_semicolon);
  EXPECT_EQ(tree->GetSelection(), tops.front());
  alt(GDK_KEY_semicolon);
  EXPECT_EQ(tree->GetSelection(), tops.front());
}

// The screen reader reads the toolkit tree's cursor row: the Alt keys move it with the
// selection, so the row they reach is heard and the next arrow key starts from it.
TEST_P(TreeKeys, TheAltKeysMoveTheRowTheScreenReaderReads) {
  if (GetParam()) GTEST_SKIP() << "the self-voicing tree speaks its selection itself";
  open_orca();
  auto* view = GTK_TREE_VIEW(dynamic_cast<wxDataViewCtrl*>(tree->GetWindow())->GtkGetTreeView());
  auto cursor_on_selection = [&] {
    GtkTreePath* cursor = nullptr;
    gtk_tree_view_get_cursor(view, &cursor, nullptr);
    GtkTreeModel* model = nullptr;
    GtkTreeIter selected;
    bool same = false;
    if (cursor && gtk_tree_selection_get_selected(gtk_tree_view_get_selection(view), &model,
                                                  &selected)) {
      GtkTreePath* path = gtk_tree_model_get_path(model, &selected);
      same = gtk_tree_path_compare(cursor, path) == 0;
      gtk_tree_path_free(path);
    }
    if (cursor) gtk_tree_path_free(cursor);
    return same;
  };
  const std::vector<wxDataViewItem> tops = tree->GetChildren(w->root);
  ASSERT_EQ(tops.size(), 2u);
  wxDataViewItem deep = reach("Glad it helped.");
  ASSERT_TRUE(deep.IsOk());
  const wxDataViewItem top = tree->GetItemParent(tree->GetItemParent(deep));
  alt(GDK_KEY_comma);
  ASSERT_EQ(tree->GetSelection(), top);
  EXPECT_TRUE(cursor_on_selection()) << "Alt+comma";
  alt(top == tops[0] ? GDK_KEY_period : GDK_KEY_semicolon);
  ASSERT_NE(tree->GetSelection(), top);
  EXPECT_TRUE(cursor_on_selection()) << "Alt+period or Alt+semicolon";
  // The arrows go on from the row reached, not from where the cursor was before: one step away
  // and back comes to it again.
  const wxDataViewItem reached = tree->GetSelection();
  const bool first = reached == tops.front();
  for (guint key : {first ? GDK_KEY_Down : GDK_KEY_Up, first ? GDK_KEY_Up : GDK_KEY_Down}) {
    press_real_key(w, key, GdkModifierType(0));
    harness::pump(20);
  }
  EXPECT_EQ(tree->GetSelection(), reached);
}

TEST_P(TreeKeys, AltSlashOpensTheWholeBranch) {
  open_orca();
  wxDataViewItem heron = row_with(*tree, "Try restarting");
  ASSERT_TRUE(heron.IsOk());
  tree->SelectItem(heron);
  ASSERT_EQ(tree->GetChildrenCount(heron), 0);
  alt(GDK_KEY_slash);
  EXPECT_TRUE(tree->IsExpanded(heron));
  wxDataViewItem deep = row_with(*tree, "Glad it helped.", heron);
  ASSERT_TRUE(deep.IsOk());
  EXPECT_TRUE(tree->IsExpanded(tree->GetItemParent(deep)));
  EXPECT_EQ(tree->GetSelection(), heron);
}

TEST_P(TreeKeys, WithoutASelectionTheAltKeysDoNothing) {
  open(fetch("p1rule"));  // no comments
  tree = w->comments;
  tree->GetWindow()->SetFocus();
  harness::pump(50);
  for (guint key : {GDK_KEY_comma, GDK_KEY_slash, GDK_KEY_period, GDK_KEY_semicolon}) alt(key);
  EXPECT_FALSE(tree->GetSelection().IsOk());
  EXPECT_TRUE(tree->GetChildren(w->root).empty());
  w->playcomment();
  EXPECT_THAT(harness::played(), IsEmpty());
}

TEST_P(TreeKeys, ASelectedCommentPlaysItsRepliesAndAnothersVote) {
  server->with_world([](standin::World& world) {
    world.vote("t1_c1", 1);  // quiet_heron's, with a reply
    world.vote("t1_c3", 1);  // the user's own
    return 0;
  });
  g.hasmore2 = true;
  open_orca();
  const std::vector<wxDataViewItem> tops = tree->GetChildren(w->root);
  wxDataViewItem heron = row_with(*tree, "Try restarting");
  wxDataViewItem own = row_with(*tree, "Same here");
  ASSERT_TRUE(heron.IsOk() && own.IsOk());
  tree->SelectItem(own);
  size_t mark = harness::played().size();
  tree->SelectItem(heron);
  EXPECT_THAT(played_since(mark),
              ElementsAre("sounds/packs/default/hasmore.ogg", "sounds/packs/default/upvote.ogg"));
  g.hasmore2 = false;
  tree->SelectItem(own);
  mark = harness::played().size();
  tree->SelectItem(heron);
  EXPECT_THAT(played_since(mark), ElementsAre("sounds/packs/default/upvote.ogg"));
  mark = harness::played().size();
  tree->SelectItem(own);
  EXPECT_THAT(played_since(mark), IsEmpty()) << "the user's own vote is not sounded";
}

INSTANTIATE_TEST_SUITE_P(BothTrees, TreeKeys, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Virtual" : "Toolkit"; });

// GTK's own tree wants Shift with Right and Left; the program's takes them plain. GTK's cursor
// (the row the screen reader is told is current, where the next key starts) goes with the
// selection, so that the keys after them start from the row heard.
TEST_F(PostTest, RightAndLeftOpenCloseAndStepInTheToolkitTree) {
  g.virtual_comment_tree = false;
  open(fetch("p2orca"));
  ASSERT_TRUE(comments_loaded());
  auto* toolkit = dynamic_cast<ToolkitCommentTree*>(w->comments);
  ASSERT_NE(toolkit, nullptr);
  CommentTree& tree = *w->comments;
  wxDataViewItem heron = row_with(tree, "Try restarting");
  ASSERT_TRUE(heron.IsOk());
  tree.SelectItem(heron);
  tree.GetWindow()->SetFocus();
  ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, tree.GetWindow()); }));
  // How often the screen reader is told of a new current cell.
  int heard = 0;
  AtkObject* acc = gtk_widget_get_accessible(toolkit->GtkGetTreeView());
  auto record = +[](AtkObject*, gpointer, gpointer out) { ++*static_cast<int*>(out); };
  const gulong handler =
      g_signal_connect(acc, "active-descendant-changed", G_CALLBACK(record), &heard);
  auto cursor = [&] {
    GtkTreePath* path = nullptr;
    gtk_tree_view_get_cursor(GTK_TREE_VIEW(toolkit->GtkGetTreeView()), &path, nullptr);
    wxDataViewItem at = toolkit->GetFocusedItem();
    if (path) gtk_tree_path_free(path);
    return path ? at : wxDataViewItem();
  };
  auto key = [&](guint keyval) {
    heard = 0;
    press_real_key(w, keyval, GdkModifierType(0));
    harness::pump(20);
  };
  auto on = [&](const wxDataViewItem& row) {
    EXPECT_EQ(tree.GetSelection(), row);
    EXPECT_EQ(cursor(), row) << "GTK's cursor stayed on " << tree.GetItemText(cursor());
  };
  key(GDK_KEY_Right);
  EXPECT_TRUE(tree.IsExpanded(heron));
  wxDataViewItem fern = row_with(tree, "That did it, thanks!", heron);
  ASSERT_TRUE(fern.IsOk());
  on(heron);
  key(GDK_KEY_Right);
  on(fern);
  EXPECT_GT(heard, 0);
  // GTK's Down starts from the reply: the row below it, in order of the rows shown.
  const std::vector<wxDataViewItem> replies = tree.GetChildren(heron);
  const std::vector<wxDataViewItem> tops = tree.GetChildren(w->root);
  wxDataViewItem below = replies.back() != fern
                             ? *(std::find(replies.begin(), replies.end(), fern) + 1)
                             : *(std::find(tops.begin(), tops.end(), heron) + 1);
  key(GDK_KEY_Down);
  on(below);
  EXPECT_GT(heard, 0);
  key(GDK_KEY_Up);
  on(fern);
  // The first Left on a reply reaches its parent, and is heard.
  key(GDK_KEY_Left);
  on(heron);
  EXPECT_GT(heard, 0);
  EXPECT_TRUE(tree.IsExpanded(heron));
  key(GDK_KEY_Left);
  on(heron);
  EXPECT_FALSE(tree.IsExpanded(heron));
  key(GDK_KEY_Left);  // a top-level row has nowhere to go
  on(heron);
  g_signal_handler_disconnect(acc, handler);
}

}  // namespace
