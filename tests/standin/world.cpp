/*
 * Keeps a small Reddit in memory and answers questions about it in the JSON shapes of Reddit's
 * API. Posts, comments, messages, subreddits and live updates share one map keyed by fullname, a
 * kind prefix and an id such as "t3_abc", while separate lists hold order and membership. The
 * adders fill in missing fields and register a thing in both; the readers take names from the
 * lists and wrap copies of the stored data. Time is simulated, not read from the system. Nothing
 * here takes a lock, so callers must serialise access.
 */
#include "standin/world.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>

namespace standin {
namespace {

// Names are compared and indexed in this form, which makes them case-insensitive. The cast matters
// for UTF-8 text: where char is signed, bytes above 127 are negative, and tolower is undefined for
// them.
std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Works in one pass, so the ampersand of an entity just written is not escaped again: "<" gives
// "&lt;" and not "&amp;lt;".
std::string html_escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Reddit's rendering of markdown, reduced to paragraphs: enough for the readers to work on.
std::string md_html(const std::string& md) {
  std::string out = "<div class=\"md\">";
  size_t start = 0;
  while (start <= md.size()) {
    size_t end = md.find("\n\n", start);
    std::string para = md.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Empty pieces make no paragraph: "a\n\n\n\nb" splits into "a", "" and "b" and gives two.
    // Empty text gives just the empty div.
    if (!para.empty()) out += "<p>" + html_escape(para) + "</p>\n";
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return out + "</div>";
}

// Cuts at the first underscore: "t3_abc" gives "t3". A name without one gives an empty string,
// which matches none of the kinds tested for.
std::string kind_of(const std::string& fullname) {
  size_t us = fullname.find('_');
  return us == std::string::npos ? std::string() : fullname.substr(0, us);
}

// Turns a title into the last part of a permalink. Each run of other characters becomes one
// underscore, with none at either end: "Hello, World!" gives "hello_world". A title with no usable
// character gives "post".
std::string slug(const std::string& title) {
  std::string s;
  for (char c : lower(title)) {
    if (std::isalnum(static_cast<unsigned char>(c)))
      s += c;
    else if (!s.empty() && s.back() != '_')
      s += '_';
    // The cut at 40 characters can fall right after an underscore, which is why trailing ones are
    // stripped after the loop.
    if (s.size() >= 40) break;
  }
  while (!s.empty() && s.back() == '_') s.pop_back();
  return s.empty() ? "post" : s;
}

// Adds only the keys that are absent. A key present with the value null counts as present, so a
// seed can set null on purpose and keep it.
void fill(json& data, const json& defaults) {
  for (auto it = defaults.begin(); it != defaults.end(); ++it)
    if (!data.contains(it.key())) data[it.key()] = it.value();
}

// Remainders come lowest digit first, hence the insertion at the front: 35 gives "z" and 36 gives
// "10". The do-while makes 0 give "0" and not an empty string.
std::string to_base36(unsigned long n) {
  const char* digits = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string s;
  do {
    s.insert(s.begin(), digits[n % 36]);
    n /= 36;
  } while (n);
  return s;
}

}  // namespace

// Callers write value("id", next_id()), and the argument is evaluated even when the id is given.
// The counter therefore advances for seeded things too, and generated ids can have gaps.
std::string World::next_id() { return "s" + to_base36(counter_++); }
// Moves the clock on by 60 seconds and returns the new time, so two generated times are never
// equal. As with next_id, a caller passing it as a fallback advances the clock even when the
// fallback is not used.
double World::next_time() { return clock_ += 60; }

// Throws std::out_of_range for an unknown fullname and does not create an entry. The methods that
// change a thing go through here, so their callers need to know that it exists.
json& World::data_of(const std::string& fullname) { return things_.at(fullname); }

void World::load_file(const std::string& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read the stand-in world " + file);
  load(json::parse(in));
}

// The order of the steps matters. Subreddits come before posts, because add_post would otherwise
// create a bare one that the seed's own entry then replaces in the index. Posts come before
// comments, and in the seed a parent comment before its replies, because add_comment throws when
// the parent is absent. Saved names come after the things they mark, because set_saved throws for
// unknown ones. Loading adds to what is already held and does not clear it.
void World::load(const json& seed) {
  user_ = seed.value("user", user_);
  for (const auto& u : seed.value("users", json::array())) {
    json d = u;
    fill(d, {{"name", "someone"}, {"link_karma", 1}, {"comment_karma", 1}});
    users_[d["name"].get<std::string>()] = d;
  }
  // me() looks the signed-in user up with at(), so an entry has to exist even when the seed does
  // not list that user.
  if (!users_.count(user_)) users_[user_] = {{"name", user_}, {"link_karma", 1}, {"comment_karma", 1}};
  for (const auto& s : seed.value("subreddits", json::array())) add_subreddit(s);
  for (const auto& p : seed.value("posts", json::array())) add_post(p);
  for (const auto& c : seed.value("comments", json::array())) {
    json d = c;
    std::string parent = d.value("parent", "");
    // The parent is passed as an argument and stored as parent_id. Left in, the seed's key would
    // be served as part of the comment.
    d.erase("parent");
    add_comment(parent, d);
  }
  for (const auto& m : seed.value("messages", json::array())) add_message(m);
  for (const auto& s : seed.value("subscriptions", json::array())) subscribe(s, true);
  for (const auto& f : seed.value("friends", json::array())) friends_.push_back(f);
  for (const auto& s : seed.value("saved", json::array())) set_saved(s, true);
  // items() only refers to the object, so the object needs a name to outlive the loop.
  const json flair = seed.value("flair", json::object());
  for (auto& [sr, texts] : flair.items())
    flair_[lower(sr)] = texts.get<std::vector<std::string>>();
  // Replaces the preferences as a whole, whereas patch_prefs merges into them.
  if (seed.contains("prefs")) prefs_ = seed["prefs"];
  for (const auto& m : seed.value("multis", json::array())) {
    json d = m;
    std::string owner = d.value("owner", user_);
    std::string name = d.value("name", "multi");
    json subs = json::array();
    // The seed lists plain names, but the API shape wraps each one in an object, and
    // multi_subreddits and multi_add read that form.
    for (const auto& s : d.value("subreddits", json::array())) subs.push_back({{"name", s}});
    d["subreddits"] = subs;
    fill(d, {{"display_name", name},
             {"path", "/user/" + owner + "/m/" + name},
             {"owner", owner},
             {"visibility", "private"},
             {"can_edit", owner == user_},
             {"description_md", ""},
             {"created_utc", clock_}});
    multis_.push_back(d);
  }
  for (const auto& l : seed.value("live", json::array())) {
    std::string id = l.value("id", next_id());
    json about = {{"id", id},
                  {"title", l.value("title", "Live thread")},
                  {"description", l.value("description", "")},
                  {"description_html", md_html(l.value("description", ""))},
                  {"state", "live"},
                  {"viewer_count", 12},
                  {"websocket_url", nullptr},
                  {"nsfw", false},
                  {"created_utc", clock_}};
    // The thread's own record lives in live_ by bare id, while its updates go into things_ with
    // the rest. That is why live_about does not go through thing().
    live_[id] = about;
    for (const auto& u : l.value("updates", json::array())) add_live_update(id, u);
  }
  // Runs last. Ids and times come from shared counters, so moving this step up would change the
  // generated ids and times of everything after it.
  for (const auto& t : seed.value("generated_threads", json::array()))
    generate_thread(t.value("subreddit", "blind"), t.value("comments", 100), t.value("seed", 1));
}

// Returns the display name, not the id as the other adders do, because callers go on to use the
// name. Adding a name again points the index at the new entry; if the ids differ, the older entry
// stays reachable by its fullname.
std::string World::add_subreddit(json d) {
  std::string name = d.value("display_name", "sub");
  std::string id = d.value("id", next_id());
  fill(d, {{"id", id},
           {"name", "t5_" + id},
           {"display_name", name},
           {"display_name_prefixed", "r/" + name},
           {"title", name},
           {"public_description", ""},
           {"description", ""},
           {"subscribers", 100},
           {"active_user_count", 3},
           {"subreddit_type", "public"},
           {"over18", false},
           {"url", "/r/" + name + "/"},
           {"user_is_subscriber", false},
           {"user_is_moderator", false},
           {"user_is_banned", false},
           {"submission_type", "any"},
           {"created_utc", clock_}});
  // Rendered after fill, when a description is sure to be there. HTML given in the seed is kept as
  // it is.
  if (!d.contains("description_html")) d["description_html"] = md_html(d["description"]);
  std::string fullname = d["name"];
  things_[fullname] = d;
  subreddit_names_[lower(name)] = fullname;
  return name;
}

std::string World::add_post(json d) {
  std::string id = d.value("id", next_id());
  std::string sr = d.value("subreddit", "blind");
  // A post to an unknown subreddit creates that subreddit with default fields.
  if (!subreddit_names_.count(lower(sr))) add_subreddit({{"display_name", sr}});
  const json& srd = things_[subreddit_names_[lower(sr)]];
  // Takes the subreddit's own spelling for the permalink and the defaults below, whatever case the
  // caller used.
  sr = srd["display_name"];
  double created = d.value("created_utc", next_time());
  // A given time ahead of the clock pulls the clock forward, so later generated times still sort
  // after it: with the clock at 1000 and a post dated 5000, the next one is 5060. An older date
  // leaves the clock where it is.
  clock_ = std::max(clock_, created);
  std::string title = d.value("title", "A post");
  std::string permalink = "/r/" + sr + "/comments/" + id + "/" + slug(title) + "/";
  // Has to be read before fill, which gives every post a url and would make a text post look like
  // a link.
  bool is_self = !d.contains("url");
  fill(d, {{"id", id},
           {"name", "t3_" + id},
           {"title", title},
           {"author", user_},
           {"selftext", ""},
           {"subreddit", sr},
           {"subreddit_id", srd["name"]},
           {"subreddit_name_prefixed", "r/" + sr},
           {"permalink", permalink},
           {"url", "https://www.reddit.com" + permalink},
           {"domain", is_self ? "self." + sr : "example.com"},
           {"is_self", is_self},
           {"score", 1},
           {"ups", 1},
           {"upvote_ratio", 1.0},
           {"likes", nullptr},
           {"saved", false},
           {"hidden", false},
           {"stickied", false},
           {"locked", false},
           {"archived", false},
           {"over_18", false},
           {"spoiler", false},
           {"created_utc", created},
           {"created", created},
           {"edited", false},
           {"link_flair_text", nullptr},
           {"author_flair_text", nullptr},
           {"distinguished", nullptr},
           {"gilded", 0},
           {"gildings", json::object()},
           {"all_awardings", json::array()},
           {"total_awards_received", 0},
           {"send_replies", true},
           {"num_crossposts", 0},
           {"thumbnail", is_self ? "self" : "default"},
           {"media", nullptr},
           {"is_video", false}});
  if (!d.contains("selftext_html"))
    d["selftext_html"] = d["selftext"].get<std::string>().empty()
                             ? json(nullptr)
                             : json(md_html(d["selftext"].get<std::string>()));
  things_["t3_" + id] = d;
  // Holds bare ids, oldest first, unlike saved_ or inbox_, which hold fullnames. Readers put the
  // "t3_" back before looking a post up.
  post_order_.push_back(id);
  return id;
}

std::string World::add_comment(const std::string& parent_fullname, json d) {
  if (!things_.count(parent_fullname))
    throw std::invalid_argument("no parent " + parent_fullname);
  const json& parent = things_[parent_fullname];
  // Each comment carries the fullname of its post, taken from the parent at any depth, so no
  // reader has to walk up the tree to find it.
  std::string link =
      kind_of(parent_fullname) == "t3" ? parent_fullname : parent.value("link_id", "");
  // A parent that has no link_id, such as a plain message, leaves the link empty, and at() throws
  // here before anything is stored.
  const json& post = things_.at(link);
  std::string id = d.value("id", next_id());
  double created = d.value("created_utc", next_time());
  clock_ = std::max(clock_, created);
  std::string author = d.value("author", user_);
  fill(d, {{"id", id},
           {"name", "t1_" + id},
           {"author", author},
           {"body", "A comment"},
           {"link_id", link},
           {"parent_id", parent_fullname},
           {"subreddit", post["subreddit"]},
           {"subreddit_id", post["subreddit_id"]},
           {"subreddit_name_prefixed", post["subreddit_name_prefixed"]},
           {"permalink", post["permalink"].get<std::string>() + id + "/"},
           {"score", 1},
           {"ups", 1},
           {"likes", nullptr},
           {"saved", false},
           {"replies", ""},
           {"created_utc", created},
           {"created", created},
           {"distinguished", nullptr},
           {"stickied", false},
           {"is_submitter", author == post["author"]},
           {"author_flair_text", nullptr},
           {"edited", false},
           {"gilded", 0},
           {"gildings", json::object()},
           {"all_awardings", json::array()},
           {"score_hidden", false},
           {"collapsed", false},
           {"controversiality", 0},
           {"archived", false},
           {"send_replies", true},
           {"locked", false}});
  if (!d.contains("body_html")) d["body_html"] = md_html(d["body"]);
  things_["t1_" + id] = d;
  // The key is the parent's fullname, but the values are bare comment ids in the order they were
  // added.
  children_[parent_fullname].push_back(id);
  return id;
}

// The kind is "t4" for a private message or "t1" for a comment reply shown in the inbox. Both are
// kept in things_ beside real comments, so code scanning for "t1" has to tell the two apart by
// link_id.
std::string World::add_message(json d) {
  std::string kind = d.value("kind", "t4");
  // The kind belongs to the wrapper around the data, where thing() derives it again from the
  // fullname's prefix.
  d.erase("kind");
  double created = d.value("created_utc", next_time());
  clock_ = std::max(clock_, created);
  std::string id = d.value("id", next_id());
  fill(d, {{"id", id},
           {"name", kind + "_" + id},
           {"author", "friendly_fern"},
           {"dest", user_},
           {"subject", kind == "t1" ? "comment reply" : "A message"},
           {"body", "Hello"},
           {"was_comment", kind == "t1"},
           {"new", true},
           {"created_utc", created},
           {"created", created},
           {"first_message", nullptr},
           {"first_message_name", nullptr},
           {"parent_id", nullptr},
           {"context", ""},
           {"replies", ""},
           {"subreddit", nullptr},
           {"distinguished", nullptr},
           {"likes", nullptr}});
  if (kind == "t1") fill(d, {{"type", "comment_reply"}, {"link_title", "A post"}});
  if (!d.contains("body_html")) d["body_html"] = md_html(d["body"]);
  std::string fullname = d["name"];
  things_[fullname] = d;
  // Every message added lands in the user's inbox, newest last. reply() relies on this position
  // when it takes a sent message out again.
  inbox_.push_back(fullname);
  return id;
}

// The thread is not checked: updates for an id without a record are stored and listed, while
// live_about still returns null for it.
std::string World::add_live_update(const std::string& thread, json d) {
  std::string id = d.value("id", "lu-" + next_id());
  double created = d.value("created_utc", next_time());
  clock_ = std::max(clock_, created);
  fill(d, {{"id", id},
           {"name", "LiveUpdate_" + id},
           {"author", user_},
           {"body", "An update"},
           {"stricken", false},
           {"embeds", json::array()},
           {"mobile_embeds", json::array()},
           {"created_utc", created},
           {"created", created}});
  if (!d.contains("body_html")) d["body_html"] = md_html(d["body"]);
  things_[d["name"].get<std::string>()] = d;
  live_updates_[thread].push_back(d["name"]);
  return id;
}

// Builds a post with a random-looking but repeatable comment tree: the same count and seed give
// the same shape, authors and scores. Returns the post's bare id.
std::string World::generate_thread(const std::string& subreddit, int count, unsigned seed) {
  std::string post = add_post({{"subreddit", subreddit},
                               {"title", "A thread with " + std::to_string(count) + " comments"},
                               {"selftext", "Generated for trying long comment trees."},
                               {"author", "thread_starter"}});
  const char* authors[] = {"amber_owl", "basil_fox", "cedar_wren", "dune_hare", "elm_finch"};
  std::vector<std::pair<std::string, int>> made;  // fullname, depth
  // A linear congruential generator on unsigned numbers, where overflow wraps by definition. The
  // shift in rnd discards the lowest bits, which repeat with short periods in such generators.
  unsigned state = seed * 2654435761u + 1;
  auto rnd = [&](unsigned n) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % n;
  };
  for (int i = 0; i < count; ++i) {
    std::string parent = "t3_" + post;
    int depth = 0;
    // The first comment has nothing to hang under, so it is always at the top level.
    if (!made.empty()) {
      unsigned r = rnd(10);
      // True for i = 40, 137, 234 and so on, so a thread of 40 comments or fewer has no long
      // chain.
      if (i % 97 == 40) {
        // A long chain: deeper than a page shows, so "continue this thread" appears.
        parent = made.back().first;
        depth = made.back().second + 1;
      } else if (r < 3) {
        // top level
      } else {
        // Picks among the latest 30 comments at most, counting back from the end. With 5 made, rnd
        // gives 0 to 4 and the index runs from 4 down to 0, so it stays in range.
        auto& pick = made[made.size() - 1 - rnd(std::min<unsigned>(made.size(), 30))];
        parent = pick.first;
        depth = pick.second + 1;
      }
    }
    // Braced lists are evaluated left to right, so the author is drawn before the score. Changing
    // the order of the draws changes every later comment for the same seed.
    std::string id = add_comment(parent, {{"author", authors[rnd(5)]},
                                          {"body", "Comment number " + std::to_string(i + 1)},
                                          {"score", static_cast<int>(rnd(50))}});
    made.emplace_back("t1_" + id, depth);
    if (i % 97 == 40)
      for (int k = 0; k < 12 && i + 1 < count; ++k) {
        // Counts the chain's comments towards the total: the one at i = 40 is followed by 41 to
        // 52, each under the one before, and the outer loop goes on at 53.
        ++i;
        std::string cid = add_comment(made.back().first,
                                      {{"author", authors[rnd(5)]},
                                       {"body", "Comment number " + std::to_string(i + 1)}});
        made.emplace_back("t1_" + cid, made.back().second + 1);
      }
  }
  return post;
}

bool World::exists(const std::string& fullname) const { return things_.count(fullname) > 0; }

// Wraps a copy of the stored data with its kind, or returns null for an unknown name. Counts and
// subscription state are worked out on the copy at each call, so they cannot go stale and override
// what the seed says.
json World::thing(const std::string& fullname) const {
  auto it = things_.find(fullname);
  if (it == things_.end()) return nullptr;
  json data = it->second;
  std::string kind = kind_of(fullname);
  if (kind == "t3") {
    std::vector<std::string> all;
    // Counts replies at every depth, including deleted comments, because remove() leaves those in
    // place.
    descendants(fullname, all);
    data["num_comments"] = all.size();
  }
  if (kind == "t5")
    data["user_is_subscriber"] = std::find(subscriptions_.begin(), subscriptions_.end(),
                                           data["display_name"]) != subscriptions_.end();
  return {{"kind", kind}, {"data", data}};
}

json World::listing(const std::vector<std::string>& names, const std::string& after, int limit,
                    const std::string& before) const {
  // Zero or a negative limit means 25, and larger ones are cut to 100.
  limit = std::clamp(limit <= 0 ? 25 : limit, 1, 100);
  size_t start = 0, stop = names.size();
  if (!after.empty()) {
    auto it = std::find(names.begin(), names.end(), after);
    // An unknown `after` starts past the end and gives an empty page, not the first one again.
    start = it == names.end() ? names.size() : static_cast<size_t>(it - names.begin()) + 1;
  } else if (!before.empty()) {
    auto it = std::find(names.begin(), names.end(), before);
    // The page is the block just before the named item: with `before` at index 30 and a limit of
    // 25 it covers 5 to 29. An unknown name gives an empty page.
    stop = it == names.end() ? 0 : static_cast<size_t>(it - names.begin());
    start = stop > static_cast<size_t>(limit) ? stop - limit : 0;
  }
  json children = json::array();
  size_t i = start;
  for (; i < stop && children.size() < static_cast<size_t>(limit); ++i) {
    json t = thing(names[i]);
    // Names that no longer resolve are skipped and do not use up the limit.
    if (!t.is_null()) children.push_back(std::move(t));
  }
  // Set only while names remain past the last one looked at. With 60 names and a limit of 25, the
  // pages stop at 25, 50 and 60, and the last one gets null, which ends the paging.
  json after_value = i < names.size() && !children.empty()
                         ? json(children.back()["data"]["name"])
                         : json(nullptr);
  json before_value = start > 0 && !children.empty() ? json(children.front()["data"]["name"])
                                                      : json(nullptr);
  return {{"kind", "Listing"},
          {"data",
           {{"modhash", ""},
            {"dist", children.size()},
            {"children", children},
            {"after", after_value},
            {"before", before_value}}}};
}

// Gives fullnames, the last added first. With `all` set, the list of subreddits is ignored.
std::vector<std::string> World::posts_of(const std::vector<std::string>& subreddits,
                                         bool all) const {
  std::vector<std::string> out;
  for (auto it = post_order_.rbegin(); it != post_order_.rend(); ++it) {
    const json& d = things_.at("t3_" + *it);
    // These are the two marks remove() leaves on a post. It disappears from listings, yet can
    // still be fetched by its fullname with its comments.
    if (d.value("author", "") == "[deleted]" && d.value("selftext", "") == "[deleted]") continue;
    std::string sr = lower(d["subreddit"]);
    bool in = all || std::any_of(subreddits.begin(), subreddits.end(),
                                 [&](const std::string& s) { return lower(s) == sr; });
    if (in) out.push_back("t3_" + *it);
  }
  return out;
}

// Expects fullnames of existing posts, since the lookups throw for others. The sorts are stable,
// so ties keep the order passed in; after posts_of that is the last added first.
std::vector<std::string> World::sort_posts(std::vector<std::string> ids,
                                           const std::string& sort) const {
  auto score = [&](const std::string& n) { return things_.at(n).value("score", 0); };
  auto created = [&](const std::string& n) { return things_.at(n).value("created_utc", 0.0); };
  auto sticky = [&](const std::string& n) { return things_.at(n).value("stickied", false); };
  if (sort == "new" || sort == "rising") {
    std::stable_sort(ids.begin(), ids.end(),
                     [&](auto& a, auto& b) { return created(a) > created(b); });
  } else if (sort == "controversial") {
    // Controversial is served as oldest first, with no reckoning of votes.
    std::stable_sort(ids.begin(), ids.end(),
                     [&](auto& a, auto& b) { return created(a) < created(b); });
  } else if (sort == "top") {
    std::stable_sort(ids.begin(), ids.end(), [&](auto& a, auto& b) { return score(a) > score(b); });
  } else {  // hot, best, "": stickies first, then by score
    std::stable_sort(ids.begin(), ids.end(), [&](auto& a, auto& b) {
      if (sticky(a) != sticky(b)) return sticky(a);
      return score(a) > score(b);
    });
  }
  return ids;
}

json World::me() const {
  json d = users_.at(user_);
  // Counted afresh at each call, but fill uses it only where the user's record has no inbox_count
  // or has_mail of its own. total_karma below is always recomputed.
  int unread = static_cast<int>(inbox(true).size());
  fill(d, {{"id", "u" + lower(user_).substr(0, 4)},
           {"created_utc", 1500000000.0},
           {"has_mail", unread > 0},
           {"inbox_count", unread},
           {"is_gold", false},
           {"is_mod", false},
           {"over_18", true},
           {"has_verified_email", true},
           {"is_suspended", false},
           {"num_friends", friends_.size()}});
  d["total_karma"] = d.value("link_karma", 0) + d.value("comment_karma", 0);
  return d;
}

// users_ is keyed by the name as spelled, so a lookup that ignores case has to scan it. The result
// is wrapped as kind "t2", whereas me() returns the bare data; null means there is no such user.
json World::redditor(const std::string& name) const {
  for (const auto& [n, d] : users_)
    if (lower(n) == lower(name)) {
      json data = d;
      fill(data, {{"id", "u" + lower(n).substr(0, 4)},
                  {"created_utc", 1500000000.0},
                  {"is_friend", std::find(friends_.begin(), friends_.end(), n) != friends_.end()},
                  {"is_suspended", false}});
      data["total_karma"] = data.value("link_karma", 0) + data.value("comment_karma", 0);
      return {{"kind", "t2"}, {"data", data}};
    }
  return nullptr;
}

json World::subreddit(const std::string& name) const {
  auto it = subreddit_names_.find(lower(name));
  if (it == subreddit_names_.end()) return nullptr;
  return thing(it->second);
}

// Newest first. The unread state is read from each message's "new" field, so set_read takes effect
// at the next call.
std::vector<std::string> World::inbox(bool unread_only) const {
  std::vector<std::string> out;
  for (auto it = inbox_.rbegin(); it != inbox_.rend(); ++it)
    if (!unread_only || things_.at(*it).value("new", false)) out.push_back(*it);
  return out;
}

std::vector<std::string> World::user_items(const std::string& user,
                                           const std::string& which) const {
  // These four lists belong to the signed-in user and are returned whatever `user` says. They are
  // already newest first, because the methods that change them insert at the front.
  if (which == "saved") return saved_;
  if (which == "upvoted") return upvoted_;
  if (which == "downvoted") return downvoted_;
  if (which == "hidden") return hidden_;
  std::vector<std::string> out;
  bool posts = which == "submitted" || which == "overview";
  bool comments = which == "comments" || which == "overview";
  std::vector<std::pair<double, std::string>> found;
  for (const auto& [name, d] : things_) {
    std::string kind = kind_of(name);
    // The link_id test keeps out comment replies from the inbox, which share the "t1" prefix. A
    // `which` not handled here matches nothing and gives an empty list.
    if (!((posts && kind == "t3") || (comments && kind == "t1" && d.contains("link_id")))) continue;
    if (lower(d.value("author", "")) == lower(user))
      found.emplace_back(d.value("created_utc", 0.0), name);
  }
  std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first > b.first; });
  for (auto& f : found) out.push_back(f.second);
  return out;
}

json World::multis_of(const std::string& user) const {
  json out = json::array();
  for (const auto& m : multis_)
    if (lower(m.value("owner", "")) == lower(user)) out.push_back({{"kind", "LabeledMulti"}, {"data", m}});
  return out;
}

json World::multi(const std::string& user, const std::string& name) const {
  for (const auto& m : multis_)
    if (lower(m.value("owner", "")) == lower(user) && lower(m.value("name", "")) == lower(name))
      return {{"kind", "LabeledMulti"}, {"data", m}};
  return nullptr;
}

// An unknown multireddit and an empty one both give an empty list; multi() tells them apart by
// returning null.
std::vector<std::string> World::multi_subreddits(const std::string& user,
                                                 const std::string& name) const {
  std::vector<std::string> out;
  json m = multi(user, name);
  if (m.is_null()) return out;
  for (const auto& s : m["data"]["subreddits"]) out.push_back(s["name"]);
  return out;
}

json World::live_about(const std::string& id) const {
  auto it = live_.find(id);
  if (it == live_.end()) return nullptr;
  return {{"kind", "LiveUpdateEvent"}, {"data", it->second}};
}

std::vector<std::string> World::live_updates(const std::string& id) const {
  auto it = live_updates_.find(id);
  if (it == live_updates_.end()) return {};
  // Built from the reverse iterators, so the newest update comes first. The entries are fullnames,
  // ready for listing().
  return {it->second.rbegin(), it->second.rend()};
}

// Returns bare ids, oldest first, not fullnames as posts_of does.
std::vector<std::string> World::stickies(const std::string& subreddit) const {
  std::vector<std::string> out;
  for (const auto& id : post_order_) {
    const json& d = things_.at("t3_" + id);
    if (d.value("stickied", false) && lower(d["subreddit"]) == lower(subreddit)) out.push_back(id);
  }
  return out;
}

json World::flair_choices(const std::string& subreddit) const {
  json choices = json::array();
  auto it = flair_.find(lower(subreddit));
  // Template ids follow the position in the list, from "flair-1", so reordering a subreddit's
  // texts changes which text an id stands for. A subreddit without flair gets an empty list of
  // choices, not null.
  int n = 0;
  if (it != flair_.end())
    for (const auto& text : it->second)
      choices.push_back({{"flair_css_class", ""},
                         {"flair_template_id", "flair-" + std::to_string(++n)},
                         {"flair_text_editable", false},
                         {"flair_position", "right"},
                         {"flair_text", text}});
  return {{"current",
           {{"flair_css_class", ""},
            {"flair_template_id", nullptr},
            {"flair_text", nullptr},
            {"flair_position", "right"}}},
          {"choices", choices}};
}

std::vector<std::string> World::children_sorted(const std::string& parent,
                                                const std::string& sort) const {
  auto it = children_.find(parent);
  if (it == children_.end()) return {};
  std::vector<std::string> ids = it->second;
  // The explicit return type makes this a reference. Without it each comparison in the sorts would
  // copy two whole comments.
  auto d = [&](const std::string& id) -> const json& { return things_.at("t1_" + id); };
  if (sort == "new")
    std::stable_sort(ids.begin(), ids.end(), [&](auto& a, auto& b) {
      return d(a).value("created_utc", 0.0) > d(b).value("created_utc", 0.0);
    });
  else if (sort == "old")
    std::stable_sort(ids.begin(), ids.end(), [&](auto& a, auto& b) {
      return d(a).value("created_utc", 0.0) < d(b).value("created_utc", 0.0);
    });
  else if (sort != "controversial" && sort != "qa")
    std::stable_sort(ids.begin(), ids.end(), [&](auto& a, auto& b) {
      return d(a).value("score", 0) > d(b).value("score", 0);
    });
  return ids;
}

// Appends every comment below the parent, each followed at once by its own replies. The parent
// itself is left out, and `out` is not cleared first.
void World::descendants(const std::string& parent, std::vector<std::string>& out) const {
  auto it = children_.find(parent);
  if (it == children_.end()) return;
  for (const auto& id : it->second) {
    out.push_back(id);
    descendants("t1_" + id, out);
  }
}

// Builds the nested replies depth first. The budget is passed by reference and shared by the whole
// page, so an early thread can use it up before its later siblings: with a budget of 3, a comment
// A with two replies is shown in full, and the next comment B goes into "more".
json World::comment_tree(const std::string& parent, int depth, int max_depth, int& budget,
                         const std::string& sort) const {
  std::vector<std::string> ids = children_sorted(parent, sort);
  json children = json::array();
  for (size_t i = 0; i < ids.size(); ++i) {
    if (budget <= 0) {
      // What did not fit: one "more" naming the rest and everything below them.
      std::vector<std::string> rest;
      // The list includes the replies below each comment left out, because more_children returns
      // only the ids it is asked for.
      for (size_t k = i; k < ids.size(); ++k) {
        rest.push_back(ids[k]);
        descendants("t1_" + ids[k], rest);
      }
      children.push_back({{"kind", "more"},
                          {"data",
                           {{"count", rest.size()},
                            {"name", "t1_" + rest.front()},
                            {"id", rest.front()},
                            {"parent_id", parent},
                            {"depth", depth},
                            {"children", rest}}}});
      break;
    }
    --budget;
    json t = thing("t1_" + ids[i]);
    t["data"]["depth"] = depth;
    std::string name = "t1_" + ids[i];
    if (children_.count(name) && !children_.at(name).empty()) {
      // At the depth limit a stub with count 0 and no ids stands in for the replies, and its
      // parent_id tells the client where to continue. With a limit of 10, depths 0 to 9 are shown
      // and the stub sits at depth 10.
      if (depth + 1 >= max_depth) {
        json more = {{"kind", "more"},
                     {"data",
                      {{"count", 0},
                       {"name", "t1__"},
                       {"id", "_"},
                       {"parent_id", name},
                       {"depth", depth + 1},
                       {"children", json::array()}}}};
        t["data"]["replies"] = {
            {"kind", "Listing"},
            {"data", {{"modhash", ""}, {"children", {more}}, {"after", nullptr}, {"before", nullptr}}}};
      } else {
        t["data"]["replies"] = comment_tree(name, depth + 1, max_depth, budget, sort);
      }
    }
    children.push_back(std::move(t));
  }
  // Below the top level, no replies are written as an empty string, the same form as the default
  // in add_comment. This is reached when the focused comment of comment_page has none.
  if (children.empty() && depth > 0) return "";
  return {{"kind", "Listing"},
          {"data", {{"modhash", ""}, {"children", children}, {"after", nullptr}, {"before", nullptr}}}};
}

// Gives a pair: a listing with just the post, then its comments. The ids are bare. With a focus,
// only that comment and what is below it are shown.
json World::comment_page(const std::string& post_id, const std::string& focus,
                         const std::string& sort, int limit, int depth) const {
  std::string link = "t3_" + post_id;
  if (!things_.count(link)) return nullptr;
  // Without a limit the page holds 200 comments, and never more than 500.
  int budget = limit > 0 ? std::min(limit, 500) : 200;
  int max_depth = depth > 0 ? std::min(depth, 10) : 10;
  json post_listing = listing({link}, "", 1);
  json comments;
  if (focus.empty()) {
    comments = comment_tree(link, 0, max_depth, budget, sort);
  } else {
    std::string name = "t1_" + focus;
    auto it = things_.find(name);
    // A comment of another post counts as not found, even though it exists.
    if (it == things_.end() || it->second.value("link_id", "") != link) return nullptr;
    json t = thing(name);
    t["data"]["depth"] = 0;
    // The focused comment uses up one place itself, so a limit of 1 leaves its replies to a "more"
    // entry.
    --budget;
    json replies = comment_tree(name, 1, max_depth, budget, sort);
    t["data"]["replies"] = replies;
    comments = {{"kind", "Listing"},
                {"data", {{"modhash", ""}, {"children", {t}}, {"after", nullptr}, {"before", nullptr}}}};
  }
  if (comments.is_string())
    comments = {{"kind", "Listing"},
                {"data", {{"modhash", ""}, {"children", json::array()}, {"after", nullptr}, {"before", nullptr}}}};
  return json::array({post_listing, comments});
}

// Returns the comments flat, in the order asked for. Ids that are unknown or belong to another
// post are left out without an error.
json World::more_children(const std::string& link, const std::vector<std::string>& ids) const {
  json things = json::array();
  for (const auto& id : ids) {
    auto it = things_.find("t1_" + id);
    if (it == things_.end() || it->second.value("link_id", "") != link) continue;
    json t = thing("t1_" + id);
    int depth = 0;
    // Walks up until the parent is the post: a top-level comment has depth 0, and a reply to a
    // reply has depth 2.
    for (std::string p = it->second["parent_id"]; kind_of(p) == "t1"; ++depth)
      p = things_.at(p)["parent_id"];
    t["data"]["depth"] = depth;
    t["data"]["replies"] = "";
    things.push_back(std::move(t));
  }
  return {{"json", {{"errors", json::array()}, {"data", {{"things", things}}}}}};
}

void World::vote(const std::string& fullname, int dir) {
  json& d = data_of(fullname);
  // The vote now in force: 1, -1, or 0 for none.
  int before = d["likes"].is_null() ? 0 : (d["likes"].get<bool>() ? 1 : -1);
  // Takes the old vote out before adding the new one: an upvoted post at 10 that is now voted down
  // becomes 10 - 1 - 1 = 8. `dir` has to be -1, 0 or 1, because only its sign is kept for undoing
  // it later.
  d["score"] = d.value("score", 0) - before + dir;
  d["likes"] = dir == 0 ? json(nullptr) : json(dir > 0);
  auto drop = [&](std::vector<std::string>& v) { v.erase(std::remove(v.begin(), v.end(), fullname), v.end()); };
  // Dropped from both lists first, so a thing is in one of them at most, and only once.
  drop(upvoted_);
  drop(downvoted_);
  if (dir > 0) upvoted_.insert(upvoted_.begin(), fullname);
  if (dir < 0) downvoted_.insert(downvoted_.begin(), fullname);
}

void World::set_saved(const std::string& fullname, bool saved) {
  data_of(fullname)["saved"] = saved;
  // Erased before it is inserted, so saving twice makes no duplicate but moves the thing to the
  // front. An unknown name has already thrown above, leaving the list unchanged.
  saved_.erase(std::remove(saved_.begin(), saved_.end(), fullname), saved_.end());
  if (saved) saved_.insert(saved_.begin(), fullname);
}

void World::set_hidden(const std::string& fullname, bool hidden) {
  data_of(fullname)["hidden"] = hidden;
  hidden_.erase(std::remove(hidden_.begin(), hidden_.end(), fullname), hidden_.end());
  if (hidden) hidden_.insert(hidden_.begin(), fullname);
}

void World::set_read(const std::string& fullname, bool read) { data_of(fullname)["new"] = !read; }

// Blanks the text and author but keeps the entry, so replies below a removed comment still have a
// parent and the tree stays whole.
void World::remove(const std::string& fullname) {
  json& d = data_of(fullname);
  d["author"] = "[deleted]";
  if (d.contains("body")) {
    d["body"] = "[deleted]";
    d["body_html"] = md_html("[deleted]");
  }
  if (d.contains("selftext")) {
    d["selftext"] = "[deleted]";
    d["selftext_html"] = md_html("[deleted]");
  }
}

// Answers a message with a message, and a post or comment with a comment. Returns the new thing
// wrapped, or null when the parent is unknown or of another kind.
json World::reply(const std::string& parent, const std::string& text) {
  if (!things_.count(parent)) return nullptr;
  std::string kind = kind_of(parent);
  if (kind == "t4") {
    // Read through a const reference, [] needs the key to be present; the defaults in add_message
    // see to that for first_message_name. It names the start of the conversation: a reply to the
    // first message takes that message's name, and later replies copy it on.
    const json& p = things_[parent];
    json d = {{"kind", "t4"},
              {"author", user_},
              {"dest", p.value("author", "")},
              {"subject", "re: " + p.value("subject", "")},
              {"body", text},
              {"new", false},
              {"parent_id", parent},
              {"first_message_name", p["first_message_name"].is_null() ? json(parent)
                                                                        : p["first_message_name"]}};
    std::string id = add_message(d);
    inbox_.pop_back();  // a sent message is not in the user's own inbox
    return thing("t4_" + id);
  }
  if (kind != "t3" && kind != "t1") return nullptr;
  std::string id = add_comment(parent, {{"author", user_}, {"body", text}});
  return thing("t1_" + id);
}

json World::edit(const std::string& fullname, const std::string& text) {
  json& d = data_of(fullname);
  if (kind_of(fullname) == "t3") {
    d["selftext"] = text;
    d["selftext_html"] = md_html(text);
  } else {
    d["body"] = text;
    d["body_html"] = md_html(text);
  }
  // The field is false until the first edit and a time from then on. Editing moves the clock as
  // adding does.
  d["edited"] = next_time();
  return thing(fullname);
}

void World::set_send_replies(const std::string& fullname, bool on) {
  data_of(fullname)["send_replies"] = on;
}

void World::gild(const std::string& fullname) {
  json& d = data_of(fullname);
  d["gilded"] = d.value("gilded", 0) + 1;
  // Needs a gildings object, which posts and comments get from their defaults. On a thing without
  // one, value() throws.
  d["gildings"]["gid_2"] = d["gildings"].value("gid_2", 0) + 1;
}

// Stores the subreddit's own spelling, since thing() compares names exactly. An unknown subreddit
// is created, even when unsubscribing. Subscribing again moves the name to the end without a
// duplicate.
void World::subscribe(const std::string& subreddit, bool on) {
  auto it = subreddit_names_.find(lower(subreddit));
  std::string name = it == subreddit_names_.end()
                         ? add_subreddit({{"display_name", subreddit}})
                         : things_[it->second]["display_name"].get<std::string>();
  subscriptions_.erase(std::remove(subscriptions_.begin(), subscriptions_.end(), name),
                       subscriptions_.end());
  if (on) subscriptions_.push_back(name);
}

void World::patch_prefs(const json& changes) {
  // Merges key by key at the top level: a nested object in the changes replaces the old one whole.
  // Anything but an object is ignored.
  if (changes.is_object()) prefs_.update(changes);
}

// Adding a subreddit that is already there, in whatever case, changes nothing and still counts as
// success.
bool World::multi_add(const std::string& user, const std::string& name, const std::string& sr) {
  for (auto& m : multis_)
    if (lower(m.value("owner", "")) == lower(user) && lower(m.value("name", "")) == lower(name)) {
      for (const auto& s : m["subreddits"])
        if (lower(s["name"]) == lower(sr)) return true;
      m["subreddits"].push_back({{"name", sr}});
      return true;
    }
  // Reddit creates the multireddit on the first subreddit added to it.
  multis_.push_back({{"name", name},
                     {"display_name", name},
                     {"path", "/user/" + user + "/m/" + name},
                     {"owner", user},
                     {"visibility", "private"},
                     {"can_edit", true},
                     {"description_md", ""},
                     {"created_utc", next_time()},
                     {"subreddits", json::array({{{"name", sr}}})}});
  return true;
}

// False means only that there is no such multireddit. Removing a subreddit it does not hold gives
// true, and one left empty is kept.
bool World::multi_remove(const std::string& user, const std::string& name, const std::string& sr) {
  for (auto& m : multis_)
    if (lower(m.value("owner", "")) == lower(user) && lower(m.value("name", "")) == lower(name)) {
      json kept = json::array();
      for (const auto& s : m["subreddits"])
        if (lower(s["name"]) != lower(sr)) kept.push_back(s);
      m["subreddits"] = kept;
      return true;
    }
  return false;
}

void World::report(const std::string& fullname, const std::string& reason) {
  json& d = data_of(fullname);
  if (!d.contains("user_reports") || !d["user_reports"].is_array()) d["user_reports"] = json::array();
  // Each report is a pair of reason and count. The same reason given twice makes two entries of 1,
  // not one of 2.
  d["user_reports"].push_back({reason, 1});
}

}  // namespace standin
