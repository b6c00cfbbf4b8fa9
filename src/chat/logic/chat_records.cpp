/*
 * Turns parsed JSON into the chat's plain records through three small helpers that yield an empty
 * value for a missing or mistyped field. The list readers call the single-record ones, and a
 * channel reads its last message as history messages are read. Only read_event rejects input, and
 * connect_once catches that for each line.
 */
#include "chat/logic/chat_records.h"

#include <stdexcept>

namespace chat {
namespace {

std::string text_at(const nlohmann::json& j, const char* key) {
  if (!j.is_object()) return {};
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A person's name under `key`, which may be an object with `field` or absent or null.
std::optional<std::string> person(const nlohmann::json& j, const char* key, const char* field) {
  // No person and an empty nickname stay distinct: nullopt for the first, an empty text for the
  // second.
  if (!j.is_object()) return std::nullopt;
  auto it = j.find(key);
  if (it == j.end() || !it->is_object()) return std::nullopt;
  auto f = it->find(field);
  if (f == it->end() || !f->is_string()) return std::nullopt;
  return f->get<std::string>();
}

// An id written as a text or as a whole number.
std::string id_at(const nlohmann::json& j, const char* key) {
  if (!j.is_object()) return {};
  auto it = j.find(key);
  if (it == j.end()) return {};
  if (it->is_string()) return it->get<std::string>();
  // 42 and "42" both become "42", so ids compare equal however they were written. A fractional
  // number gives an empty id.
  if (it->is_number_integer()) return std::to_string(it->get<long long>());
  return {};
}

}  // namespace

Message read_message(const nlohmann::json& j) {
  return {person(j, "user", "nickname"), text_at(j, "message"), id_at(j, "message_id")};
}

Channel read_channel(const nlohmann::json& j) {
  Channel c;
  c.channel_url = text_at(j, "channel_url");
  c.name = text_at(j, "name");
  c.member_state = text_at(j, "member_state");
  c.inviter = person(j, "inviter", "nickname");
  if (j.is_object()) {
    if (auto it = j.find("members"); it != j.end() && it->is_array()) {
      // Entries without a text nickname are left out, so `members` can be shorter than the
      // service's list.
      for (const auto& m : *it)
        if (m.is_object() && m.contains("nickname") && m["nickname"].is_string())
          c.members.push_back(m["nickname"].get<std::string>());
    }
    if (auto it = j.find("last_message"); it != j.end() && it->is_object())
      c.last_message = read_message(*it);
  }
  return c;
}

std::vector<Channel> read_channels(const nlohmann::json& j) {
  std::vector<Channel> out;
  if (!j.is_array()) return out;
  // Elements that are not objects are skipped, and a value that is no array gives an empty list.
  for (const auto& c : j)
    if (c.is_object()) out.push_back(read_channel(c));
  return out;
}

std::vector<Message> read_messages(const nlohmann::json& j) {
  std::vector<Message> out;
  if (!j.is_array()) return out;
  for (const auto& m : j)
    if (m.is_object()) out.push_back(read_message(m));
  return out;
}

Event read_event(const nlohmann::json& j) {
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
    throw std::invalid_argument("an event line without a type");
  Event e;
  e.type = j["type"].get<std::string>();
  e.channel_url = text_at(j, "channel_url");
  if (e.type == "message") {
    // The sender's key is "name" in a message event but "nickname" in a history record.
    e.user = person(j, "user", "name");
    e.text = text_at(j, "message");
    e.message_id = id_at(j, "message_id");
    // A missing or mistyped "v1" ends as an empty key, which marks the message as plain text.
    if (auto data = j.find("data"); data != j.end() && data->is_object())
      e.emoji_key = text_at(data->value("v1", nlohmann::json::object()), "snoomoji");
  } else if (e.type == "user_typing") {
    // Here the nickname lies directly under "data", not under "user".
    e.user = person(j, "data", "nickname");
  } else {
    e.user = person(j, "user", "nickname");
  }
  return e;
}

}  // namespace chat
