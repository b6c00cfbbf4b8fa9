// The chat's words: a channel's name, the rows of a conversation, the invitation question, the
// names typed into a field, and the emoji table.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chat/logic/chat_records.h"

namespace chat {

// A channel's name, or for one without a name the people in it other than `me` (compared
// exactly, letter case included).
std::string format_channel_name(const Channel& c, const std::string& me);

// Names separated by commas: each stripped of blanks (spaces only) at both ends, empty ones
// dropped, order kept.
std::vector<std::string> split_names(std::string_view text);

// A history message's row: "ann: hi", "System: hi" for the service's own.
std::string history_row(const Message& m);

// A message event as the conversation shows it: the sender ("System" for none) and its text,
// "Emoji: <key>" for an emoji.
struct IncomingMessage {
  std::string sender;
  std::string text;
  std::string row() const { return sender + ": " + text; }
  std::string spoken() const { return sender + " says: " + text; }
  std::string elsewhere() const { return "New message from " + sender + "."; }
};
IncomingMessage incoming_message(const Event& e);

// The question an invitation asks before its conversation opens; `name` is the channel's name.
std::string invitation_question(const Channel& c, const std::string& name);

// One row of the emoji picker.
struct Emoji {
  std::string_view name;        // the row's text
  std::string_view identifier;  // what the picker returns
  std::string_view key;         // what the service receives
};
extern const std::array<Emoji, 40> kEmoji;
// The key of an identifier, or none for one that is not in the table.
std::optional<std::string> emoji_key(std::string_view identifier);

}  // namespace chat
