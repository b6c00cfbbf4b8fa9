// Users: the signed-in user and their preferences, and any user's page and lists.
#include <httplib.h>

#include "standin/routes/route.h"

namespace standin {
namespace {

using json = nlohmann::json;

void me(Call& c) { c.send(200, c.w.me()); }

void prefs(Call& c) {
  if (c.r.method == "PATCH") {
    json changes = json::parse(c.r.form_value("json"), nullptr, false);
    if (!changes.is_object()) return c.bad_request();
    c.w.patch_prefs(changes);
  }
  c.send(200, c.w.prefs());
}

void about(Call& c) {
  json user = c.w.redditor(c.param("name"));
  user.is_null() ? c.not_found() : c.send(200, user);
}

// submitted, comments, overview; saved, upvoted, downvoted and hidden only for oneself.
void items(Call& c) {
  const std::string &name = c.param("name"), &which = c.param("which");
  bool personal =
      which == "saved" || which == "upvoted" || which == "downvoted" || which == "hidden";
  if (personal && name != c.w.user()) return c.forbidden();
  if (c.w.redditor(name).is_null()) return c.not_found();
  c.list(c.w.user_items(name, which));
}

}  // namespace

const Routes& user_routes() {
  static const Routes routes = {
      {Root::Api, "GET", "api/v1/me", me},
      {Root::Api, "GET|PATCH", "api/v1/me/prefs", prefs},
      {Root::Api, "GET", "user|u/{name}/about", about},
      {Root::Api, "GET", "user|u/{name}/{which}", items},
  };
  return routes;
}

}  // namespace standin
