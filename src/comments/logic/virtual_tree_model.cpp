/*
 * Keeps a tree of text rows with one selection, and works out the visible order, the effect of
 * keys and the spoken text. Nodes live in one map by identifier, and each holds its parent's
 * identifier and an ordered list of its children's, so both sides must change together when items
 * are added or removed. Key handling changes nothing itself: it returns an action, which the
 * caller applies through the selection and expansion setters. Afterwards the announcement
 * describes the new selection.
 */
#include "comments/logic/virtual_tree_model.h"

#include <algorithm>

namespace comments {

VirtualTreeModel::VirtualTreeModel() { nodes_.emplace(kRoot, Node{}); }

const VirtualTreeModel::Node* VirtualTreeModel::find(Id id) const {
  auto it = nodes_.find(id);
  return it == nodes_.end() ? nullptr : &it->second;
}

VirtualTreeModel::Node* VirtualTreeModel::find(Id id) {
  auto it = nodes_.find(id);
  return it == nodes_.end() ? nullptr : &it->second;
}

VirtualTreeModel::Id VirtualTreeModel::append(Id parent, std::string text) {
  return insert(parent, static_cast<std::size_t>(-1), std::move(text));
}

// Identifiers only count up, and clear() does not reset the counter, so an old identifier cannot
// come to mean a new item.
VirtualTreeModel::Id VirtualTreeModel::insert(Id parent, std::size_t pos, std::string text) {
  const Id id = next_id_++;
  Node node;
  node.text = std::move(text);
  node.parent = parent;
  Node* p = find(parent);
  // The flag is settled here for good. If the parent's identifier is given out only later, that
  // later item does not list this one as a child, and the flag keeps parent() from claiming
  // otherwise.
  node.reachable = p != nullptr;
  // A position past the end is cut to the end: 5 in a list of 2 becomes 2. append() relies on this
  // by passing the largest possible value.
  if (p) p->children.insert(p->children.begin() + std::min(pos, p->children.size()), id);
  nodes_.emplace(id, std::move(node));
  return id;
}

void VirtualTreeModel::clear() {
  nodes_.clear();
  nodes_.emplace(kRoot, Node{});
  selection_.reset();
}

std::vector<VirtualTreeModel::Id> VirtualTreeModel::remove(Id id) {
  std::vector<Id> removed;
  if (id == kRoot) {
    // The identifiers are collected before clear() empties the map, and come in no particular
    // order.
    for (const auto& [item, node] : nodes_)
      if (item != kRoot) removed.push_back(item);
    clear();
    return removed;
  }
  Node* node = find(id);
  if (!node) return removed;
  // The parent's list must drop the item, or it would keep an identifier that no longer exists.
  if (node->reachable) {
    if (Node* p = find(node->parent)) std::erase(p->children, id);
  }
  std::vector<Id> stack{id};
  while (!stack.empty()) {
    Id at = stack.back();
    stack.pop_back();
    auto it = nodes_.find(at);
    if (it == nodes_.end()) continue;
    // The children are copied to the stack before the erase destroys their list. The last child is
    // taken first: removing 1 with children 2 and 3 returns 1, 3, 2.
    stack.insert(stack.end(), it->second.children.begin(), it->second.children.end());
    nodes_.erase(it);
    removed.push_back(at);
  }
  if (selection_ && !contains(*selection_)) selection_.reset();
  return removed;
}

// The root reads as empty even if a text was set on it. The static string gives the returned
// reference something lasting to refer to.
const std::string& VirtualTreeModel::text(Id id) const {
  static const std::string empty;
  const Node* n = find(id);
  return n && id != kRoot ? n->text : empty;
}

void VirtualTreeModel::set_text(Id id, std::string text) {
  if (Node* n = find(id)) n->text = std::move(text);
}

void VirtualTreeModel::set_has_children(Id id, bool value) {
  if (Node* n = find(id)) n->has_children = value;
}

bool VirtualTreeModel::has_children_flag(Id id) const {
  const Node* n = find(id);
  return n && n->has_children;
}

// The flag lets an item show as expandable before its children have been added.
bool VirtualTreeModel::item_has_children(Id id) const {
  const Node* n = find(id);
  return n && (n->has_children || !n->children.empty());
}

std::size_t VirtualTreeModel::children_count(Id id) const {
  const Node* n = find(id);
  return n ? n->children.size() : 0;
}

const std::vector<VirtualTreeModel::Id>& VirtualTreeModel::children(Id id) const {
  static const std::vector<Id> none;
  const Node* n = find(id);
  return n ? n->children : none;
}

std::optional<VirtualTreeModel::Id> VirtualTreeModel::parent(Id id) const {
  const Node* n = find(id);
  if (!n || id == kRoot || !n->reachable || !contains(n->parent)) return std::nullopt;
  return n->parent;
}

std::optional<VirtualTreeModel::Id> VirtualTreeModel::child_at(Id id, std::size_t index) const {
  const Node* n = find(id);
  if (!n || index >= n->children.size()) return std::nullopt;
  return n->children[index];
}

bool VirtualTreeModel::expanded(Id id) const {
  const Node* n = find(id);
  return n && n->expanded;
}

void VirtualTreeModel::set_expanded(Id id, bool value) {
  if (Node* n = find(id)) n->expanded = value;
}

std::vector<VirtualTreeModel::Id> VirtualTreeModel::visible() const {
  std::vector<Id> out;
  const Node* root = find(kRoot);
  // Each frame walks one list of children; an expanded child opens a frame of its own.
  std::vector<std::pair<const std::vector<Id>*, std::size_t>> stack{{&root->children, 0}};
  while (!stack.empty()) {
    auto& [list, index] = stack.back();
    if (index >= list->size()) {
      stack.pop_back();
      continue;
    }
    // The index moves on before a new frame is pushed, because growing the stack can move the
    // frames and leave these references dangling.
    Id id = (*list)[index++];
    const Node* n = find(id);
    if (!n) continue;
    out.push_back(id);
    // Children of a collapsed item are skipped whole, though their own expanded flags stay as they
    // were. With 1 expanded over 3, and 2 beside it, the order is 1, 3, 2.
    if (n->expanded && !n->children.empty()) stack.emplace_back(&n->children, 0);
  }
  return out;
}

std::optional<VirtualTreeModel::Id> VirtualTreeModel::prev_visible(Id id) const {
  if (!is_item(id)) return std::nullopt;
  std::vector<Id> order = visible();
  auto it = std::find(order.begin(), order.end(), id);
  if (it == order.end() || it == order.begin()) return id;
  return *(it - 1);
}

// An item made under a parent that did not exist also gives 0, since parent() has nothing to
// return for it.
int VirtualTreeModel::depth(Id id) const {
  int d = 0;
  for (auto p = parent(id); p && *p != kRoot; p = parent(*p)) ++d;
  return d;
}

bool VirtualTreeModel::select(Id id) {
  if (!is_item(id)) return false;
  // An empty selection differs from every identifier, so the first selection counts as a change.
  bool changed = selection_ != id;
  selection_ = id;
  return changed;
}

void VirtualTreeModel::set_selection_quietly(Id id) {
  if (is_item(id)) selection_ = id;
}

VirtualTreeModel::Action VirtualTreeModel::key_action(Key key) const {
  std::vector<Id> order = visible();
  if (order.empty()) return {Action::Pass};
  // This comes before the switch, so without a selection any key, even Enter or Other, leads to
  // the first row.
  if (!selection_ || !is_item(*selection_)) return {Action::Select, order.front()};
  const Id sel = *selection_;
  auto it = std::find(order.begin(), order.end(), sel);
  // A selection hidden under a collapsed branch counts as the first row.
  const std::size_t pos = it == order.end() ? 0 : static_cast<std::size_t>(it - order.begin());
  switch (key) {
    case Key::Up:
      // At either edge the same row is selected again instead of the key being passed on. With 3
      // rows, Down at position 2 gives min(3, 2), which is 2.
      return {Action::Select, order[pos == 0 ? 0 : pos - 1]};
    case Key::Down:
      return {Action::Select, order[std::min(pos + 1, order.size() - 1)]};
    case Key::Home:
      return {Action::Select, order.front()};
    case Key::End:
      return {Action::Select, order.back()};
    case Key::Right:
      // The first press opens the item and the next goes to its first child. An open item that has
      // the flag but no children just consumes the key.
      if (item_has_children(sel) && !expanded(sel)) return {Action::Expand, sel};
      if (auto first = child_at(sel, 0)) return {Action::Select, *first};
      return {Action::Consume};
    case Key::Left:
      // The first press closes the item and the next goes to its parent. A top-level item consumes
      // the key, because the root is not a row and must not be selected.
      if (expanded(sel)) return {Action::Collapse, sel};
      if (auto p = parent(sel); p && *p != kRoot) return {Action::Select, *p};
      return {Action::Consume};
    case Key::Enter:
      return {Action::Activate, sel};
    case Key::Other:
      break;
  }
  return {Action::Pass};
}

std::string VirtualTreeModel::spoken_text(std::string_view text) {
  std::string out(text);
  // With line breaks turned to blanks first, the trimming below need not look for them. Blanks
  // inside the text stay, so "\r\n" between two words becomes two blanks.
  std::replace(out.begin(), out.end(), '\r', ' ');
  std::replace(out.begin(), out.end(), '\n', ' ');
  const char* space = " \t\v\f";
  size_t first = out.find_first_not_of(space);
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of(space) - first + 1);
}

std::string VirtualTreeModel::announcement(std::optional<int>& last_level) const {
  if (!selection_ || !is_item(*selection_)) return {};
  const Id sel = *selection_;
  std::vector<std::string> parts;
  const int level = depth(sel) + 1;
  // The caller keeps the last level between calls. An empty one differs from any level, so the
  // first announcement names it; a top-level item has depth 0 and is spoken as level 1.
  if (last_level != level) {
    parts.push_back("level " + std::to_string(level));
    last_level = level;
  }
  // An expanded item says so even without children. One that is neither expanded nor expandable
  // gets no state word.
  if (expanded(sel)) {
    parts.push_back("expanded");
  } else if (item_has_children(sel)) {
    parts.push_back("collapsed");
  }
  if (std::string t = spoken_text(text(sel)); !t.empty()) parts.push_back(std::move(t));
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

}  // namespace comments
