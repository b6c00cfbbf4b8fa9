// The world's things by name, listing pages, and loading a world file.
#include "standin/world.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "standin/world/shapes.h"

namespace standin {

using namespace shapes;
namespace {

// Puts each digit in front of the earlier ones: 35 gives "z" and 36 gives "10". The loop body runs
// before the test so that 0 gives "0" and not an empty string.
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

// Each call uses up one number, so the ids depend on the order of calls; an extra call shifts
// every later id.
std::string World::next_id() { return "s" + to_base36(counter_++); }

// Moves the clock on by 60 and returns the new time, so no two calls give the same time.
double World::next_time() { return clock_ += 60; }

// Gives the stored object itself, so writes through it change the world. Throws for an unknown
// name; exists() can be asked first.
json& World::data_of(const std::string& fullname) { return things_.at(fullname); }

// Throws when the file cannot be opened, and the parser throws when it is not valid JSON.
void World::load_file(const std::string& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read the stand-in world " + file);
  load(json::parse(in));
}

// Fills the world from one JSON object in which every section may be left out. The order of the
// sections matters: they draw on one id counter and one clock, so moving or adding a section
// changes the ids and times of what follows. Users come before their profile subreddits, and posts
// before comments.
void World::load(const json& seed) {
  user_ = seed.value("user", user_);
  for (const auto& u : seed.value("users", json::array())) {
    json d = u;
    fill(d, {{"name", "someone"}, {"link_karma", 1}, {"comment_karma", 1}});
    users_[d["name"].get<std::string>()] = d;
  }
  // The signed-in user must have a record, because me() looks it up with at().
  if (!users_.count(user_))
    users_[user_] = {{"name", user_}, {"link_karma", 1}, {"comment_karma", 1}};
  for (const auto& s : seed.value("subreddits", json::array())) add_subreddit(s);
  // {"subreddit": {"user": [note, ...]}}, oldest first.
  const json mod_notes = seed.value("mod_notes", json::object());
  for (const auto& [sr, users] : mod_notes.items())
    for (const auto& [name, notes] : users.items())
      for (const auto& note : notes) add_mod_note(sr, name, note);
  // Every redditor has a profile subreddit; its id comes from the name, so that the ids of
  // the other things stay as they were.
  for (const auto& [name, d] : users_) {
    const std::string description = d.value("profile_description", "");
    // A user "Ann" gets the subreddit "u_Ann" with the id "pann" and the address "/user/Ann/".
    // This needs the complete users_, with the signed-in user already added.
    add_subreddit({{"display_name", "u_" + name},
                   {"id", "p" + lower(name)},
                   {"title", d.value("profile_title", "")},
                   {"public_description", description},
                   {"subreddit_type", "user"},
                   {"url", "/user/" + name + "/"},
                   {"subscribers", 1}});
  }
  for (const auto& t : seed.value("trusted", json::array())) trusted_.push_back(t);
  for (const auto& b : seed.value("blocked", json::array())) blocked_.push_back(b);
  for (const auto& p : seed.value("popular_users", json::array())) popular_users_.push_back(p);
  // Held in a named variable because items() only refers to the object; a loop over items() of a
  // temporary could read it after its destruction. The other sections read through items() do the
  // same.
  const json trophies = seed.value("trophies", json::object());
  for (auto& [name, names] : trophies.items()) set_trophies(name, names);
  for (const auto& p : seed.value("posts", json::array())) add_post(p);
  for (const auto& c : seed.value("comments", json::array())) {
    json d = c;
    // "parent" is a key of the world file, not of a comment, so it is taken out and passed
    // separately.
    std::string parent = d.value("parent", "");
    d.erase("parent");
    add_comment(parent, d);
  }
  for (const auto& m : seed.value("messages", json::array())) add_message(m);
  for (const auto& s : seed.value("subscriptions", json::array())) subscribe(s, true);
  const json lists = seed.value("subreddit_lists", json::object());
  for (auto& [list, names] : lists.items())
    for (const auto& name : names) add_to_list(list, name);
  for (const auto& f : seed.value("friends", json::array())) friends_.push_back(f);
  for (const auto& s : seed.value("saved", json::array())) set_saved(s, true);
  const json flair = seed.value("flair", json::object());
  // Keyed in lower case; a second entry that differs only in case replaces the first.
  for (auto& [sr, texts] : flair.items()) flair_[lower(sr)] = texts.get<std::vector<std::string>>();
  // Replaces the preferences whole, unlike patch_prefs(), which merges.
  if (seed.contains("prefs")) prefs_ = seed["prefs"];
  const json requirements = seed.value("post_requirements", json::object());
  for (auto it = requirements.begin(); it != requirements.end(); ++it)
    set_post_requirements(it.key(), it.value());
  for (const auto& d : seed.value("drafts", json::array())) add_draft(d);
  const json moderators = seed.value("moderators", json::object());
  for (auto& [sr, names] : moderators.items()) set_moderators(sr, names);
  const json rules = seed.value("rules", json::object());
  for (auto& [sr, list] : rules.items()) set_rules(sr, list);
  const json widgets = seed.value("widgets", json::object());
  for (auto& [sr, bars] : widgets.items()) set_widgets(sr, bars);
  for (const auto& m : seed.value("multis", json::array())) {
    json d = m;
    std::string owner = d.value("owner", user_);
    std::string name = d.value("name", "multi");
    json subs = json::array();
    // The file lists plain names, and each becomes an object: "pics" turns into {"name": "pics"}.
    for (const auto& s : d.value("subreddits", json::array())) subs.push_back({{"name", s}});
    d["subreddits"] = subs;
    // The creation time reads clock_ without moving it, so multis do not shift later times. Only
    // multis owned by the signed-in user are marked editable by default.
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
    // next_id() is evaluated even when the entry has its own id, so every live thread uses up one
    // number.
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
    // The thread is stored before its updates, which are added by its id.
    live_[id] = about;
    for (const auto& u : l.value("updates", json::array())) add_live_update(id, u);
  }
  for (const auto& t : seed.value("generated_threads", json::array()))
    generate_thread(t.value("subreddit", "blind"), t.value("comments", 100), t.value("seed", 1));
  const json shares = seed.value("share_links", json::object());
  for (auto& [code, fullname] : shares.items()) add_share_link(code, fullname);
  // Last, so that the ids and times of everything above stay as they were.
  const json moderation = seed.value("moderation", json::object());
  for (auto& [sr, data] : moderation.items()) set_moderation(sr, data);
  const json wikis = seed.value("wikis", json::object());
  for (auto& [sr, pages] : wikis.items())
    for (const auto& page : pages) {
      const std::string name = page.value("name", "index");
      json record = page;
      // Revisions and settings are stored apart from the page. Left in the record, they would show
      // up in what wiki_page() returns.
      record.erase("revisions");
      record.erase("settings");
      set_wiki_page(sr, name, record);
      // Revisions are to be listed oldest first, since they are appended in file order and
      // wiki_revisions() reverses them.
      for (const auto& revision : page.value("revisions", json::array()))
        add_wiki_revision(sr, name, revision);
      if (page.contains("settings")) set_wiki_settings(sr, name, page["settings"]);
    }
}

bool World::exists(const std::string& fullname) const { return things_.count(fullname) > 0; }

// Returns a copy with some fields worked out at the time of reading, so they follow later changes
// to the world. An unknown name gives null, which page() skips.
json World::thing(const std::string& fullname) const {
  auto it = things_.find(fullname);
  if (it == things_.end()) return nullptr;
  json data = it->second;
  std::string kind = kind_of(fullname);
  if (kind == "t3") {
    std::vector<std::string> all;
    descendants(fullname, all);
    // Counts replies at every depth as collected by descendants(), replacing any number stored
    // with the post.
    data["num_comments"] = all.size();
  }
  if (kind == "t5") {
    // Set for every subreddit, true or false, whereas user_is_moderator below is only ever set to
    // true and otherwise stays as stored. Both compare the display name exactly, case included.
    data["user_is_subscriber"] = std::find(subscriptions_.begin(), subscriptions_.end(),
                                           data["display_name"]) != subscriptions_.end();
    auto mods = subreddit_lists_.find("moderator");
    if (mods != subreddit_lists_.end() &&
        std::find(mods->second.begin(), mods->second.end(), data["display_name"]) !=
            mods->second.end())
      data["user_is_moderator"] = true;
  }
  return {{"kind", kind}, {"data", data}};
}

json World::listing(const std::vector<std::string>& names, const std::string& after, int limit,
                    const std::string& before) const {
  return page(names, after, limit, before, [this](const std::string& name) { return thing(name); });
}

// Cuts one page out of names and looks up each entry with find, which may return null for a thing
// to leave out. When both after and before are given, after wins.
json World::page(const std::vector<std::string>& names, const std::string& after, int limit,
                 const std::string& before,
                 const std::function<json(const std::string&)>& find) const {
  // Zero or a negative limit means 25, and anything above 100 becomes 100.
  limit = std::clamp(limit <= 0 ? 25 : limit, 1, 100);
  size_t start = 0, stop = names.size();
  if (!after.empty()) {
    auto it = std::find(names.begin(), names.end(), after);
    // Starts just behind the named thing. A name that is not in the list gives an empty page, not
    // the first one.
    start = it == names.end() ? names.size() : static_cast<size_t>(it - names.begin()) + 1;
  } else if (!before.empty()) {
    // The page ends just ahead of the named thing. With ten names a to j, before "h" and limit 3,
    // stop is 7 and start is 4, giving e, f, g. The comparison keeps the unsigned subtraction from
    // wrapping when fewer names than the limit come first.
    auto it = std::find(names.begin(), names.end(), before);
    stop = it == names.end() ? 0 : static_cast<size_t>(it - names.begin());
    start = stop > static_cast<size_t>(limit) ? stop - limit : 0;
  }
  json children = json::array();
  std::string first, last;  // the full names of the page's first and last things
  size_t i = start;
  // Null things do not count towards the limit, so a forward page reads further to fill up. A page
  // cut with before stays within its window and may come out shorter.
  for (; i < stop && children.size() < static_cast<size_t>(limit); ++i) {
    json t = find(names[i]);
    if (t.is_null()) continue;
    if (children.empty()) first = names[i];
    last = names[i];
    children.push_back(std::move(t));
  }
  // i stands at the first name not looked at, so a name is given only while the list goes on. For
  // a to e with limit 2, the first page ends with i at 2: after is "b" and before is null, as
  // start is 0.
  json after_value = i < names.size() && !children.empty() ? json(last) : json(nullptr);
  json before_value = start > 0 && !children.empty() ? json(first) : json(nullptr);
  return {{"kind", "Listing"},
          {"data",
           {{"modhash", ""},
            {"dist", children.size()},
            {"children", children},
            {"after", after_value},
            {"before", before_value}}}};
}

}  // namespace standin
