// Users: the signed-in user and their preferences, and any user's page and lists.
#include <httplib.h>

#include "standin/routes/mod_lists.h"
#include "standin/routes/route.h"

namespace standin {
namespace {

using json = nlohmann::json;

void me(Call& c) { c.send(200, c.w.me()); }

// A PATCH falls through to the common answer, so it returns the preferences as they stand after
// the change.
void prefs(Call& c) {
  if (c.r.method == "PATCH") {
    // The changes come as JSON text inside the form field "json". With exceptions off, bad text
    // yields a discarded value, which is no object and so ends in 400.
    json changes = json::parse(c.r.form_value("json"), nullptr, false);
    if (!changes.is_object()) return c.bad_request();
    c.w.patch_prefs(changes);
  }
  c.send(200, c.w.prefs());
}

void user_about(Call& c) {
  json user = c.w.redditor(c.param("name"));
  user.is_null() ? c.not_found() : c.send(200, user);
}

// submitted, comments, overview; saved, upvoted, downvoted and hidden only for oneself.
void items(Call& c) {
  const std::string &name = c.param("name"), &which = c.param("which");
  bool personal =
      which == "saved" || which == "upvoted" || which == "downvoted" || which == "hidden";
  // Checked before the user is looked up, so someone else's saved list gives 403 even when that
  // user does not exist.
  if (personal && name != c.w.user()) return c.forbidden();
  if (c.w.redditor(name).is_null()) return c.not_found();
  c.list(c.w.user_items(name, which));
}

void moderated(Call& c) {
  if (c.w.redditor(c.param("name")).is_null()) return c.not_found();
  c.send(200, c.w.moderated(c.param("name")));
}

void trophies(Call& c) {
  if (c.w.redditor(c.param("name")).is_null()) return c.not_found();
  c.send(200, c.w.trophies(c.param("name")));
}

// A UserList as Reddit answers the friends and the trusted: name, id, date.
json user_list(const World& w, const std::vector<std::string>& names) {
  // Starts as an explicit array so that no names give [] and not null.
  json children = json::array();
  for (const auto& name : names) {
    json user = w.redditor(name);
    // Names without an account are left out, so the answer can be shorter than `names`.
    if (user.is_null()) continue;
    // The full names are built from the bare id: abc becomes t2_abc and r9_abc. The date is the
    // same for every entry.
    children.push_back({{"name", user["data"]["name"]},
                        {"id", "t2_" + user["data"]["id"].get<std::string>()},
                        {"rel_id", "r9_" + user["data"]["id"].get<std::string>()},
                        {"date", 1600000000.0}});
  }
  return {{"kind", "UserList"}, {"data", {{"children", children}}}};
}

void friends(Call& c) { c.send(200, user_list(c.w, c.w.friends())); }

// PUT answers the new friend (201), DELETE nothing (204).
void friend_change(Call& c) {
  // The route admits only PUT and DELETE, so anything but PUT is a removal. Both answer 404 when
  // set_friend reports failure.
  const bool on = c.r.method == "PUT";
  if (!c.w.set_friend(c.param("name"), on)) return c.not_found();
  if (!on) {
    // A 204 carries no body, so this sets the status directly instead of going through send, which
    // writes JSON.
    c.res.status = 204;
    return;
  }
  json user = c.w.redditor(c.param("name"));
  c.send(201, {{"name", user["data"]["name"]},
               {"id", "t2_" + user["data"]["id"].get<std::string>()},
               {"date", 1600000000.0}});
}

void trusted(Call& c) { c.send(200, user_list(c.w, c.w.trusted())); }

void whitelist(Call& c) {
  // Two paths share this handler, and the path alone tells adding from removing. It is compared
  // without a leading slash, the way Server::handle builds it.
  const bool on = c.r.path == "api/add_whitelisted";
  if (!c.w.set_trusted(c.arg("name"), on)) return c.bad_request();
  c.send(200, json::object());
}

// Only ever blocks; lifting a block goes through unfriend with type "enemy".
void block(Call& c) {
  if (!c.w.set_blocked(c.arg("name"), true)) return c.bad_request();
  c.send(200, json::object());
}

// Unblocking: the "enemy" relation of the signed-in user, whose full name is the container.
// Every other type is a change to a moderated subreddit's people.
void unfriend(Call& c) {
  if (c.arg("type") != "enemy") return mod_lists::relationship(c);
  // me() holds the bare id, while the request's container must be the full name: id abc has to
  // arrive as t2_abc.
  const std::string me_fullname = "t2_" + c.w.me()["id"].get<std::string>();
  if (c.param("sub") != "all" || c.arg("type") != "enemy" || c.arg("container") != me_fullname)
    return c.bad_request();
  if (!c.w.set_blocked(c.arg("name"), false)) return c.bad_request();
  c.send(200, json::object());
}

void popular(Call& c) { c.list(c.w.popular_redditors()); }

// A missing or unreadable limit becomes 25; the number is otherwise passed on as it came.
void search(Call& c) {
  c.send(200, c.w.search_redditors(c.r.query_value("q"), c.r.query_value("after"),
                                   to_int(c.r.query_value("limit"), 25)));
}

}  // namespace

// The order matters: "user|u/{name}/{which}" would also match user/bob/about with which = about,
// so it stands after the fixed endings. "{sub:all}" accepts only r/all, which leaves
// r/<other>/api/unfriend to the tables searched later.
const Routes& user_routes() {
  static const Routes routes = {
      {Root::Api, "GET", "api/v1/me", me},
      {Root::Api, "GET|PATCH", "api/v1/me/prefs", prefs},
      {Root::Api, "GET", "user|u/{name}/about", user_about},
      {Root::Api, "GET", "user|u/{name}/moderated_subreddits", moderated},
      {Root::Api, "GET", "api/v1/user/{name}/trophies", trophies},
      {Root::Api, "GET", "api/v1/me/friends", friends},
      {Root::Api, "PUT|DELETE", "api/v1/me/friends/{name}", friend_change},
      {Root::Api, "GET", "prefs/trusted", trusted},
      {Root::Api, "POST", "api/add_whitelisted|remove_whitelisted", whitelist},
      {Root::Api, "POST", "api/block_user", block},
      {Root::Api, "POST", "r/{sub:all}/api/unfriend", unfriend},
      {Root::Api, "GET", "users/popular", popular},
      {Root::Api, "GET", "users/search", search},
      {Root::Api, "GET", "user|u/{name}/{which}", items},
  };
  return routes;
}

}  // namespace standin
