// Comments: trees as a comment page shows them, replies, edits, votes and saves.
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "standin/world.h"
#include "standin/world/shapes.h"

namespace standin {

using namespace shapes;

// Stores a comment under a post or another comment and returns its bare id, without "t1_". Fields
// given in d take the place of the defaults. An unknown parent throws invalid_argument, and a
// parent whose link_id names no stored post makes at() throw out_of_range, both before anything is
// stored.
std::string World::add_comment(const std::string& parent_fullname, json d) {
  if (!things_.count(parent_fullname)) throw std::invalid_argument("no parent " + parent_fullname);
  const json& parent = things_[parent_fullname];
  // A reply inherits its parent's link_id, so every level points straight at the post and no walk
  // up the tree is needed to find it.
  std::string link =
      kind_of(parent_fullname) == "t3" ? parent_fullname : parent.value("link_id", "");
  const json& post = things_.at(link);
  std::string id = d.value("id", next_id());
  double created = d.value("created_utc", next_time());
  // A given created_utc may lie ahead of the clock, which then catches up; an older one leaves the
  // clock where it is.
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
           {"downs", 0},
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
  // Rendered after the defaults are in place, so the default body gets its HTML too.
  if (!d.contains("body_html")) d["body_html"] = md_html(d["body"]);
  things_["t1_" + id] = d;
  // children_ is keyed by full name but holds bare ids, in the order added. Code that walks it
  // must put "t1_" back before looking in things_.
  children_[parent_fullname].push_back(id);
  return id;
}

// Builds a post with count comments in a shape fixed by the seed, and returns the post's bare id.
// A count of zero or less gives the post alone.
std::string World::generate_thread(const std::string& subreddit, int count, unsigned seed) {
  std::string post = add_post({{"subreddit", subreddit},
                               {"title", "A thread with " + std::to_string(count) + " comments"},
                               {"selftext", "Generated for trying long comment trees."},
                               {"author", "thread_starter"}});
  const char* authors[] = {"amber_owl", "basil_fox", "cedar_wren", "dune_hare", "elm_finch"};
  std::vector<std::pair<std::string, int>> made;  // fullname, depth
  unsigned state = seed * 2654435761u + 1;
  // A linear congruential generator relying on unsigned wraparound. The low bits of such a
  // sequence repeat quickly, so the lowest eight are dropped before the remainder is taken. n must
  // not be zero.
  auto rnd = [&](unsigned n) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % n;
  };
  for (int i = 0; i < count; ++i) {
    std::string parent = "t3_" + post;
    int depth = 0;
    if (!made.empty()) {
      unsigned r = rnd(10);
      if (i % 97 == 40) {
        // A long chain: deeper than a page shows, so "continue this thread" appears.
        parent = made.back().first;
        depth = made.back().second + 1;
      } else if (r < 3) {
        // top level
      } else {
        // Replies go to one of the latest 30 comments, which lets branches grow deep instead of
        // gathering at the start. With 100 made, the index falls between 70 and 99; with 5 made,
        // between 0 and 4.
        auto& pick = made[made.size() - 1 - rnd(std::min<unsigned>(made.size(), 30))];
        parent = pick.first;
        depth = pick.second + 1;
      }
    }
    std::string id = add_comment(parent, {{"author", authors[rnd(5)]},
                                          {"body", "Comment number " + std::to_string(i + 1)},
                                          {"score", static_cast<int>(rnd(50))}});
    made.emplace_back("t1_" + id, depth);
    if (i % 97 == 40)
      for (int k = 0; k < 12 && i + 1 < count; ++k) {
        // The chain advances the outer counter, so its comments count towards the total. It starts
        // at i = 40 and adds up to twelve more, through i = 52, each replying to the one before;
        // the loop's guard stops it at count.
        ++i;
        std::string cid = add_comment(
            made.back().first,
            {{"author", authors[rnd(5)]}, {"body", "Comment number " + std::to_string(i + 1)}});
        made.emplace_back("t1_" + cid, made.back().second + 1);
      }
  }
  return post;
}

// Returns a sorted copy, leaving children_ in the order added. Sorting is stable, so ties keep
// that order, as do "controversial" and "qa", which are not sorted at all. Any other name besides
// "new" and "old" falls to highest score first.
std::vector<std::string> World::children_sorted(const std::string& parent,
                                                const std::string& sort) const {
  auto it = children_.find(parent);
  if (it == children_.end()) return {};
  std::vector<std::string> ids = it->second;
  // The explicit reference return type matters: without it the lambda would copy a whole comment
  // for each lookup.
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

// Appends everything below parent, each comment before its own replies, and leaves out parent
// itself. A comment without an entry in children_ ends the recursion.
void World::descendants(const std::string& parent, std::vector<std::string>& out) const {
  auto it = children_.find(parent);
  if (it == children_.end()) return;
  for (const auto& id : it->second) {
    out.push_back(id);
    descendants("t1_" + id, out);
  }
}

// ids must not be empty, since the stub takes its name and id from the first. For two hidden
// replies, one with three comments below it, count is 2 + 3 = 5 while children lists just the two.
json World::more_stub(const std::string& parent, int depth,
                      const std::vector<std::string>& ids) const {
  // Reddit's "more" names the hidden replies of its parent; its count is everything below them.
  size_t count = ids.size();
  for (const auto& id : ids) {
    std::vector<std::string> below;
    descendants("t1_" + id, below);
    count += below.size();
  }
  return {{"kind", "more"},
          {"data",
           {{"count", count},
            {"name", "t1_" + ids.front()},
            {"id", ids.front()},
            {"parent_id", parent},
            {"depth", depth},
            {"children", ids}}}};
}

// budget is shared by reference across the whole recursion, so early branches use it up before
// later siblings are reached. With a budget of 3, a first comment with two replies takes all of
// it, and the next top-level comment goes into a "more" item.
json World::comment_tree(const std::string& parent, int depth, int max_depth, int& budget,
                         const std::string& sort) const {
  std::vector<std::string> ids = children_sorted(parent, sort);
  json children = json::array();
  for (size_t i = 0; i < ids.size(); ++i) {
    // Checked before each comment, so one stub covers this sibling and all after it. A comment
    // that took the last of the budget still gets a stub for its replies, because the recursive
    // call stops here on its first child.
    if (budget <= 0) {
      children.push_back(more_stub(parent, depth, {ids.begin() + static_cast<long>(i), ids.end()}));
      break;
    }
    --budget;
    // t is a separate value, so the depth and replies set below belong to this page and never
    // reach things_.
    json t = thing("t1_" + ids[i]);
    t["data"]["depth"] = depth;
    std::string name = "t1_" + ids[i];
    if (children_.count(name) && !children_.at(name).empty()) {
      // With max_depth 10, a comment at depth 9 is the last shown, and its replies become a
      // placeholder at depth 10. The placeholder has no ids to load; its parent_id tells which
      // comment to open instead.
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
            {"data",
             {{"modhash", ""}, {"children", {more}}, {"after", nullptr}, {"before", nullptr}}}};
      } else {
        t["data"]["replies"] = comment_tree(name, depth + 1, max_depth, budget, sort);
      }
    }
    children.push_back(std::move(t));
  }
  // A comment without replies carries an empty string where a listing would be, while the top
  // level must stay a listing even when empty.
  if (children.empty() && depth > 0) return "";
  return {
      {"kind", "Listing"},
      {"data", {{"modhash", ""}, {"children", children}, {"after", nullptr}, {"before", nullptr}}}};
}

// Returns a pair, the post's listing and then its comments, or null when the post is unknown or
// the focus is not one of its comments.
json World::comment_page(const std::string& post_id, const std::string& focus,
                         const std::string& sort, int limit, int depth) const {
  std::string link = "t3_" + post_id;
  if (!things_.count(link)) return nullptr;
  // A limit of 0 or less means 200 and one of 1000 is cut to 500; depth is likewise held to 1
  // through 10.
  int budget = limit > 0 ? std::min(limit, 500) : 200;
  int max_depth = depth > 0 ? std::min(depth, 10) : 10;
  json post_listing = listing({link}, "", 1);
  json comments;
  if (focus.empty()) {
    comments = comment_tree(link, 0, max_depth, budget, sort);
  } else {
    std::string name = "t1_" + focus;
    auto it = things_.find(name);
    if (it == things_.end() || it->second.value("link_id", "") != link) return nullptr;
    json t = thing(name);
    t["data"]["depth"] = 0;
    // The focused comment counts against the limit, so a limit of 1 leaves its replies to a "more"
    // item. It is shown at depth 0 wherever it sits in the thread, and its replies start at 1.
    --budget;
    json replies = comment_tree(name, 1, max_depth, budget, sort);
    t["data"]["replies"] = replies;
    comments = {
        {"kind", "Listing"},
        {"data", {{"modhash", ""}, {"children", {t}}, {"after", nullptr}, {"before", nullptr}}}};
  }
  if (comments.is_string())
    comments = {
        {"kind", "Listing"},
        {"data",
         {{"modhash", ""}, {"children", json::array()}, {"after", nullptr}, {"before", nullptr}}}};
  return json::array({post_listing, comments});
}

json World::more_children(const std::string& link, const std::vector<std::string>& ids,
                          const std::string& sort) const {
  // Reddit answers the asked comments with their replies, depth first, up to a hundred comments
  // and a few levels below each; what does not fit comes as "more" items beside them.
  constexpr int kLevels = 5;
  int budget = 100;
  json things = json::array();
  std::vector<std::string> given;
  // Counts the comments above this one up to the post: 0 for a top-level comment, 2 for a reply to
  // a reply.
  auto depth_of = [&](const std::string& name) {
    int depth = 0;
    for (std::string p = things_.at(name)["parent_id"]; kind_of(p) == "t1"; ++depth)
      p = things_.at(p)["parent_id"];
    return depth;
  };
  // Held in a std::function so that it can call itself. level counts from the asked comment and
  // limits how far to go, while depth is the place in the whole thread. The answer is flat, so
  // replies stays empty and parent_id and depth carry the structure.
  std::function<void(const std::string&, int)> give = [&](const std::string& id, int level) {
    const std::string name = "t1_" + id;
    json t = thing(name);
    const int depth = depth_of(name);
    t["data"]["depth"] = depth;
    t["data"]["replies"] = "";
    things.push_back(std::move(t));
    given.push_back(id);
    --budget;
    const std::vector<std::string> replies = children_sorted(name, sort);
    size_t i = 0;
    // i stops at the first reply not given, whether levels or budget ran out, and the rest go into
    // one stub. If the budget runs out after the first of three replies, the stub names the other
    // two. Stubs themselves cost nothing.
    for (; level + 1 < kLevels && i < replies.size() && budget > 0; ++i) give(replies[i], level + 1);
    if (i < replies.size())
      things.push_back(more_stub(name, depth + 1, {replies.begin() + static_cast<long>(i), replies.end()}));
  };
  // Asked comments left over once the answer is full, by parent, for one "more" each.
  std::vector<std::pair<std::string, std::vector<std::string>>> left;
  for (const auto& id : ids) {
    auto it = things_.find("t1_" + id);
    if (it == things_.end() || it->second.value("link_id", "") != link) continue;
    // An asked comment may already have come out as a reply beneath an earlier one, and would
    // otherwise appear twice.
    if (std::find(given.begin(), given.end(), id) != given.end()) continue;
    if (budget > 0) {
      give(id, 0);
      continue;
    }
    const std::string parent = it->second["parent_id"];
    auto group = std::find_if(left.begin(), left.end(), [&](auto& g) { return g.first == parent; });
    if (group == left.end()) {
      left.emplace_back(parent, std::vector<std::string>());
      // emplace_back may move the vector's storage, so the iterator is taken again before use.
      group = std::prev(left.end());
    }
    group->second.push_back(id);
  }
  // A stub sits at the depth of the comments it hides: one below a parent comment, or 0 directly
  // under the post.
  for (const auto& [parent, rest] : left)
    things.push_back(more_stub(parent, kind_of(parent) == "t1" ? depth_of(parent) + 1 : 0, rest));
  return {{"json", {{"errors", json::array()}, {"data", {{"things", things}}}}}};
}

// dir must be 1, 0 or -1. The earlier vote is taken back before the new one counts: from 10
// unvoted, up gives 11, then down gives 11 - 1 - 1 = 9, and clearing gives 10 again. Repeating a
// vote leaves the score alone.
void World::vote(const std::string& fullname, int dir) {
  json& d = data_of(fullname);
  int before = d["likes"].is_null() ? 0 : (d["likes"].get<bool>() ? 1 : -1);
  d["score"] = d.value("score", 0) - before + dir;
  d["likes"] = dir == 0 ? json(nullptr) : json(dir > 0);
  auto drop = [&](std::vector<std::string>& v) {
    v.erase(std::remove(v.begin(), v.end(), fullname), v.end());
  };
  // Dropping from both lists first keeps a name in at most one of them, and once only. New votes
  // go to the front, so the latest comes first.
  drop(upvoted_);
  drop(downvoted_);
  if (dir > 0) upvoted_.insert(upvoted_.begin(), fullname);
  if (dir < 0) downvoted_.insert(downvoted_.begin(), fullname);
}

void World::set_saved(const std::string& fullname, bool saved) {
  data_of(fullname)["saved"] = saved;
  // Erased even when saving, so saving twice moves the item to the front without listing it again.
  saved_.erase(std::remove(saved_.begin(), saved_.end(), fullname), saved_.end());
  if (saved) saved_.insert(saved_.begin(), fullname);
}

// Blanks the author and text but keeps the entry in things_ and children_, so replies below a
// removed comment stay reachable. A post's title is left as it was.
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

// Answers a message with a message and a post or comment with a comment, returning the new item.
// An unknown parent or another kind gives null.
json World::reply(const std::string& parent, const std::string& text) {
  if (!things_.count(parent)) return nullptr;
  std::string kind = kind_of(parent);
  if (kind == "t4") {
    const json& p = things_[parent];
    json d = {{"kind", "t4"},
              {"author", user_},
              {"dest", p.value("author", "")},
              {"subject", "re: " + p.value("subject", "")},
              {"body", text},
              {"new", false},
              {"parent_id", parent},
              {"first_message_name",
               p["first_message_name"].is_null() ? json(parent) : p["first_message_name"]}};
    std::string id = add_message(d);
    inbox_.pop_back();  // a sent message is not in the user's own inbox
    return thing("t4_" + id);
  }
  if (kind != "t3" && kind != "t1") return nullptr;
  std::string id = add_comment(parent, {{"author", user_}, {"body", text}});
  return thing("t1_" + id);
}

// Text and HTML are stored separately, so both are replaced together. edited turns from false into
// the time of the edit.
json World::edit(const std::string& fullname, const std::string& text) {
  json& d = data_of(fullname);
  if (kind_of(fullname) == "t3") {
    d["selftext"] = text;
    d["selftext_html"] = md_html(text);
  } else {
    d["body"] = text;
    d["body_html"] = md_html(text);
  }
  d["edited"] = next_time();
  return thing(fullname);
}

void World::set_send_replies(const std::string& fullname, bool on) {
  data_of(fullname)["send_replies"] = on;
}

void World::gild(const std::string& fullname, const std::string& award) {
  json& d = data_of(fullname);
  d["gilded"] = d.value("gilded", 0) + 1;
  // gilded counts all awards and gildings counts them by name, so both must rise together: two of
  // "a" and one of "b" give 3 in total. gildings must already be an object, as value() throws on
  // null.
  d["gildings"][award] = d["gildings"].value(award, 0) + 1;
}

}  // namespace standin
