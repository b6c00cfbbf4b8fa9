// A moderator's changes to a moderated subreddit's lists: people, flair templates, collections
// and rules, each kept so that the next read shows it.
#include <algorithm>

#include "standin/world.h"
#include "standin/world/shapes.h"

namespace standin {

using namespace shapes;

namespace {

// The list of `which` inside a subreddit's data, or null when there is none.
json* list_in(json& lists, const std::string& which) {
  if (!lists.is_object()) return nullptr;
  auto it = lists.find(which);
  // Points into the stored data, so changes made through it last. It must not be used after that
  // list is removed or replaced.
  return it != lists.end() && it->is_array() ? &*it : nullptr;
}

// Letter case is ignored, as it is for the keys of the maps, so "Alice" and "alice" are one
// person.
bool same_name(const json& person, const std::string& who) {
  return person.is_object() && lower(person.value("name", "")) == lower(who);
}

// A rule as the rules read answers it; its HTML made from the description, left out when empty.
void shape_rule(json& rule) {
  const std::string description = rule.value("description", "");
  // Erasing matters on an update: a rule whose description has been emptied would otherwise keep
  // its old HTML.
  if (description.empty())
    rule.erase("description_html");
  else
    rule["description_html"] = md_html(description);
}

}  // namespace

void World::add_redditor(const std::string& name) {
  // An id of its own, so that listings paged by "t2_" + id tell the redditors apart.
  users_[name] = {
      {"name", name}, {"id", "u" + lower(name)}, {"link_karma", 1}, {"comment_karma", 1}};
}

// False means only that the redditor is unknown. Someone already on the list is left as they are
// and the answer is still true.
bool World::add_mod_person(const std::string& name, const std::string& which,
                           const std::string& who) {
  const json user = redditor(who);
  if (user.is_null()) return false;
  // The account's own spelling is stored, not the one the caller typed.
  const std::string real = user["data"]["name"];
  // Moderators live in moderators_, inside the "data" and "children" of a listing; the other lists
  // sit directly under the subreddit in moderation_.
  if (which == "moderators") {
    json& children = moderators_[lower(name)]["data"]["children"];
    if (!children.is_array()) children = json::array();
    if (std::none_of(children.begin(), children.end(),
                     [&](const json& p) { return same_name(p, who); }))
      children.push_back({{"name", real},
                          {"id", "t2_" + lower(real)},
                          {"date", clock_},
                          {"mod_permissions", {"all"}},
                          {"author_flair_text", nullptr}});
    return true;
  }
  // Each level is created when it is missing, so the first person can be added to a subreddit that
  // has no lists yet.
  json& lists = moderation_[lower(name)];
  if (!lists.is_object()) lists = json::object();
  json& list = lists[which];
  if (!list.is_array()) list = json::array();
  if (std::none_of(list.begin(), list.end(), [&](const json& p) { return same_name(p, who); }))
    list.push_back({{"name", real},
                    {"id", "t2_" + lower(real)},
                    {"date", clock_},
                    {"rel_id", "rb_" + lower(real)}});
  return true;
}

// True only when someone was really taken off the list.
bool World::remove_mod_person(const std::string& name, const std::string& which,
                              const std::string& who) {
  json* list = nullptr;
  if (which == "moderators") {
    // find is used so that a removal from an unknown subreddit does not create an entry for it.
    auto it = moderators_.find(lower(name));
    if (it != moderators_.end() && it->second.contains("data"))
      list = list_in(it->second["data"], "children");
  } else if (auto it = moderation_.find(lower(name)); it != moderation_.end()) {
    list = list_in(it->second, which);
  }
  if (!list) return false;
  // remove_if does not say whether it matched, so the sizes before and after decide the answer.
  const auto before = list->size();
  list->erase(
      std::remove_if(list->begin(), list->end(), [&](const json& p) { return same_name(p, who); }),
      list->end());
  return list->size() != before;
}

json World::add_flair_template(const std::string& name, const std::string& kind, json fields) {
  json& lists = moderation_[lower(name)];
  if (!lists.is_object()) lists = json::object();
  json& templates = lists[kind];
  if (!templates.is_array()) templates = json::array();
  // Assigned outright, so an id among the caller's fields is replaced. The kind goes in front, as
  // in "link_flair-" and then the next id.
  fields["id"] = kind + "-" + next_id();
  fill(fields, {{"type", "text"},
                {"text", ""},
                {"text_color", "dark"},
                {"background_color", ""},
                {"css_class", ""},
                {"mod_only", false},
                {"text_editable", false},
                {"richtext", json::array()}});
  // These two fields belong to user flair alone.
  if (kind == "user_flair") fill(fields, {{"allowable_content", "all"}, {"max_emojis", 10}});
  templates.push_back(fields);
  return fields;
}

// The caller gives no kind, so both lists are searched, link flair first. Null means that the
// subreddit or the template was not found.
json World::update_flair_template(const std::string& name, const std::string& id,
                                  const json& fields) {
  auto it = moderation_.find(lower(name));
  if (it == moderation_.end()) return nullptr;
  for (const char* kind : {"link_flair", "user_flair"})
    if (json* templates = list_in(it->second, kind))
      for (json& t : *templates)
        if (t.value("id", "") == id) {
          // Only the keys given are overwritten; the rest of the template stays. An "id" among
          // them would change the template's id as well.
          for (auto f = fields.begin(); f != fields.end(); ++f) t[f.key()] = f.value();
          return t;
        }
  return nullptr;
}

bool World::delete_flair_template(const std::string& name, const std::string& id) {
  auto it = moderation_.find(lower(name));
  if (it == moderation_.end()) return false;
  for (const char* kind : {"link_flair", "user_flair"})
    if (json* templates = list_in(it->second, kind))
      for (auto t = templates->begin(); t != templates->end(); ++t)
        if (t->value("id", "") == id) {
          // Erasing invalidates the iterator, so the loop has to be left at once.
          templates->erase(t);
          return true;
        }
  return false;
}

// Null when the fullname is not that of a subreddit. The lists are keyed by the display name in
// lower case, so that is looked up from the fullname first.
json World::add_collection(const std::string& sr_fullname, const std::string& title,
                           const std::string& description) {
  const json sub = thing(sr_fullname);
  if (sub.is_null() || sub.value("kind", "") != "t5") return nullptr;
  const std::string display = sub["data"]["display_name"];
  json& lists = moderation_[lower(display)];
  if (!lists.is_object()) lists = json::object();
  json& collections = lists["collections"];
  if (!collections.is_array()) collections = json::array();
  const std::string id = "c0llect10n-" + next_id();
  // Both times are the present clock, so a new collection shows the same time for its creation and
  // its last update.
  const json record = {{"collection_id", id},
                       {"title", title},
                       {"description", description},
                       {"subreddit_id", sr_fullname},
                       {"author_name", user_},
                       {"author_id", "t2_" + lower(user_)},
                       {"display_layout", nullptr},
                       {"link_ids", json::array()},
                       {"permalink", "https://www.reddit.com/r/" + display + "/collection/" + id},
                       {"created_at_utc", clock_},
                       {"last_update_utc", clock_}};
  collections.push_back(record);
  return record;
}

bool World::update_collection(const std::string& collection_id, const std::string& key,
                              const std::string& value) {
  for (auto& [sub, lists] : moderation_)
    if (json* collections = list_in(lists, "collections"))
      for (json& c : *collections)
        if (c.value("collection_id", "") == collection_id) {
          c[key] = value;
          // Takes a fresh time from next_time() rather than reading clock_ as add_collection does.
          c["last_update_utc"] = next_time();
          return true;
        }
  return false;
}

// Returns the stored rule, or null when the subreddit already has one of that short name. Short
// names are compared exactly, letter case included.
json World::add_rule(const std::string& name, json rule) {
  // set_rules has to run first for a subreddit without rules, so that the lines below find a
  // "rules" list to work on.
  if (rules_.find(lower(name)) == rules_.end()) set_rules(name, json::array());
  json& rules = rules_[lower(name)]["rules"];
  const std::string short_name = rule.value("short_name", "");
  if (std::any_of(rules.begin(), rules.end(),
                  [&](const json& r) { return r.value("short_name", "") == short_name; }))
    return nullptr;
  // The size is taken before the rule is added, so it equals the index the rule will have: the
  // third rule gets priority 2.
  fill(rule, {{"kind", "all"},
              {"description", ""},
              {"violation_reason", short_name},
              {"created_utc", next_time()},
              {"priority", rules.size()}});
  // Comes after the caller's fields and the defaults are merged, and before the push, so that the
  // stored rule and the returned one both have the HTML.
  shape_rule(rule);
  rules.push_back(rule);
  return rule;
}

json World::update_rule(const std::string& name, const std::string& old_short_name,
                        const json& rule) {
  auto it = rules_.find(lower(name));
  if (it == rules_.end()) return nullptr;
  json& rules = it->second["rules"];
  // An update that does not rename the rule keeps the old name, and then no other name can clash.
  const std::string short_name = rule.value("short_name", old_short_name);
  json* found = nullptr;
  // The whole list is checked before anything is written. With rules A and B, renaming A to B
  // meets B and gives null, and A is unchanged even if it was found first.
  for (json& r : rules) {
    const std::string has = r.value("short_name", "");
    if (has == old_short_name)
      found = &r;
    else if (has == short_name)
      return nullptr;
  }
  if (!found) return nullptr;
  // Only fields of the rule change here, not the list, so the pointer stays valid.
  for (auto f = rule.begin(); f != rule.end(); ++f) (*found)[f.key()] = f.value();
  shape_rule(*found);
  return *found;
}

bool World::remove_rule(const std::string& name, const std::string& short_name) {
  auto it = rules_.find(lower(name));
  if (it == rules_.end()) return false;
  json& rules = it->second["rules"];
  const auto before = rules.size();
  rules.erase(
      std::remove_if(rules.begin(), rules.end(),
                     [&](const json& r) { return r.value("short_name", "") == short_name; }),
      rules.end());
  // Closes the gap: taking the middle one of priorities 0, 1 and 2 leaves 0 and 1.
  int priority = 0;
  for (json& r : rules) r["priority"] = priority++;
  return rules.size() != before;
}

}  // namespace standin
