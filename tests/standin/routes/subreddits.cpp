// Subreddits: about pages, stickies, flair, subscriptions, and multireddits (lists of them).
#include <httplib.h>

#include <algorithm>

#include "standin/routes/route.h"

namespace standin {
namespace {

using json = nlohmann::json;

void about(Call& c) {
  // subreddit_known has already answered when it returns false, so there is nothing left to send.
  // The handlers below test for null instead and answer 404.
  if (c.subreddit_known(c.param("sub"))) c.send(200, c.w.subreddit(c.param("sub")));
}

void moderators(Call& c) {
  if (c.w.subreddit(c.param("sub")).is_null()) return c.not_found();
  c.send(200, c.w.moderators(c.param("sub")));
}

void rules(Call& c) {
  if (c.w.subreddit(c.param("sub")).is_null()) return c.not_found();
  c.send(200, c.w.rules(c.param("sub")));
}

void widgets(Call& c) {
  if (c.w.subreddit(c.param("sub")).is_null()) return c.not_found();
  c.send(200, c.w.widgets(c.param("sub")));
}

// Reddit refuses a message in a 200 reply: no subject, no text, or nobody of that name.
void compose(Call& c) {
  const std::string to = c.arg("to"), subject = c.arg("subject"), text = c.arg("text");
  // Gathers the errors so that one reply can name both a missing subject and a missing text.
  json errors = json::array();
  if (subject.empty()) errors.push_back({"NO_SUBJECT", "please enter a subject", "subject"});
  if (text.empty()) errors.push_back({"NO_TEXT", "we need something here", "text"});
  // The message is sent only when both fields are there, so an unknown recipient is reported only
  // once the rest is in order.
  if (errors.empty() && !c.w.send_message(to, subject, text))
    errors.push_back({"USER_DOESNT_EXIST", "that user doesn't exist", "to"});
  if (!errors.empty()) return c.send(200, {{"json", {{"errors", errors}}}});
  c.no_errors();
}

// Reddit answers a sticky with a redirect to the post's comment page.
void sticky(Call& c) {
  const std::string& sr = c.param("sub");
  auto stickies = c.w.stickies(sr);
  // `num` counts from 1. The clamp comes before the conversion because a negative number would
  // turn into a huge size_t; 0 and -2 both become 1.
  size_t num = static_cast<size_t>(std::max(1, to_int(c.r.query_value("num"), 1)));
  // Keeps the index below in range: with two stickies, num=2 reads index 1 and num=3 gets 404.
  if (c.w.subreddit(sr).is_null() || num > stickies.size()) return c.not_found();
  json post = c.w.thing("t3_" + stickies[num - 1]);
  c.res.status = 302;
  c.res.set_header("location", "https://oauth.reddit.com" +
                                   post["data"]["permalink"].get<std::string>() + ".json");
}

void flair_selector(Call& c) {
  if (c.w.subreddit(c.param("sub")).is_null()) return c.not_found();
  c.send(200, c.w.flair_choices(c.param("sub")));
}

void select_flair(Call& c) {
  // One path serves two jobs: a name without a link means a user's flair. When both are sent, the
  // link wins and the post's flair is set.
  if (c.arg("link").empty() && !c.arg("name").empty()) return select_user_flair(c);
  if (c.w.subreddit(c.param("sub")).is_null()) return c.not_found();
  // `known` has already sent its error when it returns false, hence the bare return.
  if (!c.known(c.arg("link"))) return;
  if (!c.w.select_flair(c.param("sub"), c.arg("link"), c.arg("flair_template_id")))
    return c.bad_request();
  c.no_errors();
}

void my_subreddits(Call& c) {
  std::vector<std::string> names;
  // Call::list takes full names, so each subscription is looked up for its "name".
  for (const auto& sr : c.w.subscriptions()) names.push_back(c.w.subreddit(sr)["data"]["name"]);
  c.list(names);
}

// subreddits/default, popular, premium and mine/moderator: one of Reddit's lists.
void listed_subreddits(Call& c) {
  // The route for mine/moderator has no {which}, and `param` throws on a name the pattern lacks,
  // so the key is looked for first.
  const std::string list = c.params.count("which") ? c.param("which") : "moderator";
  c.list(c.w.subreddit_list(list));
}

void search_subreddits(Call& c) { c.list(c.w.search_subreddits(c.r.query_value("q"))); }

// Subreddits like the named ones: every other subreddit of the world the user may see, less
// those in omit.
void recommend(Call& c) {
  // The named subreddits join those in omit, so a subreddit is not recommended as being like
  // itself.
  std::vector<std::string> left_out = split(c.param("names"), ',');
  for (const auto& name : split(c.r.query_value("omit"), ',')) left_out.push_back(name);
  json out = json::array();
  for (const auto& fullname : c.w.search_subreddits("")) {
    std::string name = c.w.thing(fullname)["data"]["display_name"];
    // Compares full names after a lookup, not the text the client typed, which may be spelled
    // differently from display_name.
    auto same = [&](const std::string& other) {
      return c.w.subreddit(other)["data"]["name"] == fullname;
    };
    if (c.w.may_enter(name) && std::none_of(left_out.begin(), left_out.end(), same))
      out.push_back({{"sr_name", name}});
  }
  c.send(200, out);
}

void settings(Call& c) {
  // Null from the world means there are no settings to show, and it is answered with 404.
  json found = c.w.subreddit_settings(c.param("sub"));
  found.is_null() ? c.not_found() : c.send(200, found);
}

// With `sr` (a full name) it changes that subreddit's settings; without, it creates one. A
// taken name is refused in a 200 reply, as Reddit does.
void site_admin(Call& c) {
  if (!c.arg("sr").empty()) {
    json form = json::object();
    // The form is passed on whole, `sr` included, with its values as sent; this handler doesn't
    // pick out or convert fields.
    for (const auto& [key, value] : c.r.form) form[key] = value;
    if (!c.w.site_admin(c.arg("sr"), form)) return c.bad_request();
    return c.no_errors();
  }
  const std::string name = c.arg("name");
  // An empty name gets the same refusal as a taken one, so neither reaches add_subreddit.
  if (name.empty() || !c.w.subreddit(name).is_null()) {
    // The inner list has three strings, so the json library reads it as an array and not as a key
    // with its value; the result is [[code, message, field]].
    return c.send(200, {{"json",
                         {{"errors", {{"SUBREDDIT_EXISTS", "that subreddit already exists",
                                       "name"}}}}}});
  }
  c.w.add_subreddit({{"display_name", name}, {"title", c.arg("title")}});
  // Puts the new subreddit on the list that listed_subreddits reads for mine/moderator, so its
  // creator sees it there.
  c.w.add_to_list("moderator", name);
  c.no_errors();
}

void subscribe(Call& c) {
  // Only "sub" subscribes; any other action, or none, unsubscribes.
  const bool on = c.arg("action") == "sub";
  // split drops empty parts, so "a,,b" is two subreddits. The reply is the same empty object
  // whichever names were sent.
  for (const auto& sr : split(c.arg("sr_name"), ',')) c.w.subscribe(sr, on);
  c.send(200, json::object());
}

void my_multis(Call& c) { c.send(200, c.w.multis_of(c.w.user())); }

void multi(Call& c) {
  json found = c.w.multi(c.param("user"), c.param("multi"));
  found.is_null() ? c.not_found() : c.send(200, found);
}

void multi_add(Call& c) {
  // Users may change only their own multireddits, and this is settled before the body is looked
  // at.
  if (c.param("user") != c.w.user()) return c.forbidden();
  json model = json::parse(c.arg("model"), nullptr, false);
  // A body that fails to parse is not an object and stops at the first test, which must come first
  // because `value` throws on anything else. The name in the body must equal the {sub} of the
  // path.
  if (!model.is_object() || model.value("name", "") != c.param("sub")) return c.bad_request();
  c.w.multi_add(c.param("user"), c.param("multi"), c.param("sub"));
  c.send(201, {{"name", c.param("sub")}});
}

void multi_remove(Call& c) {
  if (c.param("user") != c.w.user()) return c.forbidden();
  // The world returns false when it removed nothing, which is answered with 404.
  if (!c.w.multi_remove(c.param("user"), c.param("multi"), c.param("sub"))) return c.not_found();
  c.res.status = 200;  // Reddit answers this one with an empty body
}

void multi_posts(Call& c) {
  World& w = c.w;
  const std::string &user = c.param("user"), &name = c.param("multi");
  if (w.multi(user, name).is_null()) return c.not_found();
  // Goes from the multireddit's subreddits to their posts, then sorts, then cuts a page. The
  // route's pattern limits {sort} to six words, so sort_posts gets no other value from here.
  c.list(w.sort_posts(w.posts_of(w.multi_subreddits(user, name), false), c.param("sort")));
}

}  // namespace

// {which} and {sort} list their alternatives in the pattern. That keeps subreddits/search from
// being taken for a value of {which}, and means the handlers need not check these words
// themselves.
const Routes& subreddit_routes() {
  static const Routes routes = {
      {Root::Api, "GET", "r/{sub}/about", about},
      {Root::Api, "GET", "r/{sub}/about/sticky", sticky},
      {Root::Api, "GET", "r/{sub}/about/moderators", moderators},
      {Root::Api, "GET", "r/{sub}/about/rules", rules},
      {Root::Api, "GET", "r/{sub}/about/edit", settings},
      {Root::Api, "GET", "r/{sub}/api/widgets", widgets},
      {Root::Api, "POST", "api/compose", compose},
      {Root::Api, "POST", "r/{sub}/api/flairselector", flair_selector},
      {Root::Api, "POST", "r/{sub}/api/selectflair", select_flair},
      {Root::Api, "GET", "subreddits/mine/subscriber", my_subreddits},
      {Root::Api, "GET", "subreddits/mine/moderator", listed_subreddits},
      {Root::Api, "GET", "subreddits/{which:default|popular|premium}", listed_subreddits},
      {Root::Api, "GET", "subreddits/search", search_subreddits},
      {Root::Api, "GET", "api/recommend/sr/{names}", recommend},
      {Root::Api, "POST", "api/site_admin", site_admin},
      {Root::Api, "POST", "api/subscribe", subscribe},
      {Root::Api, "GET", "api/multi/mine", my_multis},
      {Root::Api, "GET", "api/multi/user/{user}/m/{multi}", multi},
      {Root::Api, "PUT", "api/multi/user/{user}/m/{multi}/r/{sub}", multi_add},
      {Root::Api, "DELETE", "api/multi/user/{user}/m/{multi}/r/{sub}", multi_remove},
      {Root::Api, "GET", "user/{user}/m/{multi}/{sort:hot|new|rising|top|controversial|best}",
       multi_posts},
  };
  return routes;
}

}  // namespace standin
