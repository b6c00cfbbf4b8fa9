// Moderator actions on posts and comments, bans and mod notes.
#include <httplib.h>

#include <map>
#include <set>

#include "standin/routes/mod_lists.h"
#include "standin/routes/route.h"

namespace standin {
namespace {

using json = nlohmann::json;

// Reddit answers a moderator's action on another subreddit's item with 403.
bool moderated_thing(Call& c, const std::string& fullname) {
  // When this returns false the request has been answered, so callers must return without sending
  // anything. An item whose subreddit can't be found is treated like one the user doesn't
  // moderate.
  if (!c.known(fullname)) return false;
  const json thing = c.w.thing(fullname);
  const json sub = c.w.subreddit(thing["data"].value("subreddit", ""));
  if (sub.is_null() || !sub["data"].value("user_is_moderator", false)) {
    c.forbidden();
    return false;
  }
  return true;
}

// The item is checked before the word in "how", so a bad word on another subreddit's item answers
// 403, not 400. The reply reads the thing again after the change and so shows the new value.
void distinguish(Call& c) {
  const std::string id = c.arg("id");
  if (!moderated_thing(c, id)) return;
  // The picker's words, and "no" for none: what each leaves in the thing's "distinguished".
  static const std::map<std::string, json> kinds = {{"yes", "moderator"},
                                                    {"admin", "admin"},
                                                    {"special", "special"},
                                                    {"no", nullptr}};
  const auto kind = kinds.find(c.arg("how"));
  if (kind == kinds.end()) return c.bad_request();
  c.w.set_mod_field(id, "distinguished", kind->second);
  c.things_reply(c.w.thing(id));
}

// api/marknsfw, api/unmarknsfw, api/spoiler, api/unspoiler: Reddit answers an empty object.
void mark(Call& c) {
  const std::string id = c.arg("id");
  if (!moderated_thing(c, id)) return;
  const std::string& which = c.param("which");
  // The route's word gives both the field and the value: "unmarknsfw" starts with "un" and
  // contains "nsfw", so over_18 becomes false; "spoiler" does neither, so spoiler becomes true.
  const bool off = which.rfind("un", 0) == 0;
  c.w.set_mod_field(id, which.find("nsfw") != std::string::npos ? "over_18" : "spoiler", !off);
  c.send(200, json::object());
}

void original_content(Call& c) {
  const std::string fullname = c.arg("fullname");
  // The form names the post twice and both must agree: id "abc" needs fullname "t3_abc". This also
  // limits the call to posts, as a comment's full name can't start with "t3_". "r" need only be
  // present; the subreddit checked is the post's own.
  if (c.arg("id").empty() || "t3_" + c.arg("id") != fullname || c.arg("r").empty())
    return c.bad_request();
  if (!moderated_thing(c, fullname)) return;
  // Any value but "true" clears the mark.
  c.w.set_mod_field(fullname, "is_original_content", c.arg("should_set_oc") == "true");
  c.no_errors();
}

void suggested_sort(Call& c) {
  static const std::set<std::string> sorts = {"confidence", "top", "new", "controversial",
                                              "old", "random", "qa", "live", "blank"};
  const std::string id = c.arg("id");
  if (!sorts.contains(c.arg("sort"))) return c.bad_request();
  if (!moderated_thing(c, id)) return;
  // "blank" is the form's word for no suggestion and is stored as null. Both arms are wrapped in
  // json because the conditional needs one common type.
  c.w.set_mod_field(id, "suggested_sort", c.arg("sort") == "blank" ? json(nullptr) : json(c.arg("sort")));
  c.no_errors();
}

void remove(Call& c) {
  const std::string id = c.arg("id");
  if (!moderated_thing(c, id)) return;
  c.w.set_mod_field(id, "removed", true);
  // The spam field is written on each removal, so removing again without spam=true resets an
  // earlier true.
  c.w.set_mod_field(id, "spam", c.arg("spam") == "true");
  c.send(200, json::object());
}

// The note and reason of a removal: one form field "json" holding the object.
void removal_reason(Call& c) {
  // With exceptions turned off, text that is not JSON parses to a discarded value, which is no
  // object and so answers 400 below.
  const json body = json::parse(c.arg("json"), nullptr, false);
  if (!body.is_object() || !body.contains("item_ids") || !body["item_ids"].is_array())
    return c.bad_request();
  for (const auto& item : body["item_ids"]) {
    if (!item.is_string() || !moderated_thing(c, item)) return;
    c.w.set_mod_field(item, "mod_note", body.value("mod_note", ""));
    // A missing reason_id is stored as null and a missing note as an empty string, so a removal
    // may carry either, both or neither.
    c.w.set_mod_field(item, "removal_reason", body.value("reason_id", json(nullptr)));
  }
  c.send(200, json::object());
}

void ban(Call& c) {
  // Bans share this route with the people lists; every other type is handed over and makes its own
  // checks there.
  if (c.arg("type") != "banned") return mod_lists::relationship(c);
  // A null duration stands for a permanent ban and is replaced only when the form sends a number
  // of days.
  json record = {{"name", c.arg("name")}, {"ban_reason", c.arg("ban_reason")}, {"duration", nullptr}};
  if (!c.r.form_value("duration").empty()) {
    // The fallback -1 lies outside 1 to 999, so text that isn't a number is refused by the same
    // test as "0" or "1000".
    const int days = to_int(c.arg("duration"), -1);
    if (days < 1 || days > 999) {
      // The refusal travels in the body under status 200, as one [code, message, field] entry in
      // "errors"; a client must read the body to notice it.
      c.send(200, {{"json", {{"errors", {{"INVALID_DURATION", "invalid duration", "duration"}}}}}});
      return;
    }
    record["duration"] = days;
  }
  if (!c.w.ban(c.param("sub"), record)) {
    c.send(200, {{"json", {{"errors", {{"USER_DOESNT_EXIST", "that user doesn't exist", "name"}}}}}});
    return;
  }
  c.no_errors();
}

void add_note(Call& c) {
  static const std::set<std::string> labels = {"ABUSE_WARNING", "BAN", "BOT_BAN",
                                               "HELPFUL_USER", "PERMA_BAN", "SOLID_CONTRIBUTOR",
                                               "SPAM_WARNING", "SPAM_WATCH"};
  const std::string user = c.arg("user"), sub = c.arg("subreddit"), note = c.arg("note");
  if (user.empty() || sub.empty() || note.empty()) return c.bad_request();
  if (c.w.redditor(user).is_null()) return c.not_found();
  // The label is optional and stays null when left out, but one that is sent must be in the set
  // above.
  json record = {{"note", note}, {"label", nullptr}};
  if (!c.r.form_value("label").empty()) {
    if (!labels.contains(c.arg("label"))) return c.bad_request();
    record["label"] = c.arg("label");
  }
  c.w.add_mod_note(sub, user, record);
  // The note just added is read back as the latest for this user, so the reply has whatever the
  // world put into its record.
  c.send(200, {{"created", c.w.latest_mod_note(sub, user)}});
}

// One entry per subreddit and user pair: the latest note, or null.
void recent_notes(Call& c) {
  const auto subs = split(c.r.query_value("subreddits"), ',');
  const auto users = split(c.r.query_value("users"), ',');
  // The two lists are paired by position: subreddits "a,a" with users "x,y" ask for x in a and y
  // in a. A subreddit is therefore repeated for each user, and lists of unequal length are
  // refused.
  if (subs.empty() || subs.size() != users.size()) return c.bad_request();
  json notes = json::array();
  for (size_t i = 0; i < subs.size(); ++i) notes.push_back(c.w.latest_mod_note(subs[i], users[i]));
  c.send(200, {{"mod_notes", notes}});
}

// api/ignore_reports, api/unignore_reports, api/lock, api/unlock: Reddit answers an empty
// object.
void switch_field(Call& c) {
  const std::string id = c.arg("id");
  if (!moderated_thing(c, id)) return;
  const std::string& which = c.param("which");
  // Works like mark: "unlock" gives locked = false, "ignore_reports" gives ignore_reports = true.
  // The search for "lock" can tell the fields apart because "ignore_reports" doesn't contain it.
  const bool off = which.rfind("un", 0) == 0;
  c.w.set_mod_field(id, which.find("lock") != std::string::npos ? "locked" : "ignore_reports", !off);
  c.send(200, json::object());
}

// A post that is sticky already answers 409 Conflict, as Reddit does.
void sticky(Call& c) {
  const std::string id = c.arg("id");
  // Only posts can be sticky, so a comment's full name is turned away before it is looked up.
  if (id.rfind("t3_", 0) != 0) return c.bad_request();
  if (!moderated_thing(c, id)) return;
  const bool state = c.arg("state") == "true";
  // Only setting can conflict. Clearing a post that isn't sticky goes through and reports no
  // errors.
  if (state && c.w.thing(id)["data"].value("stickied", false)) {
    c.send(409, {{"json", {{"errors", {{"CONFLICT", "conflict", "id"}}}}}});
    return;
  }
  c.w.set_mod_field(id, "stickied", state);
  c.no_errors();
}

// Reddit answers a moderator's flair change in a subreddit the user does not moderate with 403.
bool moderated_sub(Call& c) {
  // The subreddit comes from the path here, not from an item as in moderated_thing. A missing one
  // answers 404 and one the user doesn't moderate 403; after false the caller just returns.
  if (c.w.subreddit(c.param("sub")).is_null()) {
    c.not_found();
    return false;
  }
  if (!c.w.moderates(c.param("sub"))) {
    c.forbidden();
    return false;
  }
  return true;
}

void delete_user_flair(Call& c) {
  if (!moderated_sub(c)) return;
  if (c.w.redditor(c.arg("name")).is_null()) return c.bad_request();
  // A null flair takes the user's flair away; select_user_flair sets one through the same call.
  c.w.set_user_flair(c.param("sub"), c.arg("name"), nullptr);
  c.no_errors();
}

void approve(Call& c) {
  const std::string id = c.arg("id");
  if (!moderated_thing(c, id)) return;
  c.w.set_mod_field(id, "approved", true);
  // Approval and removal are separate fields, so approving must also clear "removed" or the item
  // would count as both.
  c.w.set_mod_field(id, "removed", false);
  c.send(200, json::object());
}

// Lifting a ban that does not exist is an error Reddit reports in the reply.
void unban(Call& c) {
  if (c.arg("type") != "banned") return mod_lists::relationship(c);
  if (c.arg("name").empty()) return c.bad_request();
  if (!c.w.moderates(c.param("sub"))) return c.forbidden();
  if (!c.w.unban(c.param("sub"), c.arg("name"))) {
    c.send(200, {{"json", {{"errors", {{"NOT_BANNED", "that user is not banned", "name"}}}}}});
    return;
  }
  c.no_errors();
}

// A new removal reason of subreddit `sub`: the reply carries its id.
void new_removal_reason(Call& c) {
  const std::string& sub = c.param("sub");
  if (c.w.subreddit(sub).is_null()) return c.not_found();
  if (!c.w.moderates(sub)) return c.forbidden();
  if (c.arg("title").empty() || c.arg("message").empty()) return c.bad_request();
  // add_removal_reason returns the whole record, of which the reply passes on the id alone.
  c.send(200, {{"id", c.w.add_removal_reason(sub, c.arg("title"), c.arg("message"))["id"]}});
}

}  // namespace

// r/{sub}/api/selectflair with a user's name instead of a post: one of the subreddit's user
// flair templates, with the text sent.
void select_user_flair(Call& c) {
  if (!moderated_sub(c)) return;
  if (c.w.redditor(c.arg("name")).is_null()) return c.bad_request();
  const std::string id = c.arg("flair_template_id");
  // The template has to be on the subreddit's own user flair list; if the loop ends without a
  // match, the answer is 400. The stored text is the one sent, even where it differs from the
  // template's.
  for (const json& t : c.w.mod_list(c.param("sub"), "user_flair"))
    if (t.value("id", "") == id) {
      c.w.set_user_flair(c.param("sub"), c.arg("name"), {{"text", c.arg("text")}, {"id", id}});
      return c.no_errors();
    }
  c.bad_request();
}

const Routes& mod_action_routes() {
  // api/v1/modactions/removal_reasons must stay ahead of api/v1/{sub}/removal_reasons, whose
  // pattern also fits it with "modactions" as the subreddit.
  static const Routes routes = {
      {Root::Api, "POST", "api/distinguish", distinguish},
      {Root::Api, "POST", "api/{which:marknsfw|unmarknsfw|spoiler|unspoiler}", mark},
      {Root::Api, "POST", "api/set_original_content", original_content},
      {Root::Api, "POST", "api/set_suggested_sort", suggested_sort},
      {Root::Api, "POST", "api/remove", remove},
      {Root::Api, "POST", "api/v1/modactions/removal_reasons", removal_reason},
      {Root::Api, "POST", "r/{sub}/api/friend", ban},
      {Root::Api, "POST", "api/mod/notes", add_note},
      {Root::Api, "GET", "api/mod/notes/recent", recent_notes},
      {Root::Api, "POST", "api/{which:ignore_reports|unignore_reports|lock|unlock}", switch_field},
      {Root::Api, "POST", "api/set_subreddit_sticky", sticky},
      {Root::Api, "POST", "r/{sub}/api/deleteflair", delete_user_flair},
      {Root::Api, "POST", "api/approve", approve},
      {Root::Api, "POST", "r/{sub}/api/unfriend", unban},
      {Root::Api, "POST", "api/v1/{sub}/removal_reasons", new_removal_reason},
  };
  return routes;
}

}  // namespace standin
