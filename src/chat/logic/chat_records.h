// What the chat service sends: channels, messages and events, read from its JSON so that a
// missing or mistyped field is an empty value rather than a failure.
#pragma once

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace chat {

// One message of a channel's history, or a channel's last message.
struct Message {
  std::optional<std::string> sender;  // the sender's nickname; none for the service's own
  std::string text;
  std::string id;  // the service's message_id; empty when the record has none
};

struct Channel {
  std::string channel_url;
  std::string name;                  // empty for a conversation without a name
  std::vector<std::string> members;  // nicknames, in the service's order
  std::string member_state;          // the signed-in user's: "invited" or "joined"
  std::optional<std::string> inviter;
  std::optional<Message> last_message;

  bool invited() const { return member_state == "invited"; }
};

// One line of the event stream.
struct Event {
  std::string type;  // "ready", "message", "invitation", "user_joined", "user_left", ...
  std::string channel_url;
  // The person the event is about: a message's sender (none for the service's own), the member
  // who joined, left or is typing.
  std::optional<std::string> user;
  std::string text;       // a message's text; empty for an emoji
  std::string emoji_key;  // an emoji message's key ("snoo_joy"); empty otherwise
  std::string message_id;  // a message's id, as its history record has it; empty otherwise
  std::chrono::steady_clock::time_point received{};  // when its line was read
};

Message read_message(const nlohmann::json& j);
Channel read_channel(const nlohmann::json& j);
std::vector<Channel> read_channels(const nlohmann::json& j);
std::vector<Message> read_messages(const nlohmann::json& j);
// An event line's object. Throws std::invalid_argument for something that is not one.
Event read_event(const nlohmann::json& j);

}  // namespace chat
