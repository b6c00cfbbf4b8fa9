// What the editing of the moderator screen's lists decides without a window: the relationship
// types of the people categories, the rows of the post flair menu and the rule editor's kinds.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "moderation/logic/dispatch.h"
#include "reddit/thing.h"

namespace moderation {

// ---- People ----
// How Reddit names a person's place in a people category: as an invitation, as a removal.
struct PeopleTypes {
  std::string_view invite;
  std::string_view remove;
};
// None for a branch that is no people category.
std::optional<PeopleTypes> people_types(Branch branch);
// The removal of a moderator whose invitation is still pending withdraws the invitation.
inline constexpr std::string_view kWithdrawInvitation = "moderator_invite";

// ---- The post flair menu ----
enum class FlairMenuAction { EditLabel, Flip, Delete };
struct FlairMenuRow {
  FlairMenuAction action;
  std::string label;
};
// "Edit Label.", the switch worded by the template's mod_only, "Delete.".
std::vector<FlairMenuRow> post_flair_menu(const reddit::Thing& flair_template);

// ---- The rule editor ----
inline constexpr std::array<std::string_view, 2> kRuleKinds = {"all", "comment"};
// The kind row a rule starts on: the row of its kind; -1 when no row has it ("link"), or when
// the rule has no kind.
long rule_kind_row(const reddit::Thing& rule);
// The kind "Create." and "Update." send: the focused kind row's, else the rule's own kind, else
// "all".
std::string rule_kind_to_send(long focused_row, const reddit::Thing& rule);

}  // namespace moderation
