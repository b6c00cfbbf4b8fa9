// A post's comments and what is done to posts and comments alike: replying, editing,
// deleting, voting, saving, reply notifications and gilding.
#include <httplib.h>

#include "standin/routes/route.h"

namespace standin {
namespace {

using json = nlohmann::json;

// comments/{post}[/{slug}[/{comment}]]: the post and its tree, or the tree below one comment.
void comment_page(Call& c) {
  const auto& s = c.r.segments;
  json page =
      c.w.comment_page(c.param("post"), s.size() >= 4 ? s[3] : "", c.r.query_value("sort"),
                       to_int(c.r.query_value("limit"), 0), to_int(c.r.query_value("depth"), 0));
  page.is_null() ? c.not_found() : c.send(200, page);
}

void more_children(Call& c) {
  std::string link = c.arg("link_id");
  auto ids = split(c.arg("children"), ',');
  if (link.empty() || ids.empty()) return c.bad_request();
  if (ids.size() > 100) return c.send(414, json::object());
  c.send(200, c.w.more_children(link, ids, c.arg("sort")));
}

// A field of a thing's data that may be missing or null.
std::string text_of(const json& data, const char* key) {
  auto it = data.find(key);
  return it != data.end() && it->is_string() ? it->get<std::string>() : std::string();
}
bool flag(const json& data, const char* key) {
  auto it = data.find(key);
  return it != data.end() && it->is_boolean() && it->get<bool>();
}

void comment(Call& c) {
  if (c.arg("text").empty())
    return c.send(200, {{"json", {{"errors", {{"NO_TEXT", "we need something here", "text"}}}}}});
  const std::string parent = c.arg("thing_id");
  if (!c.known(parent) || c.rate_limited()) return;
  const std::string kind = parent.substr(0, 2);
  if (kind == "t1" || kind == "t3") {  // not a private message
    const json item = c.w.thing(parent)["data"];
    if (kind == "t1" && text_of(item, "author") == "[deleted]")
      return c.refuse("DELETED_COMMENT", "that comment has been deleted", "parent");
    const json post = kind == "t1" ? c.w.thing(text_of(item, "link_id"))["data"] : item;
    if (flag(post, "archived"))
      return c.refuse("TOO_OLD", "that's a piece of history now; it's too late to reply to it",
                      "parent");
    if (flag(post, "locked") || flag(item, "locked"))
      return c.refuse("THREAD_LOCKED", "Comments are locked.", "parent");
  }
  c.things_reply(c.w.reply(parent, c.arg("text")));
}

void edit(Call& c) {
  const std::string id = c.arg("thing_id");
  if (!c.known(id)) return;
  const json item = c.w.thing(id)["data"];
  if (text_of(item, "author") != c.w.user())
    return c.refuse("NOT_AUTHOR", "you can't do that", "thing_id");
  if (!item.contains("body")) {
    // A post's new text meets its subreddit's requirements as a new post's does.
    const json needs = c.w.post_requirements(text_of(item, "subreddit"));
    for (const auto& banned : needs.value("body_blacklisted_strings", json::array()))
      if (banned.is_string() && c.arg("text").find(banned.get<std::string>()) != std::string::npos)
        return c.refuse_with_reason(
            400, "SUBMIT_VALIDATION_BODY_BLACKLISTED_STRING",
            "You may not have \"" + banned.get<std::string>() + "\" in your post body. ", {"body"});
  }
  c.things_reply(c.w.edit(id, c.arg("text")));
}

// Reddit answers a delete of another's post or comment as it answers one of the user's own,
// and leaves the item as it was.
void del(Call& c) {
  if (!c.known(c.arg("id"))) return;
  const json item = c.w.thing(c.arg("id"));
  const std::string author = item.is_object() ? item["data"].value("author", "") : "";
  if (author == c.w.user()) c.w.remove(c.arg("id"));
  c.send(200, json::object());
}

void vote(Call& c) {
  int dir = to_int(c.arg("dir"), 2);
  if (dir < -1 || dir > 1) return c.bad_request();
  if (!c.known(c.arg("id"))) return;
  c.w.vote(c.arg("id"), dir);
  c.send(200, json::object());
}

void save(Call& c) {
  if (!c.known(c.arg("id"))) return;
  c.w.set_saved(c.arg("id"), c.r.path == "api/save");
  c.send(200, json::object());
}

void send_replies(Call& c) {
  if (!c.known(c.arg("id"))) return;
  c.w.set_send_replies(c.arg("id"), c.arg("state") == "true" || c.arg("state") == "True");
  c.send(200, json::object());
}

// The award's form: which award (an id of the award table), to which thing.
void gild(Call& c) {
  if (c.arg("gild_type").empty()) return c.bad_request();
  if (!c.w.exists(c.arg("thing_id"))) return c.not_found();
  c.w.gild(c.arg("thing_id"), c.arg("gild_type"));
  c.send(200, json::object());
}

}  // namespace

const Routes& comment_routes() {
  static const Routes routes = {
      {Root::Api, "GET", "comments/{post}/**", comment_page},
      {Root::Api, "POST|GET", "api/morechildren", more_children},
      {Root::Api, "POST", "api/comment", comment},
      {Root::Api, "POST", "api/editusertext", edit},
      {Root::Api, "POST", "api/del", del},
      {Root::Api, "POST", "api/vote", vote},
      {Root::Api, "POST", "api/save|unsave", save},
      {Root::Api, "POST", "api/sendreplies", send_replies},
      {Root::Api, "POST", "api/v2/gold/gild", gild},
  };
  return routes;
}

}  // namespace standin
