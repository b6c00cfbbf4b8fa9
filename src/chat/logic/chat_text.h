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

// A history read again (newest first) laid into a conversation list whose rows (newest first)
// hold the messages `row_ids` (empty for a row without an id, such as a join): for each message
// of the history not shown yet, the row it is inserted at (counting the insertions before it)
// and its index in the history, in the order of insertion. Each goes just below the newer
// message before it in the history, or on top when none is. Only messages with an id are looked
// for among the rows. One without an id (from a service that sends none) goes in, unless it is
// older than a message that was shown already when the reading began (`shown_before`, ids):
// the user had it then, from the first history or as it came.
struct Insertion {
  long row;
  std::size_t message;
};
std::vector<Insertion> history_insertions(const std::vector<std::string>& row_ids,
                                          const std::vector<Message>& history,
                                          const std::vector<std::string>& shown_before);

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
