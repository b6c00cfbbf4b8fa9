// A subreddit's moderators, rules and widgets, and the private messages sent to them.
#include "standin/world.h"
#include "standin/world/shapes.h"

namespace standin {

using namespace shapes;

// The list is built in full and then stored under the lowercased name, so a later call replaces
// the earlier one and moderators() finds it whatever capitals are used. An entry that is not a
// string makes get throw before anything is stored.
void World::set_moderators(const std::string& name, const json& names) {
  json children = json::array();
  for (const auto& n : names) {
    const std::string mod = n.get<std::string>();
    children.push_back({{"name", mod},
                        {"id", "t2_" + lower(mod)},
                        {"date", clock_},
                        {"mod_permissions", {"all"}},
                        {"author_flair_text", nullptr}});
  }
  moderators_[lower(name)] = {{"kind", "UserList"}, {"data", {{"children", children}}}};
}

void World::set_rules(const std::string& name, const json& rules) {
  json out = json::array();
  int priority = 0;
  // Each rule is taken by value so that defaults can be added without touching the caller's array.
  for (json rule : rules) {
    // Reddit leaves description_html out when the description is empty.
    const std::string description = rule.value("description", "");
    if (!rule.contains("description_html") && !description.empty())
      rule["description_html"] = md_html(description);
    // The default violation_reason is read from the rule's own short_name before the defaults go
    // in, so a rule with neither gets "rule" for both.
    fill(rule, {{"kind", "all"},
                {"description", description},
                {"short_name", "rule"},
                {"violation_reason", rule.value("short_name", "rule")},
                {"created_utc", clock_},
                {"priority", priority}});
    // Counts position even when a rule brings its own priority: the third rule defaults to 2
    // regardless of the first two.
    ++priority;
    out.push_back(rule);
  }
  rules_[lower(name)] = {{"rules", out},
                         {"site_rules", {"Spam", "Personal and confidential information"}},
                         {"site_rules_flow", json::array()}};
}

void World::set_widgets(const std::string& name, const json& bars) {
  json items = json::object();
  json layout = {{"idCardWidget", "widget_id-card"},
                 {"topbar", {{"order", json::array()}}},
                 {"sidebar", {{"order", json::array()}}},
                 {"moderatorWidget", "widget_moderators"}};
  // The card and the moderators list are items too, though neither bar orders them.
  items["widget_id-card"] = {
      {"kind", "id-card"}, {"shortName", name}, {"id", "widget_id-card"}, {"description", ""}};
  items["widget_moderators"] = {
      {"kind", "moderators"}, {"id", "widget_moderators"}, {"mods", json::array()}};
  for (const char* bar : {"topbar", "sidebar"}) {
    for (json widget : bars.value(bar, json::array())) {
      // An id is drawn from next_id() even when the widget has its own, because the fallback
      // argument is evaluated first.
      const std::string id = widget.value("id", "widget_" + next_id());
      widget["id"] = id;
      fill(widget, {{"styles", {{"headerColor", nullptr}, {"backgroundColor", nullptr}}}});
      if (widget.value("kind", "") == "textarea" && !widget.contains("textHtml"))
        widget["textHtml"] = md_html(widget.value("text", ""));
      // items is keyed by id while the layout holds only ids, so both must use the same one. Two
      // widgets sharing an id leave the later one in items.
      items[id] = widget;
      layout[bar]["order"].push_back(id);
    }
  }
  widgets_[lower(name)] = {{"items", items}, {"layout", layout}};
}

json World::moderators(const std::string& subreddit) const {
  auto it = moderators_.find(lower(subreddit));
  if (it != moderators_.end()) return it->second;
  return {{"kind", "UserList"}, {"data", {{"children", json::array()}}}};
}

json World::rules(const std::string& subreddit) const {
  auto it = rules_.find(lower(subreddit));
  if (it != rules_.end()) return it->second;
  return {
      {"rules", json::array()}, {"site_rules", json::array()}, {"site_rules_flow", json::array()}};
}

// Without stored widgets both bars are still present with empty orders, so a reader can walk them
// without checking; the id card and moderators entries exist only after set_widgets().
json World::widgets(const std::string& subreddit) const {
  auto it = widgets_.find(lower(subreddit));
  if (it != widgets_.end()) return it->second;
  return {{"items", json::object()},
          {"layout",
           {{"topbar", {{"order", json::array()}}}, {"sidebar", {{"order", json::array()}}}}}};
}

bool World::send_message(const std::string& to, const std::string& subject,
                         const std::string& text) {
  // Only "/r/name" names a subreddit; Reddit takes "r/name" for a user nobody has. Either way
  // the message starts a conversation in the sender's sent box: one to a subreddit's moderators
  // names it "#name" there.
  json message = {{"kind", "t4"}, {"author", user_}, {"subject", subject}, {"body", text},
                  {"new", false}};
  // Matches only at position 0, and substr(3) then drops the prefix: "/r/pics" looks up "pics".
  if (to.rfind("/r/", 0) == 0) {
    const json sub = subreddit(to.substr(3));
    if (sub.is_null()) return false;
    // The stored display_name is used instead of the typed name, so the message shows the
    // subreddit's own capitals.
    const std::string name = sub["data"]["display_name"];
    message["dest"] = "#" + name;
    message["subreddit"] = name;
    message["subreddit_name_prefixed"] = "r/" + name;
  } else {
    const json user = redditor(to);
    if (user.is_null()) return false;
    message["dest"] = user["data"]["name"];
  }
  // Both lookups return false before this point, so a failed send leaves no message and no sent_
  // entry. The pop below relies on the new message being last in inbox_, so nothing may be added
  // between the two calls.
  add_message(std::move(message));
  inbox_.pop_back();  // a sent message is not in the user's own inbox
  sent_.push_back({{"to", to}, {"subject", subject}, {"text", text}});
  return true;
}

}  // namespace standin
