// The API routes of the stand-in Reddit.
#include <httplib.h>

#include <algorithm>
#include <cctype>

#include "standin/server.h"

namespace standin {
namespace {

using json = nlohmann::json;

// Gives the fallback for empty, non-numeric or out-of-range text. Digits at the front are enough
// for stoi, so "12abc" gives 12.
int to_int(const std::string& s, int fallback) {
  try {
    return s.empty() ? fallback : std::stoi(s);
  } catch (const std::exception&) {
    return fallback;
  }
}

// Splits at each separator and drops empty parts: "a,,b," gives a and b, and an empty string gives
// an empty list, which callers can test with empty().
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  // The start may equal the size after a trailing separator; substr then gives an empty part and
  // the loop ends. One step further would make substr throw.
  while (start <= s.size()) {
    size_t end = s.find(sep, start);
    std::string part = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!part.empty()) out.push_back(part);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

bool is_sort(const std::string& s) {
  return s == "hot" || s == "new" || s == "rising" || s == "top" || s == "controversial" ||
         s == "best";
}

const json kEmptyJson = {{"json", {{"errors", json::array()}}}};

}  // namespace

// Answers one API request by trying the branches in order. A branch that matches sends its reply
// and returns; a request that none of them answers reaches the 404 at the end. The lambdas shape
// the replies, while the World holds the data and makes the changes.
void Server::api(const Recorded& r, httplib::Response& res) {
  auto send = [&](int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json; charset=UTF-8");
  };
  auto not_found = [&] { send(404, {{"message", "Not Found"}, {"error", 404}}); };
  auto bad_request = [&] { send(400, {{"message", "Bad Request"}, {"error", 400}}); };

  // Held until the reply is built, so the token check and everything a branch reads or changes in
  // the World happen as one step with respect to other holders of this mutex.
  std::lock_guard lock(mutex_);
  if (!authorised(r)) {
    res.set_header("www-authenticate", "Bearer realm=\"reddit\", error=\"invalid_token\"");
    return send(401, {{"message", "Unauthorized"}, {"error", 401}});
  }
  World& w = world_;
  const auto& s = r.segments;
  const std::string& m = r.method;
  const size_t n = s.size();
  // Form values for POST-like requests, query values for GET.
  auto arg = [&](const std::string& name) {
    std::string v = r.form_value(name);
    return v.empty() ? r.query_value(name) : v;
  };
  // The list lambda below captures this by reference, so a branch can change the page size before
  // it calls list.
  int limit = to_int(r.query_value("limit"), 25);
  auto list = [&](const std::vector<std::string>& names) {
    send(200, w.listing(names, r.query_value("after"), limit, r.query_value("before")));
  };
  auto things_reply = [&](const json& thing) {
    send(200, {{"json", {{"errors", json::array()}, {"data", {{"things", {thing}}}}}}});
  };
  // When the thing does not exist this has already sent the reply, an error inside a status 200
  // body, so the caller must return without sending another.
  auto known = [&](const std::string& fullname) {
    if (w.exists(fullname)) return true;
    send(200, {{"json", {{"errors", {{"NO_THING_ID", "that thing does not exist", "id"}}}}}});
    return false;
  };

  try {
    // --- Front page and subreddit listings ---
    if (m == "GET" && (n == 0 || (n == 1 && is_sort(s[0])))) {
      std::string sort = n ? s[0] : "hot";
      // With no subscriptions the second argument is true, the same value that r/all passes to
      // take in posts beyond the named subreddits.
      return list(w.sort_posts(w.posts_of(w.subscriptions(), w.subscriptions().empty()), sort));
    }
    // A third segment counts only if it is a sort, so r/x/about and r/x/search pass on to their
    // own branches below.
    if (m == "GET" && n >= 2 && s[0] == "r" && (n == 2 || (n == 3 && is_sort(s[2])))) {
      std::string sort = n == 3 ? s[2] : "hot";
      std::string sr = s[1];
      std::vector<std::string> posts;
      if (sr == "all" || sr == "popular") {
        posts = w.posts_of({}, true);
      } else if (sr == "friends") {
        // Starts from the same posts as r/all and keeps those whose author is among the user's
        // friends.
        for (const auto& id : w.posts_of({}, true)) {
          json t = w.thing(id);
          auto fr = w.friends();
          if (std::find(fr.begin(), fr.end(), t["data"]["author"]) != fr.end()) posts.push_back(id);
        }
      } else {
        std::vector<std::string> names;
        // Several subreddits can be joined, as in r/a+b. One unknown name turns the whole request
        // into a 404.
        for (const auto& part : split(sr, '+')) {
          if (w.subreddit(part).is_null()) return not_found();
          names.push_back(part);
        }
        posts = w.posts_of(names, false);
      }
      return list(w.sort_posts(posts, sort));
    }
    if (m == "GET" && n == 3 && s[0] == "r" && s[2] == "about") {
      json sub = w.subreddit(s[1]);
      return sub.is_null() ? not_found() : send(200, sub);
    }
    if (m == "GET" && n == 4 && s[0] == "r" && s[2] == "about" && s[3] == "sticky") {
      auto st = w.stickies(s[1]);
      // num counts from 1, and a missing, unreadable, zero or negative value becomes 1. With two
      // stickies, num=2 reads st[1] and num=3 is a 404.
      size_t num = static_cast<size_t>(std::max(1, to_int(r.query_value("num"), 1)));
      if (w.subreddit(s[1]).is_null() || num > st.size()) return not_found();
      json post = w.thing("t3_" + st[num - 1]);
      res.status = 302;
      res.set_header("location", "https://oauth.reddit.com" +
                                     post["data"]["permalink"].get<std::string>() + ".json");
      return;
    }
    if (m == "POST" && n == 4 && s[0] == "r" && s[2] == "api" && s[3] == "flairselector") {
      if (w.subreddit(s[1]).is_null()) return not_found();
      return send(200, w.flair_choices(s[1]));
    }
    if (m == "GET" && ((n == 3 && s[0] == "r" && s[2] == "search") || (n == 1 && s[0] == "search"))) {
      std::string q = r.query_value("q");
      std::string ql = q;
      // The cast matters because tolower is undefined for negative char values, which bytes of
      // non-ASCII text can be.
      for (auto& c : ql) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      auto posts = n == 3 ? w.posts_of({s[1]}, false) : w.posts_of({}, true);
      std::vector<std::string> hits;
      for (const auto& id : posts) {
        json d = w.thing(id)["data"];
        // The space keeps the end of the title and the start of the text from matching as one
        // word. An empty query is found in every text, so it returns all the posts looked at.
        std::string text = d.value("title", "") + " " + d.value("selftext", "");
        for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (text.find(ql) != std::string::npos) hits.push_back(id);
      }
      return list(hits);
    }

    // --- The user ---
    if (m == "GET" && r.path == "api/v1/me") return send(200, w.me());
    if (r.path == "api/v1/me/prefs") {
      if (m == "PATCH") {
        // With exceptions turned off, bad JSON yields a discarded value that is not an object, so
        // it gets a 400 here rather than the 500 of the catch below.
        json changes = json::parse(r.form_value("json"), nullptr, false);
        if (!changes.is_object()) return bad_request();
        w.patch_prefs(changes);
      }
      // A PATCH is answered with the preferences as they stand after the change. Other methods
      // fall through to the 404.
      if (m == "GET" || m == "PATCH") return send(200, w.prefs());
    }
    if (m == "GET" && n == 3 && (s[0] == "user" || s[0] == "u")) {
      if (s[2] == "about") {
        json u = w.redditor(s[1]);
        return u.is_null() ? not_found() : send(200, u);
      }
      bool own = s[1] == w.user();
      bool personal = s[2] == "saved" || s[2] == "upvoted" || s[2] == "downvoted" ||
                      s[2] == "hidden";
      // Checked before the user is looked up, so another name's saved list gives 403 even if no
      // such user exists.
      if (personal && !own) return send(403, {{"message", "Forbidden"}, {"error", 403}});
      if (w.redditor(s[1]).is_null()) return not_found();
      return list(w.user_items(s[1], s[2]));
    }
    if (m == "GET" && r.path == "subreddits/mine/subscriber") {
      std::vector<std::string> names;
      // Subscriptions are subreddit names, but list needs fullnames, so each is looked up for its
      // data.name.
      for (const auto& sr : w.subscriptions()) names.push_back(w.subreddit(sr)["data"]["name"]);
      return list(names);
    }
    if (m == "POST" && r.path == "api/subscribe") {
      std::string action = arg("action");
      // Takes several names separated by commas. An action other than "sub" unsubscribes.
      for (const auto& sr : split(arg("sr_name"), ',')) w.subscribe(sr, action == "sub");
      return send(200, json::object());
    }

    // --- Multireddits ---
    if (m == "GET" && r.path == "api/multi/mine") return send(200, w.multis_of(w.user()));
    // The path api/multi/user/ann/m/tech/r/cpp has eight segments: s[3] is the owner, s[5] the
    // multireddit and s[7] the subreddit. Six segments name the multireddit itself.
    if (n >= 5 && s[0] == "api" && s[1] == "multi" && s[2] == "user" && s[4] == "m") {
      if (n == 6 && m == "GET") {
        json mu = w.multi(s[3], s[5]);
        return mu.is_null() ? not_found() : send(200, mu);
      }
      if (n == 8 && s[6] == "r") {
        if (s[3] != w.user()) return send(403, {{"message", "Forbidden"}, {"error", 403}});
        if (m == "PUT") {
          json model = json::parse(arg("model"), nullptr, false);
          // The model in the request must name the same subreddit as the path, compared exactly,
          // or nothing is added.
          if (!model.is_object() || model.value("name", "") != s[7]) return bad_request();
          w.multi_add(s[3], s[5], s[7]);
          return send(201, {{"name", s[7]}});
        }
        if (m == "DELETE") {
          if (!w.multi_remove(s[3], s[5], s[7])) return not_found();
          res.status = 200;
          return;  // Reddit answers this one with an empty body
        }
      }
    }
    if (m == "GET" && n == 5 && s[0] == "user" && s[2] == "m" && is_sort(s[4])) {
      if (w.multi(s[1], s[3]).is_null()) return not_found();
      return list(w.sort_posts(w.posts_of(w.multi_subreddits(s[1], s[3]), false), s[4]));
    }

    // --- Inbox ---
    if (m == "GET" && n == 2 && s[0] == "message") {
      if (s[1] == "unread") return list(w.inbox(true));
      if (s[1] == "inbox" || s[1] == "messages") return list(w.inbox(false));
    }
    if (m == "POST" && r.path == "api/read_message") {
      // Unknown ids are skipped, and the reply is 200 even if none of them exist.
      for (const auto& id : split(arg("id"), ','))
        if (w.exists(id)) w.set_read(id, true);
      return send(200, json::object());
    }

    // --- Live threads ---
    if (m == "GET" && n >= 2 && s[0] == "live") {
      if (w.live_about(s[1]).is_null()) return not_found();
      if (n == 2) return list(w.live_updates(s[1]));
      if (n == 3 && s[2] == "about") return send(200, w.live_about(s[1]));
    }

    // --- Comments ---
    if (m == "GET" && n >= 2 && s[0] == "comments") {
      // In comments/{post}/{slug}/{comment} the fourth segment picks the comment to focus on; the
      // slug is not checked. Limit and depth default to 0 here, not to the 25 used for listings.
      std::string focus = n >= 4 ? s[3] : "";
      json page = w.comment_page(s[1], focus, r.query_value("sort"),
                                 to_int(r.query_value("limit"), 0), to_int(r.query_value("depth"), 0));
      return page.is_null() ? not_found() : send(200, page);
    }
    if (r.path == "api/morechildren" && (m == "POST" || m == "GET")) {
      std::string link = arg("link_id");
      auto ids = split(arg("children"), ',');
      if (link.empty() || ids.empty()) return bad_request();
      if (ids.size() > 100) return send(414, json::object());
      return send(200, w.more_children(link, ids));
    }
    if (m == "GET" && r.path == "api/info") {
      std::vector<std::string> names;
      for (const auto& id : split(r.query_value("id"), ','))
        if (w.exists(id)) names.push_back(id);
      // Overrides both the default of 25 and the query's own limit. Without it, a request for 60
      // known ids would be passed on with a limit of 25.
      limit = 100;
      return list(names);
    }

    // --- Actions ---
    if (m == "POST" && r.path == "api/vote") {
      // The fallback 2 lies outside -1 to 1, so a missing or unreadable dir is refused instead of
      // being taken for 0, which is a valid vote.
      int dir = to_int(arg("dir"), 2);
      if (dir < -1 || dir > 1) return bad_request();
      if (!known(arg("id"))) return;
      w.vote(arg("id"), dir);
      return send(200, json::object());
    }
    if (m == "POST" && (r.path == "api/save" || r.path == "api/unsave")) {
      if (!known(arg("id"))) return;
      w.set_saved(arg("id"), r.path == "api/save");
      return send(200, json::object());
    }
    if (m == "POST" && (r.path == "api/hide" || r.path == "api/unhide")) {
      // Takes a list and skips unknown ids, unlike save and vote, which report an unknown thing
      // through known.
      for (const auto& id : split(arg("id"), ','))
        if (w.exists(id)) w.set_hidden(id, r.path == "api/hide");
      return send(200, json::object());
    }
    if (m == "POST" && r.path == "api/del") {
      if (!known(arg("id"))) return;
      w.remove(arg("id"));
      return send(200, json::object());
    }
    if (m == "POST" && r.path == "api/report") {
      if (!known(arg("thing_id"))) return;
      w.report(arg("thing_id"), arg("reason"));
      return send(200, kEmptyJson);
    }
    if (m == "POST" && r.path == "api/comment") {
      // Empty text is refused before the parent is looked up, so this error comes first when both
      // are wrong.
      if (arg("text").empty())
        return send(200, {{"json", {{"errors", {{"NO_TEXT", "we need something here", "text"}}}}}});
      if (!known(arg("thing_id"))) return;
      return things_reply(w.reply(arg("thing_id"), arg("text")));
    }
    if (m == "POST" && r.path == "api/editusertext") {
      if (!known(arg("thing_id"))) return;
      return things_reply(w.edit(arg("thing_id"), arg("text")));
    }
    if (m == "POST" && r.path == "api/sendreplies") {
      if (!known(arg("id"))) return;
      // Any other state, a missing one included, turns the replies off.
      w.set_send_replies(arg("id"), arg("state") == "true" || arg("state") == "True");
      return send(200, json::object());
    }
    if (m == "POST" && n == 5 && s[0] == "api" && s[1] == "v2" && s[2] == "gold" &&
        s[3] == "gild") {
      // The fullname comes from the path, and an unknown one gives a real 404 rather than the
      // status 200 error that known sends.
      if (!w.exists(s[4])) return not_found();
      w.gild(s[4]);
      return send(200, json::object());
    }
  } catch (const std::exception&) {
    return send(500, json::object());
  }
  not_found();
}

}  // namespace standin
