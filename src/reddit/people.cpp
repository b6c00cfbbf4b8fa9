/*
 * Wraps Reddit's calls about people, and the settings of a subreddit, in plain functions that hold
 * no state and take the Client as an argument. The lookups mostly turn a reply into names or
 * Redditor records and treat a missing or misshapen part as an empty result, while reading the
 * settings throws. Changing settings is a chain: subreddit_settings reads them all,
 * site_admin_form merges the changes into them, and update_subreddit posts the whole form.
 */
#include "reddit/people.h"

#include <utility>

namespace reddit {
namespace {

using json = nlohmann::json;

Thing whole(const DocPtr& doc) { return Thing(doc, &doc->root); }

std::string string_field(const json& node, const char* key) {
  // find() gives end() on a json value that is no object, so `node` may be of any type.
  auto it = node.find(key);
  return it != node.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The "name" of each entry of a UserList ({"kind": "UserList", "data": {"children": [...]}});
// some replies wrap it in an array of lists, whose first is meant.
std::vector<Redditor> user_list(const DocPtr& doc) {
  const json* list = &doc->root;
  // An empty array is left as it is, since front() on it would be undefined.
  if (list->is_array() && !list->empty()) list = &list->front();
  std::vector<Redditor> out;
  Thing listing(doc, list);
  for (const Thing& entry : listing.elements("children")) out.emplace_back(entry);
  return out;
}

}  // namespace

Redditor redditor_about(Client& client, std::string_view name) {
  return Redditor(whole(client.get_doc(path("user", name, "about"))));
}

std::vector<std::string> moderated_subreddits(Client& client, std::string_view name) {
  const json reply = client.get(path("user", name, "moderated_subreddits"));
  std::vector<std::string> out;
  // `data` points into `reply`, which therefore has to stay a named local for the whole loop.
  const json* data = reply.is_object() && reply.contains("data") ? &reply["data"] : nullptr;
  if (!data || !data->is_array()) return out;
  for (const json& sr : *data) {
    if (!sr.is_object()) continue;
    // The name is taken from "sr" and only if that is empty or no text from "display_name"; an
    // entry with neither still adds an empty string.
    std::string shown = string_field(sr, "sr");
    if (shown.empty()) shown = string_field(sr, "display_name");
    out.push_back(shown);
  }
  return out;
}

std::vector<std::string> trophies(Client& client, std::string_view name) {
  const json reply = client.get(path("api", "v1", "user", name, "trophies"));
  std::vector<std::string> out;
  if (!reply.is_object()) return out;
  // The default covers only an absent key. A "data" that is present but null comes back as null,
  // hence the separate type test after each value() call.
  const json data = reply.value("data", json::object());
  if (!data.is_object()) return out;
  const json list = data.value("trophies", json::array());
  if (!list.is_array()) return out;
  for (const json& trophy : list) {
    if (!trophy.is_object()) continue;
    // Accepts both forms of an entry: the fields wrapped in "data", or the trophy itself when it
    // has no "data".
    const json fields = trophy.value("data", trophy);
    if (fields.is_object()) out.push_back(string_field(fields, "name"));
  }
  return out;
}

std::vector<Redditor> friends(Client& client) {
  return user_list(client.get_doc("api/v1/me/friends"));
}

void add_friend(Client& client, std::string_view name) {
  // The name is sent twice, in the path and as the JSON body {"name": ...}.
  Request r;
  r.method = "PUT";
  r.path = path("api", "v1", "me", "friends", name);
  r.json = json{{"name", std::string(name)}};
  client.send_doc(r);
}

void remove_friend(Client& client, std::string_view name) {
  client.del(path("api", "v1", "me", "friends", name));
}

std::vector<std::string> trusted(Client& client) {
  std::vector<std::string> out;
  for (const Redditor& r : user_list(client.get_doc("prefs/trusted"))) out.push_back(r.name());
  return out;
}

void trust(Client& client, std::string_view name) {
  client.post("api/add_whitelisted", {{"name", std::string(name)}});
}

void distrust(Client& client, std::string_view name) {
  client.post("api/remove_whitelisted", {{"name", std::string(name)}});
}

void block(Client& client, std::string_view name) {
  client.post("api/block_user", {{"name", std::string(name)}});
}

void unblock(Client& client, std::string_view name, std::string_view me_fullname) {
  client.post(
      path("r", "all", "api", "unfriend"),
      {{"container", std::string(me_fullname)}, {"name", std::string(name)}, {"type", "enemy"}});
}

std::vector<Thing> popular_redditors(Client& client) {
  return fetch_all(client, "users/popular", {}, 100);
}

std::vector<Thing> search_redditors(Client& client, std::string_view query) {
  return fetch_all(client, "users/search", {{"q", std::string(query)}}, 100);
}

json subreddit_settings(Client& client, std::string_view sr) {
  const json reply = client.get(path("r", sr, "about", "edit"));
  // Throwing here keeps update_subreddit from posting a form built without the current settings.
  if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_object())
    throw ApiError(ErrorKind::ClientException,
                   "Reddit gave no settings for r/" + std::string(sr) + ".");
  return reply["data"];
}

// Merges in a fixed order: rename, then apply the changes, then write out. So `changes` must use
// the names site_admin takes: from settings {"subreddit_type": "public"} and changes {"type":
// "private"} the form gets type=private, whereas a change named "subreddit_type" would go out
// under that name beside the old type.
Params site_admin_form(const json& settings, const json& changes) {
  // The settings that about/edit names otherwise than site_admin takes them.
  static const std::pair<const char*, const char*> kRenamed[] = {
      {"default_set", "allow_top"},     {"language", "lang"},
      {"content_options", "link_type"}, {"subreddit_id", "sr"},
      {"subreddit_type", "type"},       {"header_hover_text", "header-title"},
  };
  json merged = settings.is_object() ? settings : json::object();
  for (const auto& [out_name, in_name] : kRenamed) {
    if (!merged.contains(out_name)) continue;
    merged[in_name] = merged[out_name];
    // The old name is removed so that the form does not carry the same setting twice.
    merged.erase(out_name);
  }
  if (changes.is_object())
    for (auto it = changes.begin(); it != changes.end(); ++it) merged[it.key()] = it.value();
  Params form;
  for (auto it = merged.begin(); it != merged.end(); ++it) {
    const json& v = it.value();
    // Null settings are not sent. A null in `changes` replaces the current value first, so it
    // takes that setting out of the form.
    if (v.is_null()) continue;
    if (v.is_string()) {
      // Strings are copied as they are, because dump() would put them in quotes. Numbers, arrays
      // and objects do go through dump(), so 7 becomes "7".
      form.emplace_back(it.key(), v.get<std::string>());
    } else if (v.is_boolean()) {
      form.emplace_back(it.key(), v.get<bool>() ? "true" : "false");
    } else {
      form.emplace_back(it.key(), v.dump());
    }
  }
  return form;
}

void update_subreddit(Client& client, std::string_view sr, const json& changes) {
  // The settings are read while the arguments are built, so a failed read throws before anything
  // is posted.
  client.post("api/site_admin", site_admin_form(subreddit_settings(client, sr), changes));
}

}  // namespace reddit
