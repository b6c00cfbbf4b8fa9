// A moderator's changes to a subreddit's lists, answered as Reddit answers them: the people
// with rights, the flair templates, the collections and the rules.
#include "standin/routes/mod_lists.h"

#include <httplib.h>

#include <map>

namespace standin::mod_lists {
namespace {

using json = nlohmann::json;

// The list each relationship type names.
const std::map<std::string, std::string>& lists() {
  // From the form's type to the world's list name. A type missing here, such as "banned", is
  // refused by relationship; ban and unban deal with that one before calling it.
  static const std::map<std::string, std::string> of = {{"contributor", "contributors"},
                                                        {"wikicontributor", "wikicontributors"},
                                                        {"moderator_invite", "invited"},
                                                        {"moderator", "moderators"}};
  return of;
}

// Only absent keys are filled; a field sent empty stays empty. A change that sends just text "Hi"
// thus gets text_color "dark" and mod_only false, whatever the template had before. The two emoji
// fields are added for user flair only.
void fill_defaults(json& fields, bool user_flair) {
  json defaults = {{"text", ""},           {"css_class", ""},
                   {"text_color", "dark"}, {"background_color", ""},
                   {"mod_only", false},    {"text_editable", false}};
  if (user_flair) {
    defaults["allowable_content"] = "all";
    defaults["max_emojis"] = 10;
  }
  for (auto d = defaults.begin(); d != defaults.end(); ++d)
    if (!fields.contains(d.key())) fields[d.key()] = d.value();
}

// Both spellings count as true; anything else, the empty string included, is false.
bool flag(const std::string& value) { return value == "true" || value == "True"; }

// The rule of an add or update reply: Reddit sends it as the JSON text of the rule.
void rule_reply(Call& c, const json& rule) {
  // dump turns the rule into a string inside the reply, so a client has to parse twice: first the
  // reply, then "rules".
  c.send(200, {{"json", {{"errors", json::array()}, {"data", {{"rules", rule.dump()}}}}}});
}

}  // namespace

void relationship(Call& c) {
  const std::string& sub = c.param("sub");
  if (!c.moderated(sub)) return;
  const auto list = lists().find(c.arg("type"));
  if (list == lists().end()) return c.bad_request();
  const std::string name = c.arg("name");
  // The slash matters: "unfriend" ends with "friend" too, but not with "/friend".
  const bool adding = c.r.path.ends_with("/friend");
  if (adding) {
    // Permissions are asked for with an invitation only, and just their presence is checked. The
    // test precedes add_mod_person, so a refused invitation adds nobody.
    if (c.arg("type") == "moderator_invite" && c.r.form_value("permissions").empty())
      return c.refuse("INVALID_PERMISSIONS", "invalid permissions string", "permissions");
    if (!c.w.add_mod_person(sub, list->second, name))
      return c.refuse("USER_DOESNT_EXIST", "that user doesn't exist", "name");
  } else if (!c.w.remove_mod_person(sub, list->second, name)) {
    return c.refuse("NOT_FOUND", "that user is not on the list", "name");
  }
  c.no_errors();
}

// One route both makes and changes templates: without a flair_template_id a new one is added, with
// one that template is updated. Form fields not named in the loop are ignored, and the two flags
// and max_emojis are converted from text to their JSON types.
void flair_template(Call& c) {
  const std::string& sub = c.param("sub");
  if (!c.moderated(sub)) return;
  const std::string type = c.arg("flair_type");
  if (type != "LINK_FLAIR" && type != "USER_FLAIR") return c.bad_request();
  json fields = json::object();
  for (const auto& [key, value] : c.r.form) {
    if (key == "mod_only" || key == "text_editable")
      fields[key] = flag(value);
    else if (key == "max_emojis")
      fields[key] = to_int(value, 10);
    else if (key == "text" || key == "css_class" || key == "text_color" ||
             key == "background_color" || key == "allowable_content")
      fields[key] = value;
  }
  const std::string id = c.r.form_value("flair_template_id");
  if (id.empty())
    return c.send(200, c.w.add_flair_template(
                           sub, type == "LINK_FLAIR" ? "link_flair" : "user_flair", fields));
  // Reddit puts back the default of every field a change leaves out.
  fill_defaults(fields, type == "USER_FLAIR");
  const json changed = c.w.update_flair_template(sub, id, fields);
  if (changed.is_null()) return c.bad_request();
  c.send(200, changed);
}

void delete_flair_template(Call& c) {
  const std::string& sub = c.param("sub");
  if (!c.moderated(sub)) return;
  if (!c.w.delete_flair_template(sub, c.arg("flair_template_id"))) return c.bad_request();
  c.send(200, json::object());
}

void create_collection(Call& c) {
  const json sub = c.w.thing(c.arg("sr_fullname"));
  // "t5" is the kind of a subreddit. It must be tested before the next line reads display_name,
  // since the full name sent may be that of a post or nothing at all.
  if (sub.is_null() || sub.value("kind", "") != "t5") return c.bad_request();
  if (!c.moderated(sub["data"]["display_name"])) return;
  if (c.arg("title").empty()) return c.bad_request();
  c.send(200, c.w.add_collection(c.arg("sr_fullname"), c.arg("title"), c.arg("description")));
}

void update_collection(Call& c) {
  // The path's ending chooses the field, and `key` serves both as the form field to read and the
  // collection field to write. An empty title is refused, while an empty description is accepted
  // and clears the old one.
  const bool title = c.r.path.ends_with("update_collection_title");
  const std::string key = title ? "title" : "description";
  if (title && c.arg("title").empty()) return c.bad_request();
  if (!c.w.update_collection(c.arg("collection_id"), key, c.r.form_value(key)))
    return c.bad_request();
  c.send(200, json::object());
}

// The rule a new or changed rule's form describes, or null when Reddit refuses the form (the
// refusal is answered).
json rule_of_form(Call& c) {
  const std::string kind = c.arg("kind");
  if (kind != "all" && kind != "link" && kind != "comment") {
    c.refuse("INVALID_OPTION", "that option is not valid", "kind");
    return nullptr;
  }
  if (c.arg("short_name").empty()) {
    c.refuse("NO_TEXT", "we need something here", "short_name");
    return nullptr;
  }
  json rule = {{"short_name", c.arg("short_name")},
               {"description", c.r.form_value("description")},
               {"kind", kind}};
  // The key is left out altogether when no reason is sent, so the stored rule can tell "none
  // given" from a text.
  if (!c.r.form_value("violation_reason").empty())
    rule["violation_reason"] = c.r.form_value("violation_reason");
  return rule;
}

void add_rule(Call& c) {
  const std::string sub = c.arg("r");
  if (!c.moderated(sub)) return;
  const json rule = rule_of_form(c);
  // Null means rule_of_form has already answered, so nothing more may be sent.
  if (rule.is_null()) return;
  const json added = c.w.add_rule(sub, rule);
  if (added.is_null())
    return c.refuse("SR_RULE_EXISTS", "A rule with that name already exists.", "short_name");
  rule_reply(c, added);
}

void update_rule(Call& c) {
  const std::string sub = c.arg("r");
  if (!c.moderated(sub)) return;
  const json rule = rule_of_form(c);
  if (rule.is_null()) return;
  // The old name finds the rule and the form's short_name becomes its new one, so a rename sends
  // two different names and any other change sends the same name twice.
  const json changed = c.w.update_rule(sub, c.arg("old_short_name"), rule);
  if (changed.is_null())
    return c.refuse("SR_RULE_DOESNT_EXIST", "No rule with that name exists.", "old_short_name");
  rule_reply(c, changed);
}

void remove_rule(Call& c) {
  const std::string sub = c.arg("r");
  if (!c.moderated(sub)) return;
  if (!c.w.remove_rule(sub, c.arg("short_name")))
    return c.refuse("SR_RULE_DOESNT_EXIST", "No rule with that name exists.", "short_name");
  c.no_errors();
}

}  // namespace standin::mod_lists
