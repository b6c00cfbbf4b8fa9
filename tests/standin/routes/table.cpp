// Matching a request to its route, and what every handler answers with.
#include <httplib.h>

#include <array>

#include "standin/routes/route.h"

namespace standin {
namespace {

using json = nlohmann::json;

// Whether `value` is one of the '|'-separated alternatives.
bool one_of(const std::string& alternatives, const std::string& value) {
  for (const auto& a : split(alternatives, '|'))
    if (a == value) return true;
  return false;
}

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
      size_t colon = inner.find(':');
      if (colon != std::string::npos && !one_of(inner.substr(colon + 1), segments[i])) return false;
      params[inner.substr(0, colon)] = segments[i];
    } else if (!one_of(part, segments[i])) {
      return false;
    }
  }
  return i == segments.size();
}

}  // namespace

int to_int(const std::string& s, int fallback) {
  try {
    return s.empty() ? fallback : std::stoi(s);
  } catch (const std::exception&) {
    return fallback;
  }
}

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

const Route* find_route(Root root, const Recorded& r, std::map<std::string, std::string>& params) {
  static const std::array tables = {&oauth_routes(),     &listing_routes(), &comment_routes(),
                                    &subreddit_routes(), &user_routes(),    &inbox_routes(),
                                    &moderation_routes(), &posting_routes(),
                                    &mod_action_routes(), &wiki_routes()};
  for (const Routes* table : tables)
    for (const Route& route : *table) {
      params.clear();
      if (route.root == root && one_of(route.method, r.method) &&
          matches(route.pattern, r.segments, params))
        return &route;
    }
  return nullptr;
}

std::string Call::arg(const std::string& name) const {
  std::string v = r.form_value(name);
  return v.empty() ? r.query_value(name) : v;
}

void Call::send(int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json; charset=UTF-8");
}

void Call::not_found() { send(404, {{"message", "Not Found"}, {"error", 404}}); }
void Call::bad_request() { send(400, {{"message", "Bad Request"}, {"error", 400}}); }
void Call::forbidden() { send(403, {{"message", "Forbidden"}, {"error", 403}}); }

void Call::list(const std::vector<std::string>& fullnames, int limit) {
  if (limit < 0) limit = to_int(r.query_value("limit"), 25);
  send(200, w.listing(fullnames, r.query_value("after"), limit, r.query_value("before")));
}

void Call::things_reply(const json& thing) {
  send(200, {{"json", {{"errors", json::array()}, {"data", {{"things", {thing}}}}}}});
}

void Call::no_errors() { send(200, {{"json", {{"errors", json::array()}}}}); }

bool Call::known(const std::string& fullname) {
  if (w.exists(fullname)) return true;
  send(200, {{"json", {{"errors", {{"NO_THING_ID", "that thing does not exist", "id"}}}}}});
  return false;
}

bool Call::subreddit_known(const std::string& name) {
  if (!w.subreddit(name).is_null()) return true;
  res.status = 302;
  res.set_header("location", "https://oauth.reddit.com/subreddits/search.json?q=" +
                                 httplib::detail::encode_query_param(name));
  res.set_content("", "application/json; charset=UTF-8");
  return false;
}

}  // namespace standin
