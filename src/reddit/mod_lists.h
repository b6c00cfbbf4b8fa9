// The changes a moderator makes to a subreddit's lists: the people with rights in it, its flair
// templates, its collections and its rules.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "reddit/client.h"
#include "reddit/thing.h"

namespace reddit {

// ---- People ----
// POST r/{sr}/api/friend/ with `name` and `type` ("contributor", "wikicontributor",
// "moderator_invite", ...); a moderator invitation also carries permissions = "+all".
void add_relationship(Client& client, std::string_view sr, std::string_view name,
                      std::string_view type);
// POST r/{sr}/api/unfriend/ with `name` and `type`.
void remove_relationship(Client& client, std::string_view sr, std::string_view name,
                         std::string_view type);
// api/v1/{sr}/moderators_invited, page by page until someone named `name` (letter case aside)
// turns up or the pages end: whether that person is invited.
bool is_invited_moderator(Client& client, std::string_view sr, std::string_view name);

// ---- Flair templates ----
enum class FlairKind { Link, User };

// The fields of a template that a change sets; the ones left empty keep their current values.
struct FlairChange {
  std::optional<std::string> text{};
  std::optional<bool> mod_only{};
  std::optional<bool> text_editable{};
};

// POST r/{sr}/api/flairtemplate_v2: a new template with these values and an empty css_class,
// no other field. Reddit answers with the template, its id included.
FlairTemplate create_flair_template(Client& client, std::string_view sr, FlairKind kind,
                                    std::string_view text, bool mod_only, bool text_editable);
// Reads the subreddit's templates of `kind`, then POSTs flairtemplate_v2 for the one whose id is
// `id`: the change, and every field it leaves unset as the template has it now. Throws
// ApiError (ClientException) without a second request when no template has that id.
FlairTemplate update_flair_template(Client& client, std::string_view sr, FlairKind kind,
                                    std::string_view id, const FlairChange& change);
// The form of such an update, from the template as read (exposed for tests).
Params flair_update_form(FlairKind kind, const FlairTemplate& current, const FlairChange& change);
// POST r/{sr}/api/deleteflairtemplate/.
void delete_flair_template(Client& client, std::string_view sr, std::string_view id);

// ---- Collections ----
// POST api/v1/collections/create_collection: answers the new collection.
Collection create_collection(Client& client, std::string_view sr_fullname, std::string_view title,
                             std::string_view description);
void update_collection_description(Client& client, std::string_view collection_id,
                                   std::string_view description);
void update_collection_title(Client& client, std::string_view collection_id,
                             std::string_view title);

// ---- Rules ----
// POST api/add_subreddit_rule: answers the rule as Reddit now holds it.
Rule add_rule(Client& client, std::string_view sr, std::string_view short_name,
              std::string_view description, std::string_view kind);
// POST api/update_subreddit_rule for the rule named `old_short_name`; the violation reason only
// when there is one. Answers the rule as Reddit now holds it.
Rule update_rule(Client& client, std::string_view sr, std::string_view old_short_name,
                 std::string_view short_name, std::string_view description, std::string_view kind,
                 const std::optional<std::string>& violation_reason);
// POST api/remove_subreddit_rule.
void remove_rule(Client& client, std::string_view sr, std::string_view short_name);
// The rule of an add or update reply: json.data.rules, which Reddit sends as the JSON text of
// the rule (an object is taken as it is). BadJSON when the reply holds none.
Rule rule_of_reply(const nlohmann::json& reply);

}  // namespace reddit
