/*
 * Small decisions behind the list editors, each worked out from its arguments alone with no stored
 * state. The two rule functions belong together: rule_kind_row picks the row to start on, and
 * rule_kind_to_send turns the row focused at the end back into a kind.
 */
#include "moderation/logic/list_edits.h"

namespace moderation {

std::optional<PeopleTypes> people_types(Branch branch) {
  switch (branch) {
    case Branch::WikiContributor:
      return PeopleTypes{"wikicontributor", "wikicontributor"};
    case Branch::Contributor:
      return PeopleTypes{"contributor", "contributor"};
    case Branch::Moderator:
      return PeopleTypes{"moderator_invite", "moderator"};
    default:
      return std::nullopt;
  }
}

std::vector<FlairMenuRow> post_flair_menu(const reddit::Thing& flair_template) {
  // The middle label names the state the switch leads to, not the present one.
  return {{FlairMenuAction::EditLabel, "Edit Label."},
          {FlairMenuAction::Flip, flair_template.boolean("mod_only") ? "Set as anyone can use this."
                                                                     : "Set as moderator only."},
          {FlairMenuAction::Delete, "Delete."}};
}

long rule_kind_row(const reddit::Thing& rule) {
  const std::optional<std::string> kind = rule.opt_str("kind");
  if (!kind) return -1;
  for (std::size_t i = 0; i < kRuleKinds.size(); ++i)
    if (kRuleKinds[i] == *kind) return static_cast<long>(i);
  return -1;
}

// The fallback keeps a kind that has no row. A "link" rule starts on row -1, and if no row is
// focused "link" is sent again, while row 1 sends "comment". A rule with a missing or empty kind
// gives "all".
std::string rule_kind_to_send(long focused_row, const reddit::Thing& rule) {
  if (focused_row >= 0 && focused_row < static_cast<long>(kRuleKinds.size()))
    return std::string(kRuleKinds[static_cast<std::size_t>(focused_row)]);
  if (const std::optional<std::string> own = rule.opt_str("kind"); own && !own->empty())
    return *own;
  return "all";
}

}  // namespace moderation
