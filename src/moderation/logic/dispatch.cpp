/*
 * Turns a row of the items list into an Activation, or into nothing when Enter has no effect
 * there. The list supplies its category, row count and record count; the category then picks the
 * rule that tells item rows from the command row.
 */
#include "moderation/logic/dispatch.h"

namespace moderation {

std::optional<Activation> activation(const ItemList& list, long row) {
  const std::optional<Category> category = list.category();
  if (!category || row < 0 || row >= static_cast<long>(list.row_count())) return std::nullopt;
  const long records = static_cast<long>(list.record_count());
  // Records fill the first rows: with three records and four rows, rows 0 to 2 are items and row 3
  // is not.
  const bool item = row < records;
  // An item row of a category without a command row.
  auto item_only = [&](Branch branch) -> std::optional<Activation> {
    if (!item) return std::nullopt;
    return Activation{branch, false, row};
  };
  // The command row is every row from the records on.
  auto from_records = [&](Branch branch) { return Activation{branch, !item, row}; };
  // The command row is the list's last row, whatever else the list holds.
  auto last_row = [&](Branch branch) -> std::optional<Activation> {
    // Tested before the item rule, so the last row counts as the command row whatever the record
    // count says.
    if (row == static_cast<long>(list.row_count()) - 1) return Activation{branch, true, row};
    return item_only(branch);
  };
  switch (*category) {
    case Category::Conversations:
      return item_only(Branch::Conversation);
    case Category::RemovalReasons:
      return from_records(Branch::RemovalReasons);
    case Category::Reports:
    case Category::Queue:
    case Category::Log:
    case Category::Edited:
    case Category::Unmoderated:
    case Category::Spam:
      return item_only(Branch::ItemScreen);
    case Category::Bans:
      return from_records(Branch::Ban);
    case Category::PostFlairs:
      // Only the row right after the records is the command row here; a row further down gives
      // nothing.
      if (row == records) return Activation{Branch::PostFlair, true, row};
      return item_only(Branch::PostFlair);
    case Category::Settings:
      return item_only(Branch::Settings);
    case Category::WikiContributors:
      return last_row(Branch::WikiContributor);
    case Category::Contributors:
      return last_row(Branch::Contributor);
    case Category::Moderators:
      return last_row(Branch::Moderator);
    case Category::UserFlairs:
      return from_records(Branch::UserFlair);
    case Category::Collections:
      return from_records(Branch::Collection);
    case Category::Rules:
      return from_records(Branch::Rule);
  }
  return std::nullopt;
}

}  // namespace moderation
