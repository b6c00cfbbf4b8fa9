/*
 * Turns chat records into the words the chat shows and speaks, and works out where the messages of
 * a history read again go in a list that already has rows. The functions take records or strings
 * and return new values, changing none of their arguments, so they can be called in any order.
 * What they share is the constant emoji table, which emoji_key searches by identifier. A message
 * without a sender is given the sender "System" wherever a row or sentence is built.
 */
#include "chat/logic/chat_text.h"

#include <algorithm>

namespace chat {

std::string format_channel_name(const Channel& c, const std::string& me) {
  if (!c.name.empty()) return c.name;
  // `me` need not be among the members: then nobody is left out and every member counts as
  // another.
  std::vector<std::string> others;
  for (const auto& m : c.members)
    if (m != me) others.push_back(m);
  const std::string start = "Conversation with ";
  // With members ann, bob, cat, dan and `me` = "dan", three others remain: "Conversation with ann,
  // bob and 1 other". Three has its own case for the singular "other"; five others reach the
  // default and read "ann, bob and 3 others".
  switch (others.size()) {
    case 0:
      return start + "deleted user.";
    case 1:
      return start + others[0];
    case 2:
      return start + others[0] + " and " + others[1];
    case 3:
      return start + others[0] + ", " + others[1] + " and 1 other";
    default:
      return start + others[0] + ", " + others[1] + " and " + std::to_string(others.size() - 2) +
             " others.";
  }
}

std::vector<std::string> split_names(std::string_view text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // `start` may equal the size, after a trailing comma or for empty text: that turn yields an
  // empty piece, which is dropped. The next `start` is past the size and ends the loop.
  while (start <= text.size()) {
    // find gives npos when no comma is left; the minimum turns that into the end of the text. For
    // "ann, bob" the commas are taken as 3 and then 8, giving "ann" and "bob".
    const std::size_t comma = std::min(text.find(',', start), text.size());
    std::string_view piece = text.substr(start, comma - start);
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
    if (!piece.empty()) out.emplace_back(piece);
    start = comma + 1;
  }
  return out;
}

std::string history_row(const Message& m) { return m.sender.value_or("System") + ": " + m.text; }

IncomingMessage incoming_message(const Event& e) {
  IncomingMessage m{e.user.value_or("System"), e.text};
  // An event's own text wins: the emoji key is used only when the text is empty. With neither, the
  // row is the sender with nothing after the colon.
  if (m.text.empty() && !e.emoji_key.empty()) m.text = "Emoji: " + e.emoji_key;
  return m;
}

std::string invitation_question(const Channel& c, const std::string& name) {
  std::string q =
      "You have been invited to " + name + " by " + c.inviter.value_or("someone") + ". ";
  // The name and inviter are already in the question; this part differs only by whether the
  // channel has a last message. Each part ends in a blank, so the closing question can simply be
  // appended.
  if (c.last_message) {
    q += "The last message in this channel was from " + c.last_message->sender.value_or("System") +
         " and reads: " + c.last_message->text + ". ";
  } else {
    q += "There are no messages in this channel yet. ";
  }
  return q + "Would you like to accept the invitation?";
}

// The order matters: the picker lists these rows as they stand and uses a row's number as the
// index here. A new emoji also needs the array's size raised, here and in the header.
const std::array<Emoji, 40> kEmoji = {{
    {"cake", "CAKE", "cake"},
    {"cat blep", "CAT_BLEP", "cat_blep"},
    {"doge", "DOGE", "doge"},
    {"downvote", "DOWNVOTE", "downvote"},
    {"give upvote pride", "GIVE_UPVOTE_PRIDE", "give_upvote_pride"},
    {"hamster", "HAMSTER", "hamster"},
    {"heart eyes pride", "HEART_EYES_PRIDE", "heart_eyes_pride"},
    {"illuminati", "ILLUMINATI", "illuminati"},
    {"kappa", "KAPPA", "kappa"},
    {"karma", "KARMA", "karma"},
    {"orly", "ORLY", "orly"},
    {"party parrot", "PARTYPARROT", "partyparrot"},
    {"pupper", "PUPPER", "pupper"},
    {"reddit gold", "REDDITGOLD", "redditgold"},
    {"sloth", "SLOTH", "sloth"},
    {"Snoo", "SNOO", "snoo"},
    {"angry", "SNOO_ANGRY", "snoo_angry"},
    {"cry", "SNOO_CRY", "snoo_cry"},
    {"deal with it", "SNOO_DEALWITHIT", "snoo_dealwithit"},
    {"disapproval", "SNOO_DISAPPROVAL", "snoo_disapproval"},
    {"facepalm", "SNOO_FACEPALM", "snoo_facepalm"},
    {"feels bad man", "SNOO_FEELSBADMAN", "snoo_feelsbadman"},
    {"feels good man", "SNOO_FEELSGOODMAN", "snoo_feelsgoodman"},
    {"heart eyes", "SNOO_HEARTEYES", "snoo_hearteyes"},
    {"hug", "SNOO_HUG", "snoo_hug"},
    {"joy", "SNOO_JOY", "snoo_joy"},
    {"put back", "SNOO_PUTBACK", "snoo_putback"},
    {"sad", "SNOO_SAD", "snoo_sad"},
    {"scream", "SNOO_SCREAM", "snoo_scream"},
    {"shrug", "SNOO_SHRUG", "snoo_shrug"},
    {"simple smile", "SNOO_SIMPLE_SMILE", "snoo_simple_smile"},
    {"smile", "SNOO_SMILE", "snoo_smile"},
    {"surprised", "SNOO_SURPRISED", "snoo_surprised"},
    {"table flip", "SNOO_TABLEFLIP", "snoo_tableflip"},
    {"thoughtful", "SNOO_THOUGHTFUL", "snoo_thoughtful"},
    {"tongue", "SNOO_TONGUE", "snoo_tongue"},
    {"troll face", "SNOO_TROLLFACE", "snoo_trollface"},
    {"wink", "SNOO_WINK", "snoo_wink"},
    {"upvote", "UPVOTE", "upvote"},
    {"upvote pride", "UPVOTE_PRIDE", "upvote_pride"},
}};

// Compared exactly, letter case included: "CAKE" gives "cake", while "cake" gives none.
std::optional<std::string> emoji_key(std::string_view identifier) {
  for (const auto& e : kEmoji)
    if (e.identifier == identifier) return std::string(e.key);
  return std::nullopt;
}

// Example: rows c, a and history d, c, b, a. d goes in at row 0, c is then found at row 1, b goes
// in at row 2 and a is found at row 3, so the result is {0, 0}, {2, 2}. The insertions must be
// carried out in this order, since each row number counts those before it.
std::vector<Insertion> history_insertions(const std::vector<std::string>& row_ids,
                                          const std::vector<Message>& history,
                                          const std::vector<std::string>& shown_before) {
  std::vector<std::string> rows = row_ids;  // as the list will stand after each insertion
  std::vector<Insertion> out;
  long below = -1;     // the row of the newer message just handled; -1: none yet, insert on top
  bool known = false;  // a message shown before the reading began has been passed
  auto insert = [&](std::size_t i) {
    const long row = below + 1;
    // The copy is kept in step with the list, so later searches give rows as they will be by then.
    // It also means an id that comes twice in the history is inserted once.
    rows.insert(rows.begin() + row, history[i].id);
    out.push_back({row, i});
    below = row;
  };
  for (std::size_t i = 0; i < history.size(); ++i) {
    const std::string& id = history[i].id;
    if (id.empty()) {
      // Once `known` is set it stays set, so every older message without an id is left out.
      // `below` does not move for a skipped one.
      if (!known) insert(i);
      continue;
    }
    if (std::find(shown_before.begin(), shown_before.end(), id) != shown_before.end()) known = true;
    const auto shown = std::find(rows.begin(), rows.end(), id);
    if (shown != rows.end()) {
      below = static_cast<long>(shown - rows.begin());
      continue;
    }
    insert(i);
  }
  return out;
}

}  // namespace chat
