// Users: the signed-in user, anyone's page and lists, preferences.
#include <algorithm>

#include "standin/world.h"
#include "standin/world/shapes.h"

namespace standin {

using namespace shapes;

// Builds the signed-in user's own record as a bare object, while redditor() wraps its answer in
// kind "t2". The record is a copy, so computed fields do not reach users_.
json World::me() const {
  // at() throws when user_ has no record; load() adds one if the world file lists none.
  json d = users_.at(user_);
  int unread = static_cast<int>(inbox(true).size());
  // The id comes from the name alone: "Carol" gives "ucaro".
  fill(d, {{"id", "u" + lower(user_).substr(0, 4)},
           {"created_utc", 1500000000.0},
           {"has_mail", unread > 0},
           {"inbox_count", unread},
           {"created", 1500000000.0},
           {"coins", 0},
           {"is_gold", false},
           {"is_employee", false},
           {"over_18", true},
           {"has_verified_email", true},
           {"is_suspended", false},
           {"num_friends", friends_.size()}});
  // Assigned outright after fill(), so the moderator state, the karma sum and the profile are
  // worked out on each call, whatever the record held.
  d["is_mod"] = !moderated(user_)["data"].empty();
  d["total_karma"] = d.value("link_karma", 0) + d.value("comment_karma", 0);
  d["subreddit"] = profile_subreddit(user_);
  // These two keys only feed the profile subreddit that load() makes, so they stay out of the
  // answer.
  d.erase("profile_title");
  d.erase("profile_description");
  return d;
}

// Scans all users because users_ is keyed by the name as spelled and the lookup ignores case. The
// stored spelling n, not the caller's, is then used for the friend and blocked lists, which
// compare exactly. An unknown name gives null.
json World::redditor(const std::string& name) const {
  for (const auto& [n, d] : users_)
    if (lower(n) == lower(name)) {
      json data = d;
      fill(data, {{"id", "u" + lower(n).substr(0, 4)},
                  {"created_utc", 1500000000.0},
                  {"created", 1500000000.0},
                  {"is_friend", std::find(friends_.begin(), friends_.end(), n) != friends_.end()},
                  {"is_blocked", std::find(blocked_.begin(), blocked_.end(), n) != blocked_.end()},
                  {"is_employee", false},
                  {"is_gold", false},
                  {"has_verified_email", true},
                  {"is_suspended", false}});
      data["is_mod"] = !moderated(n)["data"].empty();
      data["total_karma"] = data.value("link_karma", 0) + data.value("comment_karma", 0);
      data["subreddit"] = profile_subreddit(n);
      data.erase("profile_title");
      data.erase("profile_description");
      return {{"kind", "t2"}, {"data", data}};
    }
  return nullptr;
}

// Keeps the order of fullnames. Each name must belong to a known thing, since value() throws on
// the null data of an unknown one.
std::vector<std::string> World::having(const std::vector<std::string>& fullnames, const char* field,
                                       const std::string& value) const {
  std::vector<std::string> out;
  for (const auto& name : fullnames)
    if (thing(name)["data"].value(field, "") == value) out.push_back(name);
  return out;
}

std::vector<std::string> World::user_items(const std::string& user,
                                           const std::string& which) const {
  // These four lists are returned in their kept order without looking at user.
  if (which == "saved") return saved_;
  if (which == "upvoted") return upvoted_;
  if (which == "downvoted") return downvoted_;
  if (which == "hidden") return hidden_;
  std::vector<std::string> out;
  bool posts = which == "submitted" || which == "overview";
  bool comments = which == "comments" || which == "overview";
  std::vector<std::pair<double, std::string>> found;
  for (const auto& [name, d] : things_) {
    std::string kind = kind_of(name);
    // A "t1" counts as a comment only when it has a link_id; others of that kind are passed over.
    if (!((posts && kind == "t3") || (comments && kind == "t1" && d.contains("link_id")))) continue;
    if (lower(d.value("author", "")) == lower(user))
      found.emplace_back(d.value("created_utc", 0.0), name);
  }
  // Newest first. Things with equal times come in no set order, as std::sort is not stable.
  std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first > b.first; });
  for (auto& f : found) out.push_back(f.second);
  return out;
}

// Merges at the top level: a given key replaces its old value whole, other keys stay, and anything
// but an object is ignored.
void World::patch_prefs(const json& changes) {
  if (changes.is_object()) prefs_.update(changes);
}

}  // namespace standin
