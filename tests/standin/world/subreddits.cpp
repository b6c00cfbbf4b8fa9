// Subreddits, subscriptions and multireddits.
#include <algorithm>

#include "standin/world.h"
#include "standin/world/shapes.h"

namespace standin {

using namespace shapes;

// A subreddit is registered twice: its data under the full name in things_, and the full name
// under the lowercase display name in subreddit_names_. Other methods go from the second map to
// the first with at(), which throws if the two disagree. The return value is the display name, not
// the full name. Adding a name again points it to the new record.
std::string World::add_subreddit(json d) {
  std::string name = d.value("display_name", "sub");
  // A seeded id takes no number from the counter, so the ids after it stay as they were.
  std::string id = d.contains("id") ? d["id"].get<std::string>() : next_id();
  // Seeded fields win over these defaults. A seed with only the name "pics" and the id "5" gets
  // the full name "t5_5" and the url "/r/pics/".
  fill(d, {{"id", id},
           {"name", "t5_" + id},
           {"display_name", name},
           {"display_name_prefixed", "r/" + name},
           {"title", name},
           {"public_description", ""},
           {"description", ""},
           {"subscribers", 100},
           {"active_user_count", 3},
           {"subreddit_type", "public"},
           {"over18", false},
           {"url", "/r/" + name + "/"},
           {"user_is_subscriber", false},
           {"user_is_moderator", false},
           {"user_is_banned", false},
           {"submission_type", "any"},
           {"created_utc", clock_}});
  // Reddit's description_html is null for a subreddit without a description.
  if (!d.contains("description_html")) {
    // This runs after fill(), so a description exists; it must be a string, as null does not
    // convert to one.
    const std::string description = d["description"];
    d["description_html"] = description.empty() ? json(nullptr) : json(md_html(description));
  }
  // The full name is read back from the data because a seed may bring its own "name".
  std::string fullname = d["name"];
  things_[fullname] = d;
  subreddit_names_[lower(name)] = fullname;
  return name;
}

json World::subreddit(const std::string& name) const {
  auto it = subreddit_names_.find(lower(name));
  if (it == subreddit_names_.end()) return nullptr;
  return thing(it->second);
}

// The ids come back without their "t3_" prefix, in the order of post_order_.
std::vector<std::string> World::stickies(const std::string& subreddit) const {
  std::vector<std::string> out;
  for (const auto& id : post_order_) {
    const json& d = things_.at("t3_" + id);
    if (d.value("stickied", false) && lower(d["subreddit"]) == lower(subreddit)) out.push_back(id);
  }
  return out;
}

json World::flair_choices(const std::string& subreddit) const {
  json choices = json::array();
  auto it = flair_.find(lower(subreddit));
  // Template ids are positions counted from 1, so "flair-2" means the second text of this
  // subreddit. Changing the order of the seeded texts changes what an id stands for.
  int n = 0;
  if (it != flair_.end())
    for (const auto& text : it->second)
      choices.push_back({{"flair_css_class", ""},
                         {"flair_template_id", "flair-" + std::to_string(++n)},
                         {"flair_text_editable",
                          std::find(editable_flair_.begin(), editable_flair_.end(),
                                    lower(subreddit) + "\n" + text) != editable_flair_.end()},
                         {"flair_position", "right"},
                         {"flair_text", text}});
  return {{"current",
           {{"flair_css_class", ""},
            {"flair_template_id", nullptr},
            {"flair_text", nullptr},
            {"flair_position", "right"}}},
          {"choices", choices}};
}

// The choices are built anew and the id is looked up among them, so only flair offered in this
// subreddit can be set. An id that is not offered returns false before the link is looked up.
bool World::select_flair(const std::string& subreddit, const std::string& link,
                         const std::string& template_id) {
  const json offered = flair_choices(subreddit);
  for (const auto& choice : offered["choices"])
    if (choice["flair_template_id"] == template_id) {
      json& d = data_of(link);
      d["link_flair_text"] = choice["flair_text"];
      d["link_flair_template_id"] = template_id;
      return true;
    }
  return false;
}

// An unknown subreddit is created first, even when the call unsubscribes. The stored display name
// is used instead of the caller's spelling, so "PICS" and "pics" are the same entry and the exact
// comparison below finds it. Subscribing again moves the entry to the end without doubling it.
void World::subscribe(const std::string& subreddit, bool on) {
  auto it = subreddit_names_.find(lower(subreddit));
  std::string name = it == subreddit_names_.end()
                         ? add_subreddit({{"display_name", subreddit}})
                         : things_[it->second]["display_name"].get<std::string>();
  subscriptions_.erase(std::remove(subscriptions_.begin(), subscriptions_.end(), name),
                       subscriptions_.end());
  if (on) subscriptions_.push_back(name);
}

// Lists hold display names, each once and in the order added. An unknown subreddit is created,
// which keeps the at() lookup in subreddit_list() from throwing.
void World::add_to_list(const std::string& list, const std::string& name) {
  json sub = subreddit(name);
  std::string shown = sub.is_null() ? add_subreddit({{"display_name", name}})
                                    : sub["data"]["display_name"].get<std::string>();
  auto& names = subreddit_lists_[list];
  if (std::find(names.begin(), names.end(), shown) == names.end()) names.push_back(shown);
}

std::vector<std::string> World::subreddit_list(const std::string& list) const {
  std::vector<std::string> out;
  auto it = subreddit_lists_.find(list);
  if (it == subreddit_lists_.end()) return out;
  // The list stores display names but callers get full names, found through the lowercase key.
  for (const auto& name : it->second) out.push_back(subreddit_names_.at(lower(name)));
  return out;
}

std::vector<std::string> World::search_subreddits(const std::string& query) const {
  std::vector<std::string> out;
  const std::string q = lower(query);
  for (const auto& [name, fullname] : subreddit_names_) {
    const json& d = things_.at(fullname);
    // Profile subreddits are found through the redditors, not among the subreddits.
    if (d.value("subreddit_type", "") == "user" || d.value("quarantine", false)) continue;
    // The map's keys are in lower case already; the title is not, so it is lowered for the
    // comparison. An empty query matches every subreddit not skipped above.
    if (name.find(q) != std::string::npos ||
        lower(d.value("title", "")).find(q) != std::string::npos)
      out.push_back(fullname);
  }
  return out;
}

// Nothing is random here: the calls walk through the subreddits in map order, so results are
// repeatable. Profiles and subreddits the user may not enter are left out.
std::string World::next_random_subreddit() {
  std::vector<std::string> names;
  for (const auto& [name, fullname] : subreddit_names_)
    if (things_.at(fullname).value("subreddit_type", "") != "user" && may_enter(name))
      names.push_back(things_.at(fullname)["display_name"]);
  if (names.empty()) return "";
  // With three names and random_turn_ at 4 this picks index 1. The empty case has to return
  // earlier, as the remainder by zero is undefined.
  return names[random_turn_++ % names.size()];
}

json World::multis_of(const std::string& user) const {
  json out = json::array();
  for (const auto& m : multis_)
    if (lower(m.value("owner", "")) == lower(user))
      out.push_back({{"kind", "LabeledMulti"}, {"data", m}});
  return out;
}

// Owner and name both match without regard to case, and the first match is returned in its kind
// wrapper. No match gives null, which multi_subreddits() turns into an empty list.
json World::multi(const std::string& user, const std::string& name) const {
  for (const auto& m : multis_)
    if (lower(m.value("owner", "")) == lower(user) && lower(m.value("name", "")) == lower(name))
      return {{"kind", "LabeledMulti"}, {"data", m}};
  return nullptr;
}

std::vector<std::string> World::multi_subreddits(const std::string& user,
                                                 const std::string& name) const {
  std::vector<std::string> out;
  json m = multi(user, name);
  if (m.is_null()) return out;
  for (const auto& s : m["data"]["subreddits"]) out.push_back(s["name"]);
  return out;
}

// Adding a subreddit that is already in the multireddit changes nothing and still returns true, so
// the call can be repeated.
bool World::multi_add(const std::string& user, const std::string& name, const std::string& sr) {
  for (auto& m : multis_)
    if (lower(m.value("owner", "")) == lower(user) && lower(m.value("name", "")) == lower(name)) {
      for (const auto& s : m["subreddits"])
        if (lower(s["name"]) == lower(sr)) return true;
      m["subreddits"].push_back({{"name", sr}});
      return true;
    }
  // Reddit creates the multireddit on the first subreddit added to it.
  multis_.push_back({{"name", name},
                     {"display_name", name},
                     {"path", "/user/" + user + "/m/" + name},
                     {"owner", user},
                     {"visibility", "private"},
                     {"can_edit", true},
                     {"description_md", ""},
                     {"created_utc", next_time()},
                     {"subreddits", json::array({{{"name", sr}}})}});
  return true;
}

// True means that the multireddit exists, not that the subreddit was in it. Removing the last
// subreddit leaves an empty multireddit behind.
bool World::multi_remove(const std::string& user, const std::string& name, const std::string& sr) {
  for (auto& m : multis_)
    if (lower(m.value("owner", "")) == lower(user) && lower(m.value("name", "")) == lower(name)) {
      json kept = json::array();
      for (const auto& s : m["subreddits"])
        if (lower(s["name"]) != lower(sr)) kept.push_back(s);
      m["subreddits"] = kept;
      return true;
    }
  return false;
}

bool World::may_enter(const std::string& name) const {
  auto it = subreddit_names_.find(lower(name));
  // These cases come before the private and quarantine checks, so a moderator gets into the
  // subreddit whatever its state. An unknown name is let through as well.
  if (it == subreddit_names_.end() || moderates(name)) return true;
  const json& d = things_.at(it->second);
  // A private subreddit keeps out whom it has not approved; one seeded without the field is one
  // the user belongs to.
  if (d.value("subreddit_type", "") == "private" && d.value("user_is_contributor", true) == false)
    return false;
  // Approval for a private subreddit does not lift a quarantine: one that is both still keeps the
  // user out, unless they moderate it.
  return !d.value("quarantine", false);
}

}  // namespace standin
