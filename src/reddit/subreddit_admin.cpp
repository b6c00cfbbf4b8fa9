// A moderator's changes to a subreddit's settings, collections, flair templates, rules and
// removal reasons.
#include "reddit/api.h"

namespace reddit {

using nlohmann::json;

// The request body for one setting: name "title" with value "Cats" for "t5_x" gives {"title":
// "Cats", "sr": "t5_x"}.
json setting_update_body(std::string_view sr_fullname, std::string_view name, const json& value) {
  // Built as a JSON object, never as text: a typed value cannot add a key of its own.
  json body = json::object();
  body[std::string(name)] = value;
  // Written after the setting, so the target subreddit wins even if the name was "sr" too.
  body["sr"] = std::string(sr_fullname);
  return body;
}

void update_setting(Client& client, std::string_view sr_fullname, std::string_view name,
                    const json& value) {
  // The name becomes a key at the top of the body, so an empty one, or one that is a parameter of
  // the request itself, is refused before anything is sent.
  if (name.empty() || name == "sr" || name == "api_type")
    throw ApiError(ErrorKind::ClientException, "That is no setting of a subreddit.");
  Request r;
  r.method = "PATCH";
  r.path = path("api", "v1", "subreddit", "update_settings");
  r.json = setting_update_body(sr_fullname, name, value);
  client.send_doc(r);
}

void delete_collection(Client& client, std::string_view collection_id) {
  client.post(path("api", "v1", "collections", "delete_collection"),
              {{"collection_id", std::string(collection_id)}});
}

void order_flair_templates(Client& client, std::string_view sr, std::string_view flair_type,
                           const std::vector<std::string>& ids) {
  Request r;
  r.method = "PATCH";
  r.path = path("r", sr, "api", "flair_template_order");
  // The body is the bare array of ids in their new order, so the flair type has to travel in the
  // query.
  r.query = {{"flair_type", std::string(flair_type)}, {"subreddit", std::string(sr)}};
  r.json = json(ids);  // an array: it has no room for api_type
  client.send_doc(r);
}

// Joins the names with commas, then percent-encodes each byte outside the kept set: "No spam" and
// "Be kind" give "No%20spam,Be%20kind". No names give an empty string.
std::string rule_order_value(const std::vector<std::string>& names) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string joined;
  for (std::size_t i = 0; i < names.size(); ++i) joined += (i ? "," : "") + names[i];
  std::string out;
  // The byte must be unsigned: a UTF-8 byte above 127 could be negative as a plain char, and the
  // shift below would then index outside kHex.
  for (unsigned char c : joined) {
    const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '.' || c == '-' || c == '~' || c == ',';
    if (kept) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High half first, then the low one: a blank is 0x20 and becomes "%20".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

void reorder_rules(Client& client, std::string_view sr, const std::vector<std::string>& names) {
  client.post(path("api", "reorder_subreddit_rules"),
              {{"r", std::string(sr)}, {"new_rule_order", rule_order_value(names)}});
}

Thing create_removal_reason(Client& client, std::string_view sr, std::string_view title,
                            std::string_view message) {
  const json reply =
      client.post(path("api", "v1", sr, "removal_reasons"),
                  {{"title", std::string(title)}, {"message", std::string(message)}});
  // Later updates and deletions address the reason by its id, so a reply without a non-empty
  // string id counts as a failure, although the request itself went through.
  if (!reply.is_object() || !reply.contains("id") || !reply["id"].is_string() ||
      reply["id"].get<std::string>().empty())
    throw ApiError(ErrorKind::BadJSON, "Reddit did not say which removal reason it made.");
  // Put together from the reply's id and the texts just sent. It has no kind/data wrapper, so
  // kind() is empty and fullname() answers the bare id.
  return Thing(
      json{{"id", reply["id"]}, {"title", std::string(title)}, {"message", std::string(message)}});
}

void update_removal_reason(Client& client, std::string_view sr, std::string_view id,
                           std::string_view title, std::string_view message) {
  // Title and message are both sent each time, so a caller changing one passes the other along as
  // well.
  client.put(path("api", "v1", sr, "removal_reasons", id),
             {{"title", std::string(title)}, {"message", std::string(message)}});
}

void delete_removal_reason(Client& client, std::string_view sr, std::string_view id) {
  client.del(path("api", "v1", sr, "removal_reasons", id));
}

}  // namespace reddit
