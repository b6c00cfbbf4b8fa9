// Moderation: a moderator's changes to a subreddit's settings, collections, flair templates,
// rules and removal reasons.
#include <algorithm>
#include <map>
#include <set>

#include "standin/world.h"
#include "standin/world/shapes.h"

namespace standin {

using namespace shapes;

namespace {

// The index of the element whose `key` is `value`, or -1.
long index_of(const json& list, const char* key, const std::string& value) {
  // Elements that are not objects are passed over, and of several matches the first wins.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].is_object() && list[i].value(key, "") == value) return static_cast<long>(i);
  return -1;
}

// `list` in the order of `keys`, when the keys are exactly the elements' `key`s.
bool reorder(json& list, const char* key, const std::vector<std::string>& keys) {
  // Equal length, every key found and no element used twice together prove that the keys are a
  // full reordering.
  if (keys.size() != list.size()) return false;
  json out = json::array();
  std::set<long> taken;
  for (const std::string& k : keys) {
    const long at = index_of(list, key, k);
    // For a list of a and b, the keys a, a pass the length check but fail here, as the second
    // insert finds the index taken.
    if (at < 0 || !taken.insert(at).second) return false;
    out.push_back(list[static_cast<size_t>(at)]);
  }
  // The list is replaced only after the last key has passed, so a refusal leaves it as it was.
  list = out;
  return true;
}

}  // namespace

// The fullname must belong to a stored record with a display_name; otherwise nothing changes.
bool World::update_setting(const std::string& sr_fullname, const std::string& key,
                           const json& value) {
  auto sub = things_.find(sr_fullname);
  if (sub == things_.end() || !sub->second.contains("display_name")) return false;
  // The update names a few settings otherwise than the settings list does.
  static const std::map<std::string, std::string> listed = {{"type", "subreddit_type"},
                                                            {"link_type", "content_options"},
                                                            {"header_title", "header_hover_text"},
                                                            {"allow_top", "default_set"},
                                                            {"lang", "language"}};
  auto renamed = listed.find(key);
  // Indexing creates the subreddit's entry and its "settings" when they are not there yet, so a
  // subreddit that was never seeded can be edited too.
  json& settings = moderation_[lower(sub->second["display_name"].get<std::string>())]["settings"];
  if (!settings.is_object()) settings = json::object();
  // A key from the table is stored under its listed name, so "type" ends up as "subreddit_type";
  // other keys are kept as given.
  settings[renamed == listed.end() ? key : renamed->second] = value;
  return true;
}

// Only the collection id is known, so the subreddits are searched in turn until one has it.
bool World::delete_collection(const std::string& collection_id) {
  for (auto& [name, lists] : moderation_) {
    // Checked before indexing, since operator[] would add an empty "collections" entry to each
    // subreddit passed on the way.
    if (!lists.contains("collections")) continue;
    json& collections = lists["collections"];
    const long at = index_of(collections, "collection_id", collection_id);
    if (at < 0) continue;
    collections.erase(static_cast<size_t>(at));
    return true;
  }
  return false;
}

// `kind` is the key of the template list itself, such as "link_flair". The ids must name every
// template of that kind exactly once.
bool World::order_flair_templates(const std::string& name, const std::string& kind,
                                  const std::vector<std::string>& ids) {
  auto it = moderation_.find(lower(name));
  if (it == moderation_.end() || !it->second.contains(kind)) return false;
  return reorder(it->second[kind], "id", ids);
}

bool World::order_rules(const std::string& name, const std::vector<std::string>& short_names) {
  auto it = rules_.find(lower(name));
  if (it == rules_.end() || !it->second.contains("rules")) return false;
  json& rules = it->second["rules"];
  if (!reorder(rules, "short_name", short_names)) return false;
  // Priority repeats a rule's position counted from 0, so it has to be rewritten after a reorder.
  for (size_t i = 0; i < rules.size(); ++i) rules[i]["priority"] = i;
  return true;
}

// An unknown subreddit gives an empty list, and a rule without a short name gives an empty string
// in its place.
std::vector<std::string> World::rule_names(const std::string& name) const {
  std::vector<std::string> out;
  auto it = rules_.find(lower(name));
  if (it == rules_.end()) return out;
  for (const auto& rule : it->second.value("rules", json::array()))
    out.push_back(rule.value("short_name", ""));
  return out;
}

// Returns the stored record so that the caller learns the new id.
json World::add_removal_reason(const std::string& name, const std::string& title,
                               const std::string& message) {
  json reason = {{"id", "reason" + next_id()}, {"title", title}, {"message", message}};
  json& reasons = moderation_[lower(name)]["removal_reasons"];
  // The entry is null when the indexing above has just created it.
  if (!reasons.is_array()) reasons = json::array();
  reasons.push_back(reason);
  return reason;
}

bool World::update_removal_reason(const std::string& name, const std::string& id,
                                  const std::string& title, const std::string& message) {
  // mod_list gives a copy, and an empty array when there is nothing, so looking for an unknown id
  // creates no entries.
  json reasons = mod_list(name, "removal_reasons");
  const long at = index_of(reasons, "id", id);
  if (at < 0) return false;
  // The index found in the copy holds for the stored list, as nothing changes between the two; the
  // write has to go here to last.
  json& reason = moderation_[lower(name)]["removal_reasons"][static_cast<size_t>(at)];
  reason["title"] = title;
  reason["message"] = message;
  return true;
}

bool World::delete_removal_reason(const std::string& name, const std::string& id) {
  // The search runs on a copy here too; the erase below goes to the stored list.
  const long at = index_of(mod_list(name, "removal_reasons"), "id", id);
  if (at < 0) return false;
  moderation_[lower(name)]["removal_reasons"].erase(static_cast<size_t>(at));
  return true;
}

}  // namespace standin
