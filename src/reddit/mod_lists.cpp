/*
 * Manages a subreddit's lists: relationships, invited moderators, flair templates, collections and
 * rules. Arguments become form fields, and where Reddit answers with the new or changed record,
 * that reply is checked for its shape before being wrapped in a typed Thing, with BadJSON thrown
 * otherwise. Changing a flair template takes two steps, since the current template is read first
 * and its values fill whatever the caller leaves unchanged. Nothing is cached between calls.
 */
#include "reddit/mod_lists.h"

#include <cctype>

namespace reddit {
namespace {

using json = nlohmann::json;

std::string lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is required: std::tolower is undefined for negative values, which
  // the bytes of non-ASCII UTF-8 are where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string flag(bool on) { return on ? "true" : "false"; }

std::string_view flair_type(FlairKind kind) {
  return kind == FlairKind::Link ? "LINK_FLAIR" : "USER_FLAIR";
}

// A reply that should be one object; anything else leaves the caller without the record it
// needs (a template's id, a collection's id).
json object_reply(json reply, std::string_view what) {
  // This runs after the request was answered, so a throw here does not mean that nothing was
  // changed on Reddit. `what` only completes the message.
  if (!reply.is_object())
    throw ApiError(ErrorKind::BadJSON, "Reddit did not answer with the " + std::string(what) + ".");
  return reply;
}

// A template field as the form sends it; none for an absent or null field.
std::optional<std::string> form_value(const json* value) {
  if (!value || value->is_null()) return std::nullopt;
  if (value->is_string()) return value->get<std::string>();
  if (value->is_boolean()) return flag(value->get<bool>());
  if (value->is_number_integer()) return std::to_string(value->get<long long>());
  // The form wants whole numbers, so a value stored as 10.0 is sent as "10"; a fraction would be
  // cut off, not rounded.
  if (value->is_number()) return std::to_string(static_cast<long long>(value->get<double>()));
  // Arrays and objects have no form text and count as absent.
  return std::nullopt;
}

}  // namespace

void add_relationship(Client& client, std::string_view sr, std::string_view name,
                      std::string_view type) {
  Params form{{"name", std::string(name)}, {"type", std::string(type)}};
  // Only an invitation carries permissions, and it grants all of them; other types send just name
  // and type.
  if (type == "moderator_invite") form.emplace_back("permissions", "+all");
  client.post(path("r", sr, "api", "friend"), form);
}

void remove_relationship(Client& client, std::string_view sr, std::string_view name,
                         std::string_view type) {
  client.post(path("r", sr, "api", "unfriend"),
              {{"name", std::string(name)}, {"type", std::string(type)}});
}

// Walks the list up to 100 people at a time and stops at the first match. Names are compared in
// lower case, so "Ann" finds "ann". False means that the pages read did not hold the name, while
// an unreadable reply throws.
bool is_invited_moderator(Client& client, std::string_view sr, std::string_view name) {
  const std::string wanted = lower(name);
  std::string after;
  // A reply that keeps naming pages could go on for ever; Reddit's lists are far shorter.
  for (int pages = 0; pages < 1000; ++pages) {
    Params query = {{"limit", "100"}};
    if (!after.empty()) query.emplace_back("after", after);
    const json reply = client.get(path("api", "v1", sr, "moderators_invited"), query);
    if (!reply.is_object())
      throw ApiError(ErrorKind::BadJSON, "Reddit's list of invited moderators is unreadable.");
    // A reply without the key counts as an empty list, which ends the walk below.
    const json& people = reply.contains("moderators") ? reply["moderators"] : json::array();
    if (!people.is_array()) break;
    for (const json& person : people)
      if (person.is_object() && person.value("name", json()).is_string() &&
          lower(person["name"].get<std::string>()) == wanted)
        return true;
    // Read as json with a null default, because value() with a string default would throw when
    // "after" is present but null.
    const json next = reply.value("after", json());
    // Four signs of the end: no people, no string, an empty string, or the same marker that was
    // just asked for. The last keeps a repeating page from being fetched up to the limit.
    if (people.empty() || !next.is_string() || next.get<std::string>().empty() || next == after)
      break;
    after = next.get<std::string>();
  }
  return false;
}

FlairTemplate create_flair_template(Client& client, std::string_view sr, FlairKind kind,
                                    std::string_view text, bool mod_only, bool text_editable) {
  // The css_class is sent empty, as a new template gets none from the caller.
  const Params form{{"flair_type", std::string(flair_type(kind))},
                    {"text", std::string(text)},
                    {"mod_only", flag(mod_only)},
                    {"text_editable", flag(text_editable)},
                    {"css_class", ""}};
  return FlairTemplate(Thing(
      object_reply(client.post(path("r", sr, "api", "flairtemplate_v2"), form), "new template")));
}

// Carries the current template's other settings along, so that they are part of the update. With
// change.text "New", a current mod_only of true and no max_emojis, the form has text=New and
// mod_only=true and no max_emojis field.
Params flair_update_form(FlairKind kind, const FlairTemplate& current, const FlairChange& change) {
  Params form{{"flair_template_id", current.id()}, {"flair_type", std::string(flair_type(kind))}};
  auto put = [&](const char* key, const std::optional<std::string>& value) {
    // The caller's value wins, then the current one; if neither exists the key is left out. An
    // engaged empty string is a real value and clears the text.
    const std::optional<std::string> v = value ? value : form_value(current.field(key));
    if (v) form.emplace_back(key, *v);
  };
  auto put_flag = [&](const char* key, const std::optional<bool>& value) {
    // nullopt must stay nullopt here so that put falls back to the current flag; an explicit false
    // becomes "false" and overrides it.
    put(key, value ? std::optional<std::string>(flag(*value)) : std::nullopt);
  };
  put("text", change.text);
  put("css_class", std::nullopt);
  put("text_color", std::nullopt);
  put("background_color", std::nullopt);
  put_flag("mod_only", change.mod_only);
  put_flag("text_editable", change.text_editable);
  put("allowable_content", std::nullopt);
  put("max_emojis", std::nullopt);
  return form;
}

// `kind` must match the template's own, as it picks both the list searched and the flair_type
// sent. The result is built from Reddit's reply to the change, not from the form.
FlairTemplate update_flair_template(Client& client, std::string_view sr, FlairKind kind,
                                    std::string_view id, const FlairChange& change) {
  const json templates =
      client.get(path("r", sr, "api", kind == FlairKind::Link ? "link_flair_v2" : "user_flair_v2"));
  if (!templates.is_array())
    throw ApiError(ErrorKind::BadJSON, "Reddit's flair templates are not a list.");
  for (const json& t : templates) {
    // Comparing as json makes a missing or non-string id simply unequal, where reading it as a
    // string could throw.
    if (!t.is_object() || t.value("id", json()) != json(std::string(id))) continue;
    const Params form = flair_update_form(kind, FlairTemplate(Thing(t)), change);
    return FlairTemplate(Thing(object_reply(
        client.post(path("r", sr, "api", "flairtemplate_v2"), form), "changed template")));
  }
  // Reached before anything was posted, so an unknown id changes nothing.
  throw ApiError(ErrorKind::ClientException,
                 "The subreddit has no flair template with the id " + std::string(id) + ".");
}

void delete_flair_template(Client& client, std::string_view sr, std::string_view id) {
  client.post(path("r", sr, "api", "deleteflairtemplate"),
              {{"flair_template_id", std::string(id)}});
}

Collection create_collection(Client& client, std::string_view sr_fullname, std::string_view title,
                             std::string_view description) {
  // `sr_fullname` is the subreddit's full name, unlike the plain `sr` that the path-based calls
  // here take.
  const json reply = client.post("api/v1/collections/create_collection",
                                 {{"sr_fullname", std::string(sr_fullname)},
                                  {"title", std::string(title)},
                                  {"description", std::string(description)}});
  return Collection(Thing(object_reply(reply, "new collection")));
}

void update_collection_description(Client& client, std::string_view collection_id,
                                   std::string_view description) {
  client.post(
      "api/v1/collections/update_collection_description",
      {{"collection_id", std::string(collection_id)}, {"description", std::string(description)}});
}

void update_collection_title(Client& client, std::string_view collection_id,
                             std::string_view title) {
  client.post("api/v1/collections/update_collection_title",
              {{"collection_id", std::string(collection_id)}, {"title", std::string(title)}});
}

// Unwraps json.data.rules, which may be the rule itself, a list, or either of these as JSON text.
// The string [{"short_name":"Be kind"}] is parsed to a list, its first entry taken, and that
// object becomes the Rule.
Rule rule_of_reply(const json& reply) {
  const json* rules = nullptr;
  // Each level is tested before it is indexed, since operator[] on a const json must not be given
  // a missing key.
  if (reply.is_object() && reply.contains("json") && reply["json"].is_object()) {
    const json& body = reply["json"];
    if (body.contains("data") && body["data"].is_object() && body["data"].contains("rules"))
      rules = &body["data"]["rules"];
  }
  if (!rules) throw ApiError(ErrorKind::BadJSON, "Reddit did not answer with the rule.");
  json rule = *rules;
  if (rule.is_string()) {
    // The false turns parse exceptions off; bad text gives a discarded value, which is then
    // reported as an ApiError like the other failures.
    rule = json::parse(rule.get<std::string>(), nullptr, false);
    if (rule.is_discarded()) throw ApiError(ErrorKind::BadJSON, "Reddit's rule is unreadable.");
  }
  // An empty list is left as it is and fails the object test that follows.
  if (rule.is_array() && !rule.empty()) rule = rule.front();
  if (!rule.is_object()) throw ApiError(ErrorKind::BadJSON, "Reddit's rule is unreadable.");
  return Rule(Thing(std::move(rule)));
}

Rule add_rule(Client& client, std::string_view sr, std::string_view short_name,
              std::string_view description, std::string_view kind) {
  return rule_of_reply(
      client.post("api/add_subreddit_rule", {{"r", std::string(sr)},
                                             {"short_name", std::string(short_name)},
                                             {"description", std::string(description)},
                                             {"kind", std::string(kind)}}));
}

Rule update_rule(Client& client, std::string_view sr, std::string_view old_short_name,
                 std::string_view short_name, std::string_view description, std::string_view kind,
                 const std::optional<std::string>& violation_reason) {
  // The rule is found by its old short name, so that must be the name Reddit holds now; to keep
  // the name, pass it in both places.
  Params form{{"r", std::string(sr)},
              {"old_short_name", std::string(old_short_name)},
              {"short_name", std::string(short_name)},
              {"description", std::string(description)},
              {"kind", std::string(kind)}};
  // Without a value the field is not sent at all, whereas an empty string is sent as such.
  if (violation_reason) form.emplace_back("violation_reason", *violation_reason);
  return rule_of_reply(client.post("api/update_subreddit_rule", form));
}

void remove_rule(Client& client, std::string_view sr, std::string_view short_name) {
  // Rules are addressed by short name here too, so after a rename the new name is needed.
  client.post("api/remove_subreddit_rule",
              {{"r", std::string(sr)}, {"short_name", std::string(short_name)}});
}

}  // namespace reddit
