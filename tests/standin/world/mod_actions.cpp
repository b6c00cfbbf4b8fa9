// Moderator actions: marks on posts and comments, bans and mod notes.
#include "standin/world.h"
#include "standin/world/shapes.h"

namespace standin {

using namespace shapes;

// Applies moderator actions to the simulated world. Marks and flair are written straight onto the
// records in things_, so later reads of those posts and comments carry them. Bans and mod notes
// are appended to lists of their own, keyed by lower-case names so that letter case does not
// matter.
void World::set_mod_field(const std::string& fullname, const std::string& key, const json& value) {
  data_of(fullname)[key] = value;
}

// A name that redditor() does not know is refused and nothing is stored. Banning someone again
// appends a second record.
bool World::ban(const std::string& subreddit, const json& record) {
  if (redditor(record.value("name", "")).is_null()) return false;
  bans_[lower(subreddit)].push_back(record);
  return true;
}

std::vector<json> World::bans(const std::string& subreddit) const {
  auto it = bans_.find(lower(subreddit));
  return it == bans_.end() ? std::vector<json>{} : it->second;
}

json World::latest_mod_note(const std::string& subreddit, const std::string& user) const {
  // The line break keeps the two names apart: without it "ab" with "c" and "a" with "bc" would
  // share a key. add_mod_note must build the key the same way.
  auto it = mod_notes_.find(lower(subreddit) + "\n" + lower(user));
  if (it == mod_notes_.end() || it->second.empty()) return nullptr;
  // Notes are appended, so the last one is the latest. Its id and time come from the count: with
  // two notes they are "ModNote_2" and 1700000002.
  const json& n = it->second.back();
  // Reddit's shape: the note's own words under user_note_data, the moderator as "operator".
  return {{"subreddit", subreddit},
          {"user", user},
          {"operator", n.value("moderator", user_)},
          {"id", "ModNote_" + std::to_string(it->second.size())},
          {"type", "NOTE"},
          {"created_at", 1700000000 + static_cast<long>(it->second.size())},
          {"user_note_data",
           {{"note", n.value("note", "")}, {"label", n.value("label", json(nullptr))}}},
          {"mod_action_data", {{"action", nullptr}}}};
}

void World::add_mod_note(const std::string& subreddit, const std::string& user, json note) {
  fill(note, {{"label", nullptr}, {"note", ""}, {"moderator", user_}});
  mod_notes_[lower(subreddit) + "\n" + lower(user)].push_back(note);
}

// Rewrites the posts and comments already stored and keeps nothing for the user, so a post added
// later does not take on the flair. The author must match in letter case; the subreddit need not.
void World::set_user_flair(const std::string& subreddit, const std::string& user,
                           const json& flair) {
  for (auto& [fullname, data] : things_) {
    const std::string kind = kind_of(fullname);
    const auto text = [&](const char* key) {
      return data.contains(key) && data[key].is_string() ? data[key].get<std::string>() : "";
    };
    if ((kind != "t1" && kind != "t3") || text("author") != user ||
        lower(text("subreddit")) != lower(subreddit))
      continue;
    // A null flair clears both fields; otherwise it must have both "text" and "id".
    data["author_flair_text"] = flair.is_null() ? json(nullptr) : flair["text"];
    data["author_flair_template_id"] = flair.is_null() ? json(nullptr) : flair["id"];
  }
}

}  // namespace standin
