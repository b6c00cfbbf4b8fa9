// The inbox: messages and comment replies.
#include "standin/world.h"
#include "standin/world/shapes.h"

namespace standin {

using namespace shapes;

std::string World::add_message(json d) {
  std::string kind = d.value("kind", "t4");
  d.erase("kind");
  double created = d.value("created_utc", next_time());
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
  if (!d.contains("body_html")) d["body_html"] = md_html(d["body"]);
  std::string fullname = d["name"];
  things_[fullname] = d;
  inbox_.push_back(fullname);
  return id;
}

std::vector<std::string> World::inbox(bool unread_only) const {
  std::vector<std::string> out;
  for (auto it = inbox_.rbegin(); it != inbox_.rend(); ++it)
    if (!unread_only || things_.at(*it).value("new", false)) out.push_back(*it);
  return out;
}

void World::set_read(const std::string& fullname, bool read) { data_of(fullname)["new"] = !read; }

}  // namespace standin
