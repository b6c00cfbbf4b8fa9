// The stand-in's routes: each a method and a path pattern bound to a named handler, listed in
// one table per resource family (routes/<family>.cpp). Adding a route is one line in its
// family's table and one handler.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "standin/server.h"
#include "standin/world.h"

namespace httplib {
struct Response;
}

namespace standin {

// What a handler works with: the request, the world (the server's lock is held for the whole
// call), the answer, and the segments that the pattern's {names} matched.
struct Call {
  const Recorded& r;
  World& w;
  httplib::Response& res;
  std::map<std::string, std::string> params;

  const std::string& param(const std::string& name) const { return params.at(name); }
  // A form value of a POST-like request, else the query value of that name.
  std::string arg(const std::string& name) const;

  void send(int status, const nlohmann::json& body);
  void not_found();
  void bad_request();
  void forbidden();
  // The things named, as a listing page cut by the request's after, before and limit
  // (`limit` < 0: the request's own, 25 when it has none).
  void list(const std::vector<std::string>& fullnames, int limit = -1);
  // {"json": {"errors": [], "data": {"things": [thing]}}}: what a new or changed thing gets.
  void things_reply(const nlohmann::json& thing);
  // {"json": {"errors": []}}: a form post that went through.
  void no_errors();
  // {"json": {"errors": [[code, message, field]]}} with HTTP 200: how Reddit refuses a form
  // post (an empty field is sent as null).
  void refuse(const std::string& code, const std::string& message, const std::string& field = "");
  // Reddit's refusal with a reason: {"reason": ..., "message": <status phrase>} and, when given,
  // the explanation and the fields it names.
  void refuse_with_reason(int status, const std::string& reason,
                          const std::string& explanation = "",
                          const std::vector<std::string>& fields = {});
  // Whether the thing exists; when it does not, answers Reddit's NO_THING_ID error.
  bool known(const std::string& fullname);
  // Whether the user moderates subreddit `sub`. Reddit answers a moderator's read or change of a
  // subreddit that does not exist with 404, and of one the user does not moderate with 403.
  bool moderated(const std::string& sub);
  // Whether subreddit `name` exists; when it does not, answers as Reddit answers a read of a
  // subreddit nobody made: a redirect to the subreddit search for the name.
  bool subreddit_known(const std::string& name);
  // Whether the form value `field` is over Reddit's limit of `max` characters; when it is,
  // answers Reddit's TOO_LONG error for it.
  bool too_long(const std::string& field, size_t max);
  // Whether the world holds the user back (World::set_ratelimit); when it does, answers Reddit's
  // RATELIMIT error, whose message says how long to wait.
  bool rate_limited();
};

using Handler = void (*)(Call&);

// Where a route lives: the web root (sign-in) or the API root behind the bearer token.
enum class Root { Web, Api };

struct Route {
  Root root;
  // "GET", or alternatives: "GET|PATCH".
  const char* method;
  // Segments separated by '/': a literal ("about"), literal alternatives ("user|u"), a named
  // segment ("{sub}"), a named segment limited to alternatives ("{sort:hot|new}"), or "**" last
  // for whatever follows. "" is the root itself.
  const char* pattern;
  Handler handler;
};

using Routes = std::vector<Route>;

// Each family's table, in the order they are tried.
const Routes& oauth_routes();
const Routes& listing_routes();
const Routes& comment_routes();
const Routes& subreddit_routes();
const Routes& user_routes();
const Routes& inbox_routes();
const Routes& moderation_routes();
const Routes& posting_routes();
const Routes& mod_action_routes();
const Routes& wiki_routes();

// Reddit's 403 for anything under r/{sub}/ of a private subreddit the user is not let into or a
// quarantined one: {"reason": "private"} or {"reason": "quarantined"} with its notice. True when
// it answered.
bool refuse_closed_subreddit(Call& c);

// api/submit of a text or link post (kind self or link).
void submit_post(Call& c);
// r/{sub}/api/selectflair naming a user: the user's flair.
void select_user_flair(Call& c);

// The first route of `root` whose method and pattern match the request, its {names} filled in
// `params`; null when none does.
const Route* find_route(Root root, const Recorded& r, std::map<std::string, std::string>& params);

int to_int(const std::string& s, int fallback);
std::vector<std::string> split(const std::string& s, char sep);  // empty parts dropped

}  // namespace standin
