// The self-voicing tree's rows, keys and words, without a window.
#include <gmock/gmock.h>

#include "comments/logic/virtual_tree_model.h"

namespace {

using comments::VirtualTreeModel;
using Id = VirtualTreeModel::Id;
using Key = VirtualTreeModel::Key;
using Action = VirtualTreeModel::Action;

// Top level A (flagged, with A1 and A2), B and C; A1 holds A1x.
class Model : public testing::Test {
 protected:
  void SetUp() override {
    a = m.append(VirtualTreeModel::kRoot, "A");
    b = m.append(VirtualTreeModel::kRoot, "B");
    c = m.append(VirtualTreeModel::kRoot, "C");
    a1 = m.append(a, "A1");
    a2 = m.append(a, "A2");
    a1x = m.append(a1, "A1x");
    m.set_has_children(a, true);
  }
  // Carries out a key as the control does for selections, expansions and collapses.
  Action press(Key key) {
    Action act = m.key_action(key);
    if (act.kind == Action::Select) m.select(act.item);
    if (act.kind == Action::Expand) m.set_expanded(act.item, true);
    if (act.kind == Action::Collapse) m.set_expanded(act.item, false);
    return act;
  }
  VirtualTreeModel m;
  Id a, b, c, a1, a2, a1x;
};

TEST_F(Model, VisibleOrderFollowsExpansion) {
  EXPECT_EQ(m.visible(), (std::vector<Id>{a, b, c}));
  m.set_expanded(a, true);
  m.set_expanded(a1x, true);  // no children: changes nothing
  EXPECT_EQ(m.visible(), (std::vector<Id>{a, a1, a2, b, c}));
  m.set_expanded(a1, true);
  EXPECT_EQ(m.visible(), (std::vector<Id>{a, a1, a1x, a2, b, c}));
  EXPECT_EQ(m.prev_visible(a1), a);
  EXPECT_EQ(m.prev_visible(a), a);
  m.set_expanded(a, false);
  EXPECT_EQ(m.prev_visible(a1x), a1x);  // hidden
  EXPECT_EQ(m.prev_visible(VirtualTreeModel::kRoot), std::nullopt);
  EXPECT_EQ(m.depth(a), 0);
  EXPECT_EQ(m.depth(a1x), 2);
}

TEST_F(Model, RemovedItemsStayInvalidAndTakeTheSelectionWithThem) {
  m.select(a2);
  m.remove(a);
  EXPECT_FALSE(m.contains(a2));
  EXPECT_EQ(m.selection(), std::nullopt);
  EXPECT_EQ(m.children(VirtualTreeModel::kRoot), (std::vector<Id>{b, c}));
  m.clear();
  EXPECT_TRUE(m.children(VirtualTreeModel::kRoot).empty());
  Id fresh = m.append(VirtualTreeModel::kRoot, "new");
  EXPECT_FALSE(m.contains(a));  // identifiers are never given twice
  EXPECT_NE(fresh, a);
  // An item made under a parent that is gone is reachable from nowhere.
  Id orphan = m.append(a, "lost");
  EXPECT_TRUE(m.contains(orphan));
  EXPECT_EQ(m.parent(orphan), std::nullopt);
  EXPECT_EQ(m.visible(), (std::vector<Id>{fresh}));
}

TEST_F(Model, KeysMoveExpandAndCollapseAsATreeDoes) {
  struct Step {
    Key key;
    Action::Kind kind;
    Id selected_after;
  };
  // Starts with nothing selected: any key selects the first row.
  EXPECT_EQ(press(Key::Other).kind, Action::Select);
  EXPECT_EQ(m.selection(), a);
  const std::vector<Step> steps = {
      {Key::Up, Action::Select, a},      {Key::Right, Action::Expand, a},
      {Key::Right, Action::Select, a1},  {Key::Right, Action::Expand, a1},
      {Key::Right, Action::Select, a1x}, {Key::Right, Action::Consume, a1x},
      {Key::Left, Action::Select, a1},   {Key::Left, Action::Collapse, a1},
      {Key::Down, Action::Select, a2},   {Key::End, Action::Select, c},
      {Key::Down, Action::Select, c},    {Key::Left, Action::Consume, c},
      {Key::Home, Action::Select, a},    {Key::Left, Action::Collapse, a},
      {Key::Left, Action::Consume, a},   {Key::Enter, Action::Activate, a},
      {Key::Other, Action::Pass, a},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    Action act = press(steps[i].key);
    EXPECT_EQ(act.kind, steps[i].kind) << "step " << i;
    EXPECT_EQ(m.selection(), steps[i].selected_after) << "step " << i;
  }
  // A selection hidden under a collapsed branch counts as the first row.
  m.select(a1x);
  EXPECT_EQ(m.key_action(Key::Down).item, b);
  EXPECT_EQ(m.key_action(Key::Up).item, a);
  VirtualTreeModel empty;
  EXPECT_EQ(empty.key_action(Key::Down).kind, Action::Pass);
}

TEST_F(Model, AnnouncementSaysTheLevelOnlyWhenItChanges) {
  std::optional<int> level;
  m.select(a);
  EXPECT_EQ(m.announcement(level), "level 1, collapsed, A");
  m.select(b);
  EXPECT_EQ(m.announcement(level), "B");
  m.set_expanded(a, true);
  m.select(a1);
  EXPECT_EQ(m.announcement(level), "level 2, collapsed, A1");
  m.select(a);
  EXPECT_EQ(m.announcement(level), "level 1, expanded, A");
  m.set_text(b, "\r\n  two\r\nwords \n");
  m.select(b);
  EXPECT_EQ(m.announcement(level), "two  words");
  m.set_text(c, " ");
  m.select(c);
  EXPECT_EQ(m.announcement(level), "");
}

}  // namespace
