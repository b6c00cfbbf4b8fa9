// The inbox: messages and comment replies.
#include <algorithm>

#include "standin/world.h"
#include "standin/world/shapes.h"

namespace standin {

using namespace shapes;

// Keeps the simulated user's messages and comment replies and answers the reads and changes made
// to them. add_message stores a record in things_ under its fullname and puts that fullname in
// inbox_, which records arrival order. inbox and the reply and mention listings walk inbox_, while
// the sent, messages and conversation reads scan things_ itself. For this reason a message taken
// out of inbox_ by delete_message can still turn up as part of its conversation. Read state is the
// "new" flag on the stored record.
std::string World::add_message(json d) {
  std::string kind = d.value("kind", "t4");
  d.erase("kind");
  // next_time() is an argument, so it runs even when the record brings its own created_utc.
  double created = d.value("created_utc", next_time());
  // A record dated in the past leaves the clock where it is; one dated ahead pulls the clock
  // forward.
  clock_ = std::max(clock_, created);
  std::string id = d.value("id", next_id());
  fill(d, {{"id", id},
           {"name", kind + "_" + id},
           {"author", "friendly_fern"},
           {"dest", user_},
           {"subject", kind == "t1" ? "comment reply" : "A message"},
           {"body", "Hello"},
           {"was_comment", kind == "t1"},
           {"new", true},
           {"created_utc", created},
           {"created", created},
           {"first_message", nullptr},
           {"first_message_name", nullptr},
           {"parent_id", nullptr},
           {"context", ""},
           {"replies", ""},
           {"subreddit", nullptr},
           {"distinguished", nullptr},
           {"likes", nullptr}});
  if (kind == "t1") fill(d, {{"type", "comment_reply"}, {"link_title", "A post"}});
  if (kind == "t4") fill(d, {{"type", "unknown"}});
  // Reddit numbers the first message of a conversation as well as naming it.
  if (d["first_message_name"].is_string() && d["first_message"].is_null())
    d["first_message"] = std::stoll(d["first_message_name"].get<std::string>().substr(3), nullptr, 36);
  if (!d.contains("body_html")) d["body_html"] = md_html(d["body"]);
  // The key is read back from the record rather than rebuilt from kind and id, so things_, inbox_
  // and the record's own "name" agree. The caller gets the bare id: "abc", not "t4_abc".
  std::string fullname = d["name"];
  things_[fullname] = d;
  inbox_.push_back(fullname);
  return id;
}

// The order is latest added first, whatever the created_utc values say. Each listed fullname must
// have a record, because at() throws on a missing one.
std::vector<std::string> World::inbox(bool unread_only) const {
  std::vector<std::string> out;
  for (auto it = inbox_.rbegin(); it != inbox_.rend(); ++it) {
    const json& d = things_.at(*it);
    // The json() default lets a null or absent author be compared without a type error; such a
    // message is kept.
    if (d.value("author", json()) == json(user_)) continue;  // what the user sent is not theirs
    if (!unread_only || d.value("new", false)) out.push_back(*it);
  }
  return out;
}

namespace {

// A strict comparison: equal times give false, so a stable sort leaves those records in the order
// they were found. A record without a time counts as 0 and so as the oldest.
bool newer(const json& a, const json& b) {
  return a.value("created_utc", 0.0) > b.value("created_utc", 0.0);
}

}  // namespace

// "sent" and "messages" are gathered from things_ and sorted by time; the other names filter
// inbox() by type and keep its order. A name that is not recognised is answered like post replies.
std::vector<std::string> World::inbox_of(const std::string& which) const {
  std::vector<std::string> out;
  if (which == "sent" || which == "messages") {
    std::vector<const json*> found;
    for (const auto& [name, d] : things_) {
      if (kind_of(name) != "t4") continue;
      const bool mine = d.value("author", json()) == json(user_);
      const bool listed = std::find(inbox_.begin(), inbox_.end(), name) != inbox_.end();
      // The conditional splits first: "sent" takes whatever the user wrote, replies included,
      // while "messages" takes only records that open a conversation. A received message must
      // still be in inbox_ to count, but one the user wrote need not be.
      if (which == "sent" ? mine : (mine || listed) && d["first_message_name"].is_null())
        found.push_back(&d);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const json* a, const json* b) { return newer(*a, *b); });
    for (const json* d : found) out.push_back((*d)["name"]);
    return out;
  }
  const std::string type = which == "comments"   ? "comment_reply"
                           : which == "mentions" ? "username_mention"
                                                 : "post_reply";
  for (const auto& name : inbox(false))
    if (things_.at(name).value("type", "") == type) out.push_back(name);
  return out;
}

// Collects the t4 records that name `first` as their first message. The opening message has null
// there, so it is not among its own replies.
json World::conversation_replies(const std::string& first) const {
  std::vector<const json*> later;
  for (const auto& [name, d] : things_)
    if (kind_of(name) == "t4" && d["first_message_name"] == json(first)) later.push_back(&d);
  // The arguments to newer are swapped, which puts the oldest reply first, in reading order.
  std::stable_sort(later.begin(), later.end(),
                   [](const json* a, const json* b) { return newer(*b, *a); });
  // No replies is an empty string rather than an empty Listing, the same value add_message gives
  // "replies".
  if (later.empty()) return "";
  json children = json::array();
  for (const json* d : later) children.push_back({{"kind", "t4"}, {"data", *d}});
  return {{"kind", "Listing"},
          {"data", {{"children", children}, {"after", nullptr}, {"before", nullptr}}}};
}

// A reply gives the message that opened its conversation, and an opening message gives itself. If
// t4_b names t4_a, both answer "t4_a". An unknown fullname or one of another kind gives an empty
// string.
std::string World::first_message_of(const std::string& fullname) const {
  auto it = things_.find(fullname);
  if (it == things_.end() || kind_of(fullname) != "t4") return {};
  const json& first = it->second["first_message_name"];
  return first.is_string() ? first.get<std::string>() : fullname;
}

bool World::withdrawn(const std::string& first) const {
  return std::find(withdrawn_.begin(), withdrawn_.end(), first) != withdrawn_.end();
}

// Only the inbox entry goes; the record stays in things_. A fullname that is not listed changes
// nothing.
void World::delete_message(const std::string& fullname) {
  inbox_.erase(std::remove(inbox_.begin(), inbox_.end(), fullname), inbox_.end());
}

void World::read_all() {
  for (const auto& name : inbox_) data_of(name)["new"] = false;
}

void World::set_read(const std::string& fullname, bool read) { data_of(fullname)["new"] = !read; }

// Succeeds once per subreddit: the name is remembered in lower case, so a second call fails even
// though the invitation is still in the inbox.
bool World::take_mod_invite(const std::string& subreddit) {
  const std::string sub = lower(subreddit);
  if (std::find(invites_taken_.begin(), invites_taken_.end(), sub) != invites_taken_.end())
    return false;
  for (const auto& name : inbox_) {
    const json& d = things_.at(name);
    // Gives an empty string for a missing or null field, since "subreddit" may well be null on an
    // ordinary message.
    auto text = [&](const char* key) {
      auto it = d.find(key);
      return it != d.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    // rfind with position 0 tests only the start, so "invitation to moderate /r/blind" matches and
    // "re: invitation to moderate" does not.
    if (lower(text("subreddit")) == sub && text("subject").rfind("invitation to moderate", 0) == 0) {
      invites_taken_.push_back(sub);
      return true;
    }
  }
  return false;
}

}  // namespace standin
