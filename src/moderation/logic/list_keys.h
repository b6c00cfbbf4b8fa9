// Delete, Alt+Up and Alt+Down on the moderator screen's items list without a window: which
// command a key is in which category, what is asked and said, and the order sent after a move.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "moderation/logic/categories.h"
#include "moderation/logic/item_list.h"

namespace moderation {

enum class ListKey { Delete, Up, Down, Other };

enum class ListCommand {
  None,  // the key goes on to the list
  Delete,
  MoveUp,
  MoveDown,
};

// Delete (with any modifiers) deletes collections and user flair templates; Alt+Up and
// Alt+Down move rules and flair templates. Nothing for any other category or key.
ListCommand list_command(std::optional<Category> category, ListKey key, bool alt);

// "Are you sure you wish to delete this collection?" or "... this flair?".
std::string_view delete_question(Category category);
// What a failed deletion says before the error's explanation.
std::string_view delete_failure(Category category);

inline constexpr std::string_view kNoFurtherUp = "You can't move any further up.";
inline constexpr std::string_view kNoFurtherDown = "You can't move any further down.";
inline constexpr std::string_view kMoveFailed = "an error occurred while moving this item.";

// The row item `row` moves to, or none when it is the first (up) or the last item (down).
std::optional<std::size_t> move_target(std::size_t row, bool up, std::size_t items);

// What Reddit is sent after items `a` and `b` of `list` changed places: every template's `id`,
// or every rule's `short_name`, in the new order. `list` itself is left as it is.
std::vector<std::string> order_after_swap(const ItemList& list, std::size_t a, std::size_t b);

}  // namespace moderation
