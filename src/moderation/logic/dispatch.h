// Enter on a row of the moderator screen's items list: which branch takes it, and whether the
// row counts as the category's command row.
#pragma once

#include <optional>

#include "moderation/logic/item_list.h"

namespace moderation {

enum class Branch {
  Conversation,     // the conversation reader
  RemovalReasons,   // the removal reasons menu, for every row
  ItemScreen,       // the queue, report and log item screen
  Ban,              // the ban screen; the command row: a new ban
  PostFlair,        // the post flair menu; the command row: a new template
  Settings,         // the settings editor
  WikiContributor,  // removal; the command row: an invitation
  Contributor,
  Moderator,
  UserFlair,  // editing a template; the command row: a new one
  Collection,
  Rule,
};

struct Activation {
  Branch branch;
  bool command = false;  // the command row ("Add", "Add.", "Invite.", "New.")
  long row = -1;
};

// What Enter on `row` does, by the category whose rows `list` shows (never by a row of the
// category list that has merely moved); nothing for no category or a row with nothing behind it.
std::optional<Activation> activation(const ItemList& list, long row);

}  // namespace moderation
