// Matching a request to its route, and what every handler answers with.
#include <httplib.h>

#include <array>

#include "standin/routes/route.h"

namespace standin {
namespace {

using json = nlohmann::json;

// Whether `value` is one of the '|'-separated alternatives.
bool one_of(const std::string& alternatives, const std::string& value) {
  // split drops empty alternatives, so an empty `value` matches nothing.
  for (const auto& a : split(alternatives, '|'))
    if (a == value) return true;
  return false;
}

// Walks the pattern and the segments side by side, filling `params` on the way, so a failed match
// can leave some behind. "user|u/{name}/about" against u, bob, about matches with name = bob.
bool matches(const std::string& pattern, const std::vector<std::string>& segments,
             std::map<std::string, std::string>& params) {
  const auto parts = split(pattern, '/');
  size_t i = 0;
  for (; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part == "**") return true;
    if (i >= segments.size()) return false;
    if (part.front() == '{' && part.back() == '}') {
      std::string inner = part.substr(1, part.size() - 2);
      // "{act:add|del}" splits into the name act and the choices "add|del"; "{name}" has no colon
      // and takes whatever the segment holds.
      size_t colon = inner.find(':');
      if (colon != std::string::npos && !one_of(inner.substr(colon + 1), segments[i])) return false;
      params[inner.substr(0, colon)] = segments[i];
    } else if (!one_of(part, segments[i])) {
      return false;
    }
  }
  // Segments left over mean the request's path is longer than the pattern, which is no match.
  return i == segments.size();
}

// The reason phrase Reddit puts in an error body's "message".
std::string phrase(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 409: return "Conflict";
    default: return "Error";
  }
}

}  // namespace

// std::stoi stops at the first non-digit after a number, so "12abc" gives 12; "abc" or a number
// beyond int throws and gives `fallback`.
int to_int(const std::string& s, int fallback) {
  try {
    return s.empty() ? fallback : std::stoi(s);
  } catch (const std::exception&) {
    return fallback;
  }
}

// Empty parts are dropped, so "/a//b/" split at '/' gives a and b, and an empty string gives an
// empty list.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= s.size()) {
    size_t end = s.find(sep, start);
    std::string part = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!part.empty()) out.push_back(part);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

// The first match wins, by table order and then by order within the table, so a specific pattern
// must stand before a wider one that also fits.
const Route* find_route(Root root, const Recorded& r, std::map<std::string, std::string>& params) {
  static const std::array tables = {&oauth_routes(),     &listing_routes(), &comment_routes(),
                                    &subreddit_routes(), &user_routes(),    &inbox_routes(),
                                    &moderation_routes(), &posting_routes(),
                                    &mod_action_routes(), &wiki_routes()};
  for (const Routes* table : tables)
    for (const Route& route : *table) {
      // A pattern that failed halfway may have left values here, which must not reach the next
      // route's handler.
      params.clear();
      if (route.root == root && one_of(route.method, r.method) &&
          matches(route.pattern, r.segments, params))
        return &route;
    }
  return nullptr;
}

// The form goes first; a field that is absent or empty there falls through to the query string.
std::string Call::arg(const std::string& name) const {
  std::string v = r.form_value(name);
  return v.empty() ? r.query_value(name) : v;
}

// dump() throws on text that is not valid UTF-8; Server::route catches that and answers 500.
void Call::send(int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json; charset=UTF-8");
}

void Call::not_found() { send(404, {{"message", "Not Found"}, {"error", 404}}); }
void Call::bad_request() { send(400, {{"message", "Bad Request"}, {"error", 400}}); }
void Call::forbidden() { send(403, {{"message", "Forbidden"}, {"error", 403}}); }

// A negative `limit` means the request's own, or 25 when that is missing or not a number.
void Call::list(const std::vector<std::string>& fullnames, int limit) {
  if (limit < 0) limit = to_int(r.query_value("limit"), 25);
  send(200, w.listing(fullnames, r.query_value("after"), limit, r.query_value("before")));
}

void Call::things_reply(const json& thing) {
  send(200, {{"json", {{"errors", json::array()}, {"data", {{"things", {thing}}}}}}});
}

void Call::no_errors() { send(200, {{"json", {{"errors", json::array()}}}}); }

// The refusal travels in the body under status 200, as one [code, message, field] entry; an empty
// `field` becomes null.
void Call::refuse(const std::string& code, const std::string& message, const std::string& field) {
  const json where = field.empty() ? json(nullptr) : json(field);
  send(200, {{"json", {{"errors", json::array({json::array({code, message, where})})}}}});
}

void Call::refuse_with_reason(int status, const std::string& reason,
                              const std::string& explanation,
                              const std::vector<std::string>& fields) {
  json body = {{"reason", reason}, {"message", phrase(status)}};
  if (!explanation.empty()) body["explanation"] = explanation;
  // rfind with position 0 tests for a prefix, so each reason that starts this way gets the same
  // error_type.
  if (reason.rfind("SUBMIT_VALIDATION", 0) == 0) body["error_type"] = "SUBMIT_VALIDATION_ERROR";
  if (!fields.empty()) body["fields"] = fields;
  send(status, body);
}

// On false the reply has already been written, so the caller should just return. The same holds
// for moderated and subreddit_known.
bool Call::known(const std::string& fullname) {
  if (w.exists(fullname)) return true;
  send(200, {{"json", {{"errors", {{"NO_THING_ID", "that thing does not exist", "id"}}}}}});
  return false;
}

bool Call::moderated(const std::string& sub) {
  // Existence is checked first, so an unknown subreddit gets 404 and only a known one can get 403.
  if (w.subreddit(sub).is_null()) {
    not_found();
    return false;
  }
  if (!w.moderates(sub)) {
    forbidden();
    return false;
  }
  return true;
}

bool Call::subreddit_known(const std::string& name) {
  if (!w.subreddit(name).is_null()) return true;
  // An unknown name is answered with a redirect to the subreddit search, the name percent-encoded
  // into its query, and not with a 404.
  res.status = 302;
  res.set_header("location", "https://oauth.reddit.com/subreddits/search.json?q=" +
                                 httplib::detail::encode_query_param(name));
  res.set_content("", "application/json; charset=UTF-8");
  return false;
}

bool Call::too_long(const std::string& field, size_t max) {
  size_t characters = 0;
  // Counts UTF-8 characters, not bytes: continuation bytes have the form 10xxxxxx and are skipped,
  // so a two-byte "é" counts once. Exactly `max` characters still pass.
  for (unsigned char ch : arg(field)) characters += (ch & 0xC0) != 0x80;
  if (characters <= max) return false;
  refuse("TOO_LONG", "this is too long (max: " + std::to_string(max) + ")", field);
  return true;
}

bool Call::rate_limited() {
  const int seconds = w.ratelimit();
  if (seconds <= 0) return false;
  // Rounds up to whole minutes: 60 seconds give 1, 61 give 2. Below 60 the text names the seconds
  // instead.
  const int minutes = (seconds + 59) / 60;
  const std::string wait = seconds < 60 ? std::to_string(seconds) + " seconds"
                           : minutes == 1 ? "1 minute"
                                          : std::to_string(minutes) + " minutes";
  const std::string text =
      "Looks like you've been doing that a lot. Take a break for " + wait + " before trying again.";
  send(200, {{"json",
              {{"ratelimit", seconds},
               {"errors", json::array({json::array({"RATELIMIT", text, "ratelimit"})})}}}});
  return true;
}

// Returns true once it has answered 403. Server::route calls it before looking for a route, so it
// covers whatever lies below r/<name>, even paths that no route matches.
bool refuse_closed_subreddit(Call& c) {
  const auto& s = c.r.segments;
  if (s.size() < 2 || s[0] != "r" || c.w.may_enter(s[1])) return false;
  const json sub = c.w.subreddit(s[1]);
  json body = {{"message", "Forbidden"}, {"error", 403}};
  if (sub["data"].value("quarantine", false)) {
    const std::string notice = sub["data"].value("quarantine_message", "");
    body["reason"] = "quarantined";
    body["quarantine_message"] = notice;
    body["quarantine_message_html"] = "<div class=\"md\"><p>" + notice + "</p></div>";
  } else {
    body["reason"] = "private";
  }
  c.send(403, body);
  return true;
}

}  // namespace standin
