// People: profile subreddits, moderated subreddits, trophies, friends, trust, blocks and the
// lookups of redditors.
#include <algorithm>

#include "standin/world.h"
#include "standin/world/shapes.h"

namespace standin {

using namespace shapes;

namespace {

// Adds or takes away `name` (compared without regard to case).
void toggle(std::vector<std::string>& names, const std::string& name, bool on) {
  std::erase_if(names, [&](const std::string& n) { return lower(n) == lower(name); });
  if (on) names.push_back(name);
}

}  // namespace

json World::profile_subreddit(const std::string& name) const {
  json sub = subreddit("u_" + name);
  if (sub.is_null()) return nullptr;
  json d = sub["data"];
  const std::string description = d.value("public_description", "");
  d["public_description_html"] = description.empty() ? json(nullptr) : json(md_html(description));
  return d;
}

json World::moderated(const std::string& name) const {
  json data = json::array();
  std::vector<std::string> names;
  if (lower(name) == lower(user_)) {
    auto it = subreddit_lists_.find("moderator");
    if (it != subreddit_lists_.end()) names = it->second;
  } else {
    for (const auto& [sr, reply] : moderators_)
      for (const auto& mod : reply["data"]["children"])
        if (lower(mod.value("name", "")) == lower(name))
          names.push_back(subreddit(sr)["data"]["display_name"]);
  }
  for (const auto& sr : names) {
    json d = subreddit(sr)["data"];
    data.push_back({{"name", d["name"]},
                    {"sr", d["display_name"]},
                    {"sr_display_name_prefixed", "r/" + d["display_name"].get<std::string>()},
                    {"title", d["title"]},
                    {"url", d["url"]},
                    {"subscribers", d["subscribers"]},
                    {"subreddit_type", d["subreddit_type"]},
                    {"mod_permissions", json::array()}});
  }
  return {{"kind", "ModeratedList"}, {"data", data}};
}

json World::trophies(const std::string& name) const {
  json list = json::array();
  auto it = trophies_.find(lower(name));
  int n = 0;
  if (it != trophies_.end())
    for (const auto& trophy : it->second)
      list.push_back({{"kind", "t6"},
                      {"data",
                       {{"name", trophy},
                        {"id", "tr" + std::to_string(++n)},
                        {"award_id", std::to_string(n)},
                        {"description", nullptr},
                        {"url", nullptr},
                        {"icon_70", "https://www.redditstatic.com/awards2/trophy-70.png"}}}});
  return {{"kind", "TrophyList"}, {"data", {{"trophies", list}}}};
}

void World::set_trophies(const std::string& name, const json& names) {
  trophies_[lower(name)] = names.get<std::vector<std::string>>();
}

bool World::set_friend(const std::string& name, bool on) {
  json user = redditor(name);
  if (user.is_null()) return false;
  toggle(friends_, user["data"]["name"], on);
  return true;
}

bool World::set_trusted(const std::string& name, bool on) {
  if (redditor(name).is_null()) return false;
  toggle(trusted_, name, on);
  return true;
}

bool World::set_blocked(const std::string& name, bool on) {
  json user = redditor(name);
  if (user.is_null()) return false;
  toggle(blocked_, user["data"]["name"], on);
  return true;
}

std::vector<std::string> World::popular_redditors() const {
  std::vector<std::string> out;
  for (const auto& name : popular_users_) {
    json sub = subreddit("u_" + name);
    if (!sub.is_null()) out.push_back(sub["data"]["name"]);
  }
  return out;
}

json World::search_redditors(const std::string& query) const {
  json children = json::array();
  for (const auto& [name, d] : users_)
    if (lower(name).find(lower(query)) != std::string::npos) children.push_back(redditor(name));
  return {{"kind", "Listing"},
          {"data",
           {{"modhash", ""},
            {"dist", children.size()},
            {"children", children},
            {"after", nullptr},
            {"before", nullptr}}}};
}

json World::subreddit_settings(const std::string& name) const {
  json sub = subreddit(name);
  if (sub.is_null()) return nullptr;
  const json& d = sub["data"];
  json settings = {{"kind", "subreddit_settings"},
                   {"data",
                    {{"subreddit_id", d["name"]},
                     {"title", d["title"]},
                     {"public_description", d["public_description"]},
                     {"description", d["description"]},
                     {"default_set", true},
                     {"language", "en"},
                     {"content_options", "any"},
                     {"subreddit_type", d["subreddit_type"]},
                     {"over_18", d["over18"]},
                     {"allow_images", true},
                     {"spam_links", "high"},
                     {"wiki_edit_age", 0},
                     {"domain", nullptr},
                     {"submit_text", ""}}}};
  // What a moderator set, and the settings a moderation seed adds.
  const json changed = mod_list(name, "settings");
  if (changed.is_object()) settings["data"].update(changed);
  return settings;
}

bool World::update_subreddit(const std::string& sr_fullname, const json& form) {
  auto it = things_.find(sr_fullname);
  if (it == things_.end()) return false;
  for (const char* key : {"title", "public_description", "description"})
    if (form.contains(key)) it->second[key] = form[key];
  return true;
}

}  // namespace standin
