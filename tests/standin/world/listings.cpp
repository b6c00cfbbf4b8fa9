// Posts and the listings they appear in, and live threads.
#include <algorithm>

#include "standin/world.h"
#include "standin/world/shapes.h"

namespace standin {

using namespace shapes;
namespace {

// Builds posts and live updates and answers the listings made of them. add_post stores the record
// in things_ under "t3_" plus its id and appends the bare id to post_order_. posts_of walks that
// order backwards and picks fullnames by subreddit, and sort_posts can then arrange such a list by
// the fields of the stored records. Hidden posts, the updates of each live thread and share links
// have containers of their own.
std::string slug(const std::string& title) {
  std::string s;
  for (char c : lower(title)) {
    // A run of other characters becomes one underscore, and none is put at the start. "Hello,
    // World!" grows to "hello_world_" and loses its last underscore below. The cast is needed
    // because isalnum is undefined for negative char values.
    if (std::isalnum(static_cast<unsigned char>(c)))
      s += c;
    else if (!s.empty() && s.back() != '_')
      s += '_';
    // One character at most is added per turn, so the slug stops at exactly 40, or a little less
    // once a trailing underscore is cut.
    if (s.size() >= 40) break;
  }
  while (!s.empty() && s.back() == '_') s.pop_back();
  // A title with no letters or digits would leave an empty path segment in the permalink.
  return s.empty() ? "post" : s;
}

}  // namespace

// Gives back the bare id; posts_of, sort_posts and set_hidden work with the fullname, "t3_" plus
// that id.
std::string World::add_post(json d) {
  std::string id = d.value("id", next_id());
  std::string sr = d.value("subreddit", "blind");
  // An unknown subreddit is created first, because the next line looks its record up through
  // subreddit_names_.
  if (!subreddit_names_.count(lower(sr))) add_subreddit({{"display_name", sr}});
  const json& srd = things_[subreddit_names_[lower(sr)]];
  // Takes the subreddit's own spelling, so a post seeded with another letter case still gets the
  // same permalink and prefixed name.
  sr = srd["display_name"];
  double created = d.value("created_utc", next_time());
  clock_ = std::max(clock_, created);
  std::string title = d.value("title", "A post");
  std::string permalink = "/r/" + sr + "/comments/" + id + "/" + slug(title) + "/";
  // Must be settled before fill, whose list includes a url. Without a url the post is a text post
  // with domain "self." plus the subreddit; with one the domain offered is "example.com".
  bool is_self = !d.contains("url");
  fill(d, {{"id", id},
           {"name", "t3_" + id},
           {"title", title},
           {"author", user_},
           {"selftext", ""},
           {"subreddit", sr},
           {"subreddit_id", srd["name"]},
           {"subreddit_name_prefixed", "r/" + sr},
           {"permalink", permalink},
           {"url", "https://www.reddit.com" + permalink},
           {"domain", is_self ? "self." + sr : "example.com"},
           {"is_self", is_self},
           {"score", 1},
           {"ups", 1},
           {"upvote_ratio", 1.0},
           {"likes", nullptr},
           {"saved", false},
           {"hidden", false},
           {"stickied", false},
           {"locked", false},
           {"archived", false},
           {"over_18", false},
           {"spoiler", false},
           {"created_utc", created},
           {"created", created},
           {"edited", false},
           {"link_flair_text", nullptr},
           {"author_flair_text", nullptr},
           {"distinguished", nullptr},
           {"gilded", 0},
           {"gildings", json::object()},
           {"all_awardings", json::array()},
           {"total_awards_received", 0},
           {"send_replies", true},
           {"num_crossposts", 0},
           {"thumbnail", is_self ? "self" : "default"},
           {"media", nullptr},
           {"is_video", false},
           {"is_original_content", false},
           {"suggested_sort", nullptr}});
  // A post without text has null HTML, not an empty string.
  if (!d.contains("selftext_html"))
    d["selftext_html"] = d["selftext"].get<std::string>().empty()
                             ? json(nullptr)
                             : json(md_html(d["selftext"].get<std::string>()));
  things_["t3_" + id] = d;
  // The record is already in things_ under the same id, which posts_of relies on when it rebuilds
  // the fullname and looks it up with at().
  post_order_.push_back(id);
  return id;
}

// Latest added first. With `all` set the names are ignored; with it unset and no names given, the
// result is empty.
std::vector<std::string> World::posts_of(const std::vector<std::string>& subreddits,
                                         bool all) const {
  std::vector<std::string> out;
  for (auto it = post_order_.rbegin(); it != post_order_.rend(); ++it) {
    const json& d = things_.at("t3_" + *it);
    // Both fields must read "[deleted]". A post whose author alone is gone still has its text and
    // stays listed.
    if (d.value("author", "") == "[deleted]" && d.value("selftext", "") == "[deleted]") continue;
    std::string sr = lower(d["subreddit"]);
    bool in = all || std::any_of(subreddits.begin(), subreddits.end(),
                                 [&](const std::string& s) { return lower(s) == sr; });
    if (in) out.push_back("t3_" + *it);
  }
  return out;
}

// Sorts its own copy of the list, so the caller's order is untouched. The sorts are stable: posts
// that tie keep the order they came in, which after posts_of is latest added first. An unknown
// fullname makes at() throw.
std::vector<std::string> World::sort_posts(std::vector<std::string> ids,
                                           const std::string& sort) const {
  auto score = [&](const std::string& n) { return things_.at(n).value("score", 0); };
  auto created = [&](const std::string& n) { return things_.at(n).value("created_utc", 0.0); };
  auto sticky = [&](const std::string& n) { return things_.at(n).value("stickied", false); };
  // "rising" is answered exactly like "new".
  if (sort == "new" || sort == "rising") {
    std::stable_sort(ids.begin(), ids.end(),
                     [&](auto& a, auto& b) { return created(a) > created(b); });
  } else if (sort == "controversial") {
    // Oldest first, which gives this sort an order opposite to "new".
    std::stable_sort(ids.begin(), ids.end(),
                     [&](auto& a, auto& b) { return created(a) < created(b); });
  } else if (sort == "top") {
    std::stable_sort(ids.begin(), ids.end(), [&](auto& a, auto& b) { return score(a) > score(b); });
  } else {  // hot, best, "": stickies first, then by score
    std::stable_sort(ids.begin(), ids.end(), [&](auto& a, auto& b) {
      // Score counts only between two posts that are both stickied or both not: a stickied post
      // with score 1 comes before a plain one with score 50.
      if (sticky(a) != sticky(b)) return sticky(a);
      return score(a) > score(b);
    });
  }
  return ids;
}

// The flag on the record and the hidden_ list are changed together, so the two stay in step.
void World::set_hidden(const std::string& fullname, bool hidden) {
  data_of(fullname)["hidden"] = hidden;
  // Removing first means a post hidden twice is listed once and moves to the front, where the
  // latest hidden post belongs.
  hidden_.erase(std::remove(hidden_.begin(), hidden_.end(), fullname), hidden_.end());
  if (hidden) hidden_.insert(hidden_.begin(), fullname);
}

// The update is stored in things_ like other records, and its fullname is appended to the thread's
// list. The thread id is not checked against live_, and a first update starts the list.
std::string World::add_live_update(const std::string& thread, json d) {
  std::string id = d.value("id", "lu-" + next_id());
  double created = d.value("created_utc", next_time());
  clock_ = std::max(clock_, created);
  fill(d, {{"id", id},
           {"name", "LiveUpdate_" + id},
           {"author", user_},
           {"body", "An update"},
           {"stricken", false},
           {"embeds", json::array()},
           {"mobile_embeds", json::array()},
           {"created_utc", created},
           {"created", created}});
  if (!d.contains("body_html")) d["body_html"] = md_html(d["body"]);
  things_[d["name"].get<std::string>()] = d;
  live_updates_[thread].push_back(d["name"]);
  return id;
}

// An unknown thread gives null, which a caller can tell from a thread that has no updates.
json World::live_about(const std::string& id) const {
  auto it = live_.find(id);
  if (it == live_.end()) return nullptr;
  return {{"kind", "LiveUpdateEvent"}, {"data", it->second}};
}

// The list is kept in the order of adding, so it is copied backwards to put the latest first. A
// thread without updates gives an empty list.
std::vector<std::string> World::live_updates(const std::string& id) const {
  auto it = live_updates_.find(id);
  if (it == live_updates_.end()) return {};
  return {it->second.rbegin(), it->second.rend()};
}

// An empty string means the code is not known.
std::string World::shared_post(const std::string& code) const {
  auto it = share_links_.find(code);
  return it == share_links_.end() ? std::string() : it->second;
}

// Adding a code again points it at the new fullname.
void World::add_share_link(const std::string& code, const std::string& fullname) {
  share_links_[code] = fullname;
}

}  // namespace standin
