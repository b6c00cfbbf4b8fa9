// The items, selection and key movement of the self-voicing comment tree, without any window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace comments {

// A tree of text rows below an invisible root. Items are named by identifiers; 0 is the root,
// which always exists. Identifiers are never given twice in the life of a model, so the
// identifier of a removed item stays invalid for good. Nothing is cached: the visible order is
// worked out from the items at every use.
class VirtualTreeModel {
 public:
  using Id = std::uint64_t;
  static constexpr Id kRoot = 0;

  VirtualTreeModel();

  // True for the root and every item not removed.
  bool contains(Id id) const { return nodes_.count(id) > 0; }
  // True for an item other than the root.
  bool is_item(Id id) const { return id != kRoot && contains(id); }

  // A new last child of `parent`. Under a parent that does not exist the item is kept but
  // reachable from nowhere.
  Id append(Id parent, std::string text);
  // A new child of `parent` at place `pos` (the end when past it).
  Id insert(Id parent, std::size_t pos, std::string text);
  // Removes every item but the root, and the selection.
  void clear();
  // Removes the item with its branch and returns what went; the selection goes when it lay
  // in the branch. Removing the root removes every item.
  std::vector<Id> remove(Id id);

  const std::string& text(Id id) const;  // "" for no item
  void set_text(Id id, std::string text);
  void set_has_children(Id id, bool value);
  bool has_children_flag(Id id) const;
  // The flag, or at least one child.
  bool item_has_children(Id id) const;
  std::size_t children_count(Id id) const;  // direct children only
  const std::vector<Id>& children(Id id) const;
  // The parent; kRoot for a top-level item; nullopt for the root and for no item.
  std::optional<Id> parent(Id id) const;
  // The child at `index` of the current children (walks with a cookie, as tree controls do).
  std::optional<Id> child_at(Id id, std::size_t index) const;

  bool expanded(Id id) const;
  void set_expanded(Id id, bool value);

  // Top to bottom: the root's children, each followed by its own when it is expanded.
  std::vector<Id> visible() const;
  // The item shown just above; the item itself when it is first or hidden; nullopt for none.
  std::optional<Id> prev_visible(Id id) const;
  // Ancestors between the item and the root: 0 for a top-level item.
  int depth(Id id) const;

  std::optional<Id> selection() const { return selection_; }
  // Returns whether the selection changed. An item that does not exist changes nothing.
  bool select(Id id);
  // Sets the selection without it counting as a change (the first focus of the control).
  void set_selection_quietly(Id id);

  // What a key does to the tree (the control carries it out).
  enum class Key { Up, Down, Home, End, Right, Left, Enter, Other };
  struct Action {
    enum Kind { Pass, Consume, Select, Expand, Collapse, Activate } kind = Pass;
    Id item = kRoot;
  };
  Action key_action(Key key) const;

  // What the control says for the selected item: "level 2, collapsed, text", the level only
  // when it differs from `last_level`, which is then updated. Empty parts are left out.
  std::string announcement(std::optional<int>& last_level) const;
  // The row text as spoken: line breaks as blanks, no white space around it.
  static std::string spoken_text(std::string_view text);

 private:
  struct Node {
    std::string text;
    Id parent = kRoot;
    bool reachable = true;  // made under an existing parent
    bool expanded = false;
    bool has_children = false;
    std::vector<Id> children;
  };
  const Node* find(Id id) const;
  Node* find(Id id);

  std::unordered_map<Id, Node> nodes_;
  Id next_id_ = 1;
  std::optional<Id> selection_;
};

}  // namespace comments
