/*
 * Turns keys on the items list into commands and works out what a move means. A caller asks
 * list_command first, then move_target for the destination row, and order_after_swap for the keys
 * in their new order. Nothing here changes the list.
 */
#include "moderation/logic/list_keys.h"

namespace moderation {

ListCommand list_command(std::optional<Category> category, ListKey key, bool alt) {
  // ItemList has no category while a load is running, so no key is a command then.
  if (!category) return ListCommand::None;
  const Category c = *category;
  if (key == ListKey::Delete)
    return c == Category::Collections || c == Category::UserFlairs ? ListCommand::Delete
                                                                   : ListCommand::None;
  if (!alt || (key != ListKey::Up && key != ListKey::Down)) return ListCommand::None;
  if (c != Category::Rules && c != Category::UserFlairs && c != Category::PostFlairs)
    return ListCommand::None;
  return key == ListKey::Up ? ListCommand::MoveUp : ListCommand::MoveDown;
}

// Every category but Collections gets the flair wording, which fits because list_command gives
// Delete for collections and user flairs only.
std::string_view delete_question(Category category) {
  return category == Category::Collections ? "Are you sure you wish to delete this collection?"
                                           : "Are you sure you wish to delete this flair?";
}

std::string_view delete_failure(Category category) {
  return category == Category::Collections ? "an error occurred while deleting your collection."
                                           : "an error occurred while deleting your flair.";
}

std::optional<std::size_t> move_target(std::size_t row, bool up, std::size_t items) {
  if (row >= items) return std::nullopt;
  // Row 0 is tested before subtracting, as the unsigned index would wrap round.
  if (up) return row == 0 ? std::nullopt : std::optional<std::size_t>(row - 1);
  return row + 1 >= items ? std::nullopt : std::optional<std::size_t>(row + 1);
}

// Swaps a copy of the keys, so `list` must still be in its old order: after ItemList::swap the
// same call would give the order from before the move. With ids x, y, z and items 0 and 1 the
// result is y, x, z. An index out of range leaves the order as it stands.
std::vector<std::string> order_after_swap(const ItemList& list, std::size_t a, std::size_t b) {
  const char* key = list.category() == Category::Rules ? "short_name" : "id";
  std::vector<std::string> order;
  for (const Record& record : list.records()) order.push_back(record.thing.str(key));
  if (a < order.size() && b < order.size()) std::swap(order[a], order[b]);
  return order;
}

}  // namespace moderation
