// People: profile subreddits, moderated subreddits, trophies, friends, trust, blocks and the
// lookups of redditors.
#include <algorithm>
#include <cstdlib>
#include <map>

#include "standin/world.h"
#include "standin/world/shapes.h"

namespace standin {

using namespace shapes;

namespace {

// Adds or takes away `name` (compared without regard to case).
void toggle(std::vector<std::string>& names, const std::string& name, bool on) {
  // The old entry goes first in both cases, so switching a name on twice leaves one entry, moved
  // to the end and in the latest spelling: "Bob" followed by "bob" leaves just "bob".
  std::erase_if(names, [&](const std::string& n) { return lower(n) == lower(name); });
  if (on) names.push_back(name);
}

}  // namespace

// A profile is stored as an ordinary subreddit named "u_" plus the user name. The result is its
// bare data without the kind wrapper, and the HTML is added to a copy, so the stored record does
// not change. A user without a profile subreddit gives null.
json World::profile_subreddit(const std::string& name) const {
  json sub = subreddit("u_" + name);
  if (sub.is_null()) return nullptr;
  json d = sub["data"];
  const std::string description = d.value("public_description", "");
  d["public_description_html"] = description.empty() ? json(nullptr) : json(md_html(description));
  return d;
}

// The world's own user is answered from the "moderator" subreddit list, anybody else by searching
// the seeded moderator replies. Both ways end in a list of display names, from which the rows are
// built. A name that moderates nothing gets an empty list, not null.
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
    // The record is looked up again for each row, so the title, subscribers and type are the
    // current ones.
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
  // Ids come from the position in the list: the first trophy is "tr1" with award_id "1". Braced
  // lists are evaluated from left to right, so the increment in "id" has happened when "award_id"
  // reads n; swapping the two fields would put them out of step.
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

// This replaces the user's whole list. The argument has to be a JSON array of strings, as the
// conversion throws on anything else.
void World::set_trophies(const std::string& name, const json& names) {
  trophies_[lower(name)] = names.get<std::vector<std::string>>();
}

bool World::set_friend(const std::string& name, bool on) {
  json user = redditor(name);
  if (user.is_null()) return false;
  // The name is stored as the user's record spells it, not as the caller typed it.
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

// The result holds the full names of the profile subreddits, not user names. Popular users without
// a profile subreddit are left out.
std::vector<std::string> World::popular_redditors() const {
  std::vector<std::string> out;
  for (const auto& name : popular_users_) {
    json sub = subreddit("u_" + name);
    if (!sub.is_null()) out.push_back(sub["data"]["name"]);
  }
  return out;
}

json World::search_redditors(const std::string& query, const std::string& after, int limit) const {
  // Paged by full names, "t2_" + id: a plain user name as the marker finds nothing after it.
  std::vector<std::string> fullnames;
  // Paging works on full names while redditor() takes a user name, so this map leads back from one
  // to the other.
  std::map<std::string, std::string> names;
  for (const auto& [name, d] : users_) {
    // Any part of the name may match, in any case: "OBB" finds "Bobby". An empty query matches all
    // users.
    if (lower(name).find(lower(query)) == std::string::npos) continue;
    fullnames.push_back("t2_" + redditor(name)["data"]["id"].get<std::string>());
    names[fullnames.back()] = name;
  }
  return page(fullnames, after, limit, {},
              [&](const std::string& fullname) { return redditor(names.at(fullname)); });
}

// Settings are put together on each call from three layers: the subreddit's record, fixed
// defaults, and on top of them whatever is stored under "settings" in the moderation data. An
// unknown subreddit gives null.
json World::subreddit_settings(const std::string& name) const {
  json sub = subreddit(name);
  if (sub.is_null()) return nullptr;
  const json& d = sub["data"];
  // A missing or null header_title becomes an empty string, so the setting keeps a string type,
  // which site_admin() relies on when it chooses how to reset a value.
  const json header =
      d.contains("header_title") && d["header_title"].is_string() ? d["header_title"] : json("");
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
                     {"header_hover_text", header},
                     {"submit_text", ""}}}};
  // What a moderator set, and the settings a moderation seed adds.
  const json changed = mod_list(name, "settings");
  // Stored values win over the record and the defaults, and keys that the defaults lack are added.
  if (changed.is_object()) settings["data"].update(changed);
  return settings;
}

// Only the keys present in the form are written and the others keep their values, unlike in
// site_admin(), where a setting left out is reset.
bool World::update_subreddit(const std::string& sr_fullname, const json& form) {
  auto it = things_.find(sr_fullname);
  if (it == things_.end()) return false;
  for (const char* key : {"title", "public_description", "description", "header_title"})
    if (form.contains(key)) it->second[key] = form[key];
  return true;
}

bool World::site_admin(const std::string& sr_fullname, const json& form) {
  auto it = things_.find(sr_fullname);
  // Other kinds of things share this map, so having a display_name is what marks the target as a
  // subreddit.
  if (it == things_.end() || !it->second.contains("display_name")) return false;
  const std::string display = it->second["display_name"];
  // The names site_admin takes for the settings that about/edit lists under others.
  static const std::map<std::string, std::string> sent_as = {{"default_set", "allow_top"},
                                                             {"language", "lang"},
                                                             {"content_options", "link_type"},
                                                             {"subreddit_type", "type"},
                                                             {"header_hover_text", "header-title"}};
  // The current settings serve as the template: their keys say what to look for in the form, and
  // the type of each value says how to read the text sent for it.
  json settings = subreddit_settings(display)["data"];
  // The id is no setting. Left in, it would be blanked by the loop and then saved over the real
  // one.
  settings.erase("subreddit_id");
  for (auto s = settings.begin(); s != settings.end(); ++s) {
    const auto renamed = sent_as.find(s.key());
    // For example "language" is read from the form's "lang", while "over_18" is looked up under
    // its own name.
    const std::string name = renamed == sent_as.end() ? s.key() : renamed->second;
    json& value = s.value();
    const bool sent = form.contains(name);
    // Only text counts as a value: "3" sent for an integer setting gives 3, but a JSON number 3 is
    // read as empty text and gives 0.
    const std::string text = sent && form[name].is_string() ? form[name].get<std::string>() : "";
    // What is not sent goes back to nothing, as Reddit does it.
    if (value.is_boolean())
      value = sent && (text == "true" || text == "True" || text == "on");
    else if (value.is_number_integer())
      value = sent ? std::strtoll(text.c_str(), nullptr, 10) : 0;
    else if (value.is_number())
      value = sent ? std::strtod(text.c_str(), nullptr) : 0.0;
    else if (sent)
      value = text;
    else if (value.is_string())
      value = "";
  }
  // The subreddit's record keeps its texts; the settings list keeps the rest.
  for (const char* key : {"title", "public_description", "description"}) {
    // These texts must leave the stored settings, because subreddit_settings() lays those over the
    // record: a copy left there would hide any later change made through update_subreddit().
    it->second[key] = settings[key];
    settings.erase(key);
  }
  // The hover text lives in the record as header_title, where subreddit_settings() reads it back,
  // so it is taken out of the list for the same reason.
  it->second["header_title"] = settings["header_hover_text"];
  settings.erase("header_hover_text");
  // The old list is replaced as a whole. Extra seeded keys survive as keys, since the template was
  // made from the merged settings.
  moderation_[lower(display)]["settings"] = settings;
  return true;
}

}  // namespace standin
