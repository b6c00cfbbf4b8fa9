// Listings of posts: the front page, subreddits and their combinations, search, things by
// name, live threads, hiding a post from them, and crossposting into them.
#include <httplib.h>

#include <algorithm>
#include <cctype>

#include "standin/routes/route.h"
#include "standin/world/shapes.h"

namespace standin {
namespace {

using shapes::lower;

// The sort is there only when a route with {sort:...} matched: r/pics/new gives "new", while
// r/pics and the bare front page have no such parameter and fall back to "hot".
std::string sort_or_hot(const Call& c) { return c.params.count("sort") ? c.param("sort") : "hot"; }

void front_page(Call& c) {
  World& w = c.w;
  // With no subscriptions the flag turns true, and posts_of gets the same arguments as for r/all,
  // so such a user sees posts from everywhere.
  c.list(w.sort_posts(w.posts_of(w.subscriptions(), w.subscriptions().empty()), sort_or_hot(c)));
}

// r/all, r/popular, r/friends, r/one and r/one+two.
void subreddit_posts(Call& c) {
  World& w = c.w;
  const std::string& sr = c.param("sub");
  std::vector<std::string> posts;
  if (sr == "all" || sr == "popular") {
    posts = w.posts_of({}, true);
  } else if (sr == "friends") {
    // Friends' posts are picked out of the list for r/all, keeping its order. The author must
    // equal a friend's name exactly, including case.
    const auto friends = w.friends();
    for (const auto& id : w.posts_of({}, true))
      if (std::find(friends.begin(), friends.end(), w.thing(id)["data"]["author"]) != friends.end())
        posts.push_back(id);
  } else if (sr.find('+') == std::string::npos) {
    if (!c.subreddit_known(sr)) return;
    posts = w.posts_of({sr}, false);
  } else {
    std::vector<std::string> names;
    for (const auto& part : split(sr, '+')) {
      // One unknown name fails the whole combination with 404, so r/one+two lists posts only when
      // both exist. Nothing is gathered until every part has passed.
      if (w.subreddit(part).is_null()) return c.not_found();
      names.push_back(part);
    }
    posts = w.posts_of(names, false);
  }
  c.list(w.sort_posts(posts, sort_or_hot(c)));
}

// One term of a lucene query: a field ("" for free text) and what it asks for.
struct Term {
  std::string field;
  std::string value;
};

// The terms of `query` joined by " AND ". A flair's value is double-quoted, with \" inside.
std::vector<Term> terms_of(const std::string& query) {
  std::vector<Term> terms;
  size_t start = 0;
  // The <= lets an empty query through once. It yields one free-text term with an empty value,
  // which every post contains, so an empty search lists everything.
  while (start <= query.size()) {
    size_t end = query.find(" AND ", start);
    std::string part = query.substr(start, end == std::string::npos ? end : end - start);
    Term term{"", part};
    for (const char* field : {"author", "title", "selftext", "flair", "nsfw", "self"}) {
      const std::string prefix = std::string(field) + ":";
      // The colon belongs to the prefix, so "selftext:cat" is not taken for "self". Text before an
      // unlisted colon, as in "foo:bar", stays part of a free-text term.
      if (part.rfind(prefix, 0) == 0) term = {field, part.substr(prefix.size())};
    }
    // The size test keeps a lone quote, which is both front and back, from being stripped as if it
    // were a pair.
    if (term.field == "flair" && term.value.size() >= 2 && term.value.front() == '"' &&
        term.value.back() == '"') {
      std::string unquoted;
      for (size_t i = 1; i + 1 < term.value.size(); ++i) {
        // A backslash is dropped and the character after it taken as it is: "a\"b" becomes a"b.
        // The bound stops the skip from reaching the closing quote, so a backslash just before
        // that quote is kept as text.
        if (term.value[i] == '\\' && i + 2 < term.value.size()) ++i;
        unquoted += term.value[i];
      }
      term.value = unquoted;
    }
    terms.push_back(term);
    if (end == std::string::npos) break;
    // 5 is the length of " AND ", so the next term starts right after the separator.
    start = end + 5;
  }
  return terms;
}

// Case is ignored on both sides, and an empty `part` is found in any text.
bool contains(const std::string& text, const std::string& part) {
  return lower(text).find(lower(part)) != std::string::npos;
}

// Whether post data `d` answers every term; nsfw: and self: narrow nothing here.
bool answers(const nlohmann::json& d, const std::vector<Term>& terms) {
  for (const Term& t : terms) {
    // Author and flair must match whole, title and selftext only in part; all four ignore case.
    // Free text is sought in title and selftext joined by a space. The is_string test comes before
    // get, which would throw on the null flair of a post without one.
    const bool ok =
        t.field == "author"     ? lower(d.value("author", "")) == lower(t.value)
        : t.field == "title"    ? contains(d.value("title", ""), t.value)
        : t.field == "selftext" ? contains(d.value("selftext", ""), t.value)
        : t.field == "flair"    ? d["link_flair_text"].is_string() &&
                                   lower(d["link_flair_text"].get<std::string>()) == lower(t.value)
        : t.field.empty() ? contains(d.value("title", "") + " " + d.value("selftext", ""), t.value)
                          : true;
    if (!ok) return false;
  }
  return true;
}

// The posts answering the query, in one subreddit or, for "all" and site-wide, everywhere.
void search(Call& c) {
  World& w = c.w;
  const auto terms = terms_of(c.r.query_value("q"));
  const bool everywhere = !c.params.count("sub") || lower(c.param("sub")) == "all";
  auto posts = everywhere ? w.posts_of({}, true) : w.posts_of({c.param("sub")}, false);
  std::vector<std::string> hits;
  // Hits keep the order posts_of gave them; unlike the subreddit listings, a search is not passed
  // through sort_posts.
  for (const auto& id : posts)
    if (answers(w.thing(id)["data"], terms)) hits.push_back(id);
  c.list(hits);
}

// r/random: a redirect to the subreddit picked.
void random_subreddit(Call& c) {
  const std::string name = c.w.next_random_subreddit();
  if (name.empty()) return c.not_found();
  c.res.status = 302;
  c.res.set_header("location", "https://oauth.reddit.com/r/" + name + "/");
}

// A share link on the web site: a redirect to the shared post's page.
void share_link(Call& c) {
  const std::string post = c.w.shared_post(c.param("code"));
  if (post.empty()) return c.not_found();
  c.res.status = 302;
  c.res.set_header("location", "https://www.reddit.com" +
                                   c.w.thing(post)["data"].value("permalink", std::string("/")));
}

void info(Call& c) {
  std::vector<std::string> names;
  // Names that don't exist are left out without an error, so a request for one known and one
  // unknown name lists just the known one.
  for (const auto& id : split(c.r.query_value("id"), ','))
    if (c.w.exists(id)) names.push_back(id);
  c.list(names, 100);
}

void hide(Call& c) {
  // Both api/hide and api/unhide come here, and the path alone tells them apart.
  const bool hidden = c.r.path == "api/hide";
  for (const auto& id : split(c.arg("id"), ','))
    if (c.w.exists(id)) c.w.set_hidden(id, hidden);
  c.send(200, nlohmann::json::object());
}

// api/submit: a crosspost shows up in the target's listings, with the flair chosen among the
// target's templates; text and link posts are made by the posting routes.
void submit(Call& c) {
  // These checks come before the split by kind, so text posts, links and crossposts all pass them.
  // Each has given its answer when it returns true, hence the bare return.
  if (c.rate_limited() || c.too_long("title", 300)) return;
  if (c.arg("kind") == "self" || c.arg("kind") == "link") return submit_post(c);
  if (c.arg("kind") != "crosspost") return c.bad_request();
  World& w = c.w;
  const nlohmann::json target = w.subreddit(c.arg("sr"));
  if (target.is_null()) return c.refuse("SUBREDDIT_NOEXIST", "that subreddit doesn't exist", "sr");
  if (!c.known(c.arg("crosspost_fullname"))) return;
  if (c.arg("title").empty()) return c.refuse("NO_TEXT", "we need something here", "title");
  const nlohmann::json source = w.thing(c.arg("crosspost_fullname"))["data"];
  // The subreddit's name is taken from the world's record and not from the form, so the post
  // carries the display name however "sr" was written. Its url is the page of the source post.
  nlohmann::json post = {{"subreddit", target["data"]["display_name"]},
                         {"title", c.arg("title")},
                         {"crosspost_parent", source["name"]},
                         {"url", "https://www.reddit.com" + source.value("permalink", "")}};
  if (const std::string flair = c.arg("flair_id"); !flair.empty()) {
    // `text` stays null unless an offered template has the id sent, and null is what marks the
    // flair as refused. This is settled before add_post, so a refused flair leaves no post behind.
    nlohmann::json text;
    const nlohmann::json offered = w.flair_choices(c.arg("sr"));
    for (const auto& choice : offered["choices"])
      if (choice["flair_template_id"] == flair) text = choice["flair_text"];
    if (text.is_null())
      return c.refuse("BAD_FLAIR_TEMPLATE_ID", "that flair is not offered", "flair_id");
    post["link_flair_text"] = text;
    post["link_flair_template_id"] = flair;
  }
  const std::string id = w.add_post(post);
  // add_post returns the bare id, while thing takes the full name, hence the "t3_". The post is
  // read back so that the reply shows the url and name as the world holds them.
  const nlohmann::json made = w.thing("t3_" + id)["data"];
  c.send(200, {{"json",
                {{"errors", nlohmann::json::array()},
                 {"data", {{"url", made["url"]}, {"id", id}, {"name", made["name"]}}}}}});
}

void live_updates(Call& c) {
  // The thread is looked up first so that an unknown one answers 404 and not an empty listing.
  if (c.w.live_about(c.param("thread")).is_null()) return c.not_found();
  c.list(c.w.live_updates(c.param("thread")));
}

void live_about(Call& c) {
  nlohmann::json about = c.w.live_about(c.param("thread"));
  about.is_null() ? c.not_found() : c.send(200, about);
}

}  // namespace

const Routes& listing_routes() {
  // r/random stands before r/{sub}, whose pattern fits it too. A handler may appear twice, with
  // and without {sort}; sort_or_hot covers the difference.
  static const Routes routes = {
      {Root::Api, "GET", "", front_page},
      {Root::Api, "GET", "{sort:hot|new|rising|top|controversial|best}", front_page},
      {Root::Api, "GET", "r/random", random_subreddit},
      {Root::Api, "GET", "r/{sub}", subreddit_posts},
      {Root::Api, "GET", "r/{sub}/{sort:hot|new|rising|top|controversial|best}", subreddit_posts},
      {Root::Api, "GET", "search", search},
      {Root::Api, "GET", "r/{sub}/search", search},
      {Root::Api, "GET", "api/info", info},
      {Root::Api, "POST", "api/hide|unhide", hide},
      {Root::Api, "POST", "api/submit", submit},
      {Root::Api, "GET", "live/{thread}", live_updates},
      {Root::Api, "GET", "live/{thread}/about", live_about},
      {Root::Web, "GET", "r/{sub}/s/{code}", share_link},
  };
  return routes;
}

}  // namespace standin
