// Moderation: reports, and a moderated subreddit's lists.
#include <algorithm>

#include "standin/world.h"
#include "standin/world/shapes.h"

namespace standin {

using namespace shapes;

namespace {

// A person of a moderator list as Reddit sends one: name, account id, since when.
json person(const json& name, double date, const std::string& rel) {
  // The entry must be a string, as get throws on another type.
  const std::string n = name.get<std::string>();
  return {{"name", n}, {"id", "t2_" + lower(n)}, {"date", date}, {"rel_id", rel + lower(n)}};
}

}  // namespace

void World::report(const std::string& fullname, const std::string& reason) {
  json& d = data_of(fullname);
  // The list is created on the first report, or when the field holds something else, such as null.
  if (!d.contains("user_reports") || !d["user_reports"].is_array())
    d["user_reports"] = json::array();
  // Each report adds its own pair of reason and count, such as "spam" with 1; equal reasons are
  // not added up.
  d["user_reports"].push_back({reason, 1});
}

// Looks in the "moderator" list, which set_moderation adds to, and not in the people held by
// moderators_.
bool World::moderates(const std::string& name) const {
  auto mods = subreddit_lists_.find("moderator");
  if (mods == subreddit_lists_.end()) return false;
  return std::any_of(mods->second.begin(), mods->second.end(),
                     [&](const std::string& n) { return lower(n) == lower(name); });
}

// Returns a copy, so a change to the result does not reach moderation_. An unknown subreddit or
// list gives an empty array, which callers can loop over without a check.
json World::mod_list(const std::string& name, const std::string& which) const {
  auto it = moderation_.find(lower(name));
  if (it == moderation_.end() || !it->second.contains(which)) return json::array();
  return it->second[which];
}

// Builds a subreddit's moderation data from a seed and stores it in one go near the end. Sections
// absent from the seed mostly become empty lists, so reads find them.
void World::set_moderation(const std::string& name, const json& seed) {
  const json sub = subreddit(name);
  // The subreddit must exist before its display name and fullname are read below.
  if (sub.is_null()) add_subreddit({{"display_name", name}});
  const std::string display = subreddit(name)["data"]["display_name"];
  const std::string sr_fullname = subreddit(name)["data"]["name"];
  json out = json::object();

  // Posts come first because a seeded comment may name one as its parent. Adding them can also
  // move clock_ forward, and the dates given further down are taken from it.
  for (json p : seed.value("posts", json::array())) {
    p["subreddit"] = display;
    add_post(p);
  }
  for (json c : seed.value("comments", json::array())) {
    const std::string parent = c.value("parent", "");
    // The parent goes to add_comment as an argument and should not stay in the comment's own data.
    c.erase("parent");
    add_comment(parent, c);
  }
  for (const char* queue : {"modqueue", "reports", "edited", "unmoderated", "spam"})
    out[queue] = seed.value(queue, json::array());

  json bans = json::array();
  for (json b : seed.value("banned", json::array())) {
    // The date has to be filled in before the next line reads it. "name" has no default, so the
    // seed must give one.
    fill(b, {{"date", clock_}, {"note", ""}});
    const json named = person(b["name"], b["date"], "rb_");
    fill(b, {{"id", named["id"]}, {"rel_id", named["rel_id"]}});
    bans.push_back(b);
  }
  out["banned"] = bans;

  json log = json::array();
  int n = 0;
  for (json entry : seed.value("log", json::array())) {
    // Braced lists are evaluated left to right, so n is raised before the time is worked out. The
    // first entry is dated 60 before clock_ and the second 120, which makes the log run from
    // newest to oldest.
    fill(entry, {{"id", "ModAction_" + lower(display) + "_" + std::to_string(++n)},
                 {"created_utc", clock_ - n * 60},
                 {"subreddit", display},
                 {"subreddit_name_prefixed", "r/" + display},
                 {"sr_id36", sr_fullname.substr(3)},
                 {"description", nullptr},
                 {"details", nullptr},
                 {"target_author", ""},
                 {"target_title", nullptr},
                 {"target_body", nullptr},
                 {"target_permalink", nullptr},
                 {"target_fullname", nullptr}});
    log.push_back({{"kind", "modaction"}, {"data", entry}});
  }
  out["log"] = log;

  // These are seeded as bare names, and person turns each into a record dated now.
  for (const char* people : {"contributors", "wikicontributors", "invited"}) {
    json list = json::array();
    for (const auto& p : seed.value(people, json::array()))
      list.push_back(person(p, clock_, "rb_"));
    out[people] = list;
  }
  if (seed.contains("invites_per_page")) out["invites_per_page"] = seed["invites_per_page"];

  json conversations = json::array();
  for (json c : seed.value("conversations", json::array())) {
    // Without an id of its own, the first conversation is "mm1", the second "mm2".
    const std::string id = c.value("id", "mm" + std::to_string(conversations.size() + 1));
    const std::string participant = c.value("participant", user_);
    json messages = json::array();
    json authors = json::array();
    int m = 0;
    for (json msg : c.value("messages", json::array())) {
      // A message with no author, or a null one, counts as the participant's at this point.
      const std::string author = msg.contains("author") && msg["author"].is_string()
                                     ? msg["author"].get<std::string>()
                                     : participant;
      const std::string body = msg.value("body", "");
      // Whoever is not the participant is taken to be a moderator. The id uses m before it is
      // raised, so the first message has author id 1000 and message id "mm1m1".
      const json who = {{"name", author},
                        {"isMod", author != participant},
                        {"isAdmin", false},
                        {"isOp", author == participant},
                        {"isParticipant", author == participant},
                        {"isDeleted", false},
                        {"isHidden", false},
                        {"isApproved", false},
                        {"id", 1000 + m}};
      // One entry per message, so a person who wrote twice is listed twice. A message whose own
      // author is null still adds the participant here.
      authors.push_back(who);
      // A message whose author's account is gone comes without one.
      const bool gone = msg.contains("author") && msg["author"].is_null();
      messages.push_back({{"id", id + "m" + std::to_string(++m)},
                          {"author", gone ? json(nullptr) : who},
                          {"body", md_html(body)},
                          {"bodyMarkdown", body},
                          {"isInternal", false},
                          {"date", "2023-03-05T14:03:22.000000+00:00"}});
    }
    conversations.push_back(
        {{"id", id},
         {"subject", c.value("subject", "")},
         {"isAuto", false},
         {"isInternal", false},
         {"isHighlighted", false},
         {"isRepliable", true},
         {"state", 0},
         {"numMessages", messages.size()},
         {"participant", {{"name", participant}, {"isMod", false}}},
         {"authors", authors},
         {"owner", {{"displayName", display}, {"type", "subreddit"}, {"id", sr_fullname}}},
         {"lastUpdated", "2023-03-05T14:03:22.000000+00:00"},
         {"messages", messages}});
  }
  out["conversations"] = conversations;

  json collections = json::array();
  for (json c : seed.value("collections", json::array())) {
    // Numbered by place in the seed, starting at 1. Collections added later by add_collection use
    // the same prefix with next_id().
    const std::string id = "c0llect10n-" + std::to_string(collections.size() + 1);
    fill(c, {{"collection_id", id},
             {"title", "A collection"},
             {"description", ""},
             {"subreddit_id", sr_fullname},
             {"author_name", user_},
             {"author_id", "t2_" + lower(user_)},
             {"display_layout", nullptr},
             {"link_ids", json::array()},
             {"permalink", "https://www.reddit.com/r/" + display + "/collection/" + id},
             {"created_at_utc", clock_},
             {"last_update_utc", clock_}});
    collections.push_back(c);
  }
  out["collections"] = collections;

  // The two kinds are shaped alike and stored under their own names, where the flair methods look
  // for them.
  for (const char* kind : {"link_flair", "user_flair"}) {
    json templates = json::array();
    for (json t : seed.value(kind, json::array())) {
      const std::string text = t.value("text", "");
      fill(t, {{"id", std::string(kind) + "-" + std::to_string(templates.size() + 1)},
               {"type", "text"},
               {"text", text},
               {"text_color", "dark"},
               {"background_color", ""},
               {"css_class", ""},
               {"mod_only", false},
               {"text_editable", false},
               {"richtext", json::array()}});
      // Made a std::string so that the text is compared and not the two pointers.
      if (std::string(kind) == "user_flair")
        fill(t, {{"allowable_content", "all"}, {"max_emojis", 10}});
      templates.push_back(t);
    }
    out[kind] = templates;
  }

  json reasons = json::array();
  for (json r : seed.value("removal_reasons", json::array())) {
    // A reason seeded without an id is numbered by its place: the first is "reason1".
    fill(r,
         {{"id", "reason" + std::to_string(reasons.size() + 1)}, {"title", ""}, {"message", ""}});
    reasons.push_back(r);
  }
  out["removal_reasons"] = reasons;
  // Settings beside those about/edit makes from the subreddit's record, or in their place.
  if (seed.contains("settings")) out["settings"] = seed["settings"];

  // Replaces the whole entry, so seeding a subreddit again drops the lists and edits it had in
  // moderation_.
  moderation_[lower(name)] = out;
  // Moderators and rules are not part of the entry above; they are handed to their own setters,
  // and only when the seed has them.
  if (seed.contains("moderators")) set_moderators(name, seed["moderators"]);
  if (seed.contains("rules")) set_rules(name, seed["rules"]);
  // A seeded subreddit counts as moderated by the user unless the seed says "moderated" is false;
  // this entry is what moderates() looks for.
  if (seed.value("moderated", true)) add_to_list("moderator", display);
}

}  // namespace standin
