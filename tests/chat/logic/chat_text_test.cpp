// The chat's words: channel names, rows, the invitation question, names typed into a field, and
// the emoji table.
#include "chat/logic/chat_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace {

using testing::ElementsAre;

// Leaves the rest of the channel at its defaults, so format_channel_name() finds no name and has
// to build one from the members. A test that wants a name sets it afterwards.
chat::Channel unnamed(std::vector<std::string> members) {
  chat::Channel c;
  c.members = std::move(members);
  return c;
}

TEST(ChannelName, ANameOrThePeopleInItBesidesTheUser) {
  const struct {
    std::vector<std::string> members;
    const char* name;
  } cases[] = {
      {{"me", "ann"}, "Conversation with ann"},
      {{"ann", "me", "bob"}, "Conversation with ann and bob"},
      {{"me", "ann", "bob", "cy"}, "Conversation with ann, bob and 1 other"},
      {{"me", "ann", "bob", "cy", "dee"}, "Conversation with ann, bob and 2 others."},
      {{"me"}, "Conversation with deleted user."},
      {{}, "Conversation with deleted user."},
      {{"Me", "me"}, "Conversation with Me"},  // letter case makes another person
  };
  // The user is "me" in every row and is left out wherever it stands in the list, while the others
  // keep their order. At most two are named and the rest counted: five members less the user are
  // four, so ann and bob are named and "2 others." remain. The full stop belongs to that plural
  // form; "1 other" has none.
  for (const auto& c : cases)
    EXPECT_EQ(chat::format_channel_name(unnamed(c.members), "me"), c.name);
  // A name that is set wins over the members and comes back unchanged, without "Conversation
  // with".
  chat::Channel named = unnamed({"me", "ann"});
  named.name = "Olvo testers";
  EXPECT_EQ(chat::format_channel_name(named, "me"), "Olvo testers");
}

TEST(SplitNames, CommasSeparateAndOnlySpacesAreStripped) {
  // The commas cut this into " ann ", " bob", "" and " cy ". Each piece loses its outer spaces and
  // the empty one is dropped, which leaves three names.
  EXPECT_THAT(chat::split_names(" ann , bob,, cy "), ElementsAre("ann", "bob", "cy"));
  EXPECT_THAT(chat::split_names("ann, bob"), ElementsAre("ann", "bob"));
  // A tab stays part of the name, so stripping all white space instead of spaces alone would fail
  // here.
  EXPECT_THAT(chat::split_names("\tann"), ElementsAre("\tann"));
  EXPECT_TRUE(chat::split_names("").empty());
  EXPECT_TRUE(chat::split_names(" , ,").empty());
}

TEST(ChatRows, SendersAndEmoji) {
  EXPECT_EQ(chat::history_row({"ann", "hi", ""}), "ann: hi");
  EXPECT_EQ(chat::history_row({std::nullopt, "made", ""}), "System: made");

  // One event serves all the steps, so each step also empties what the last one filled: the text
  // before the emoji key is set, and the key before the text returns. The event then holds just
  // one kind of content at a time.
  chat::Event e;
  e.user = "ann";
  e.text = "hi";
  EXPECT_EQ(chat::incoming_message(e).row(), "ann: hi");
  EXPECT_EQ(chat::incoming_message(e).spoken(), "ann says: hi");
  EXPECT_EQ(chat::incoming_message(e).elsewhere(), "New message from ann.");
  e.text = "";
  e.emoji_key = "snoo_joy";
  EXPECT_EQ(chat::incoming_message(e).row(), "ann: Emoji: snoo_joy");
  EXPECT_EQ(chat::incoming_message(e).spoken(), "ann says: Emoji: snoo_joy");
  // Without a user the sender reads "System", the same word history_row() gives for a message with
  // no sender.
  e.user.reset();
  e.text = "welcome";
  e.emoji_key.clear();
  EXPECT_EQ(chat::incoming_message(e).row(), "System: welcome");
}

TEST(InvitationQuestion, WithAndWithoutALastMessage) {
  chat::Channel c = unnamed({"me", "bob"});
  c.inviter = "bob";
  c.last_message = chat::Message{"dee", "come along", ""};
  // The conversation's name comes from the second argument and is not worked out from the channel.
  // That is why "x" and "Tips" can be passed below for the same members.
  EXPECT_EQ(chat::invitation_question(c, "Conversation with bob"),
            "You have been invited to Conversation with bob by bob. The last message in this "
            "channel was from dee and reads: come along. Would you like to accept the invitation?");
  c.last_message = chat::Message{std::nullopt, "made", ""};
  EXPECT_THAT(chat::invitation_question(c, "x"),
              testing::HasSubstr("was from System and reads: made."));
  // With no last message the whole middle sentence changes, rather than quoting an empty sender
  // and text.
  c.last_message.reset();
  EXPECT_EQ(chat::invitation_question(c, "Tips"),
            "You have been invited to Tips by bob. There are no messages in this channel yet. "
            "Would you like to accept the invitation?");
}

TEST(EmojiTable, FortyRowsInTheirOrderWithTheirKeys) {
  ASSERT_EQ(chat::kEmoji.size(), 40u);
  EXPECT_EQ(chat::kEmoji[0].name, "cake");
  EXPECT_EQ(chat::kEmoji[15].name, "Snoo");
  EXPECT_EQ(chat::kEmoji[39].name, "upvote pride");
  std::set<std::string_view> identifiers;
  // The identifiers must rise strictly, so a new row belongs at its sorted place and not at the
  // end. The index is printed on failure to show which row is out of order; the set then confirms
  // that no identifier occurs twice.
  for (std::size_t i = 0; i < chat::kEmoji.size(); ++i) {
    identifiers.insert(chat::kEmoji[i].identifier);
    if (i > 0) {
      EXPECT_LT(chat::kEmoji[i - 1].identifier, chat::kEmoji[i].identifier) << i;
    }
  }
  EXPECT_EQ(identifiers.size(), 40u);
  const std::pair<const char*, const char*> keys[] = {{"CAKE", "cake"},
                                                      {"SNOO", "snoo"},
                                                      {"SNOO_ANGRY", "snoo_angry"},
                                                      {"UPVOTE_PRIDE", "upvote_pride"},
                                                      {"PARTYPARROT", "partyparrot"}};
  // These keys are the identifiers in lower case, but an identifier outside the table must give
  // nothing. Lower-casing alone would turn "NOT_ONE" into "not_one" and fail the last check.
  for (const auto& [id, key] : keys) EXPECT_EQ(chat::emoji_key(id), key);
  EXPECT_EQ(chat::emoji_key("NOT_ONE"), std::nullopt);
}

// A history read again after a reconnection: what is missing goes in at its own place, what is
// shown stays once, and a message without an id goes in unless the user had it already.
TEST(HistoryReadAgain, OnlyMissingMessagesGoInBelowTheirNewerNeighbour) {
  // Builds messages newest first, the order in which the cases list their ids. An empty string
  // makes a message without an id.
  auto history = [](std::vector<std::string> ids) {
    std::vector<chat::Message> out;
    for (auto& id : ids) out.push_back({"ann", "text " + id, id});
    return out;
  };
  using Ids = std::vector<std::string>;
  using Got = std::vector<std::pair<long, std::size_t>>;
  // Each wanted pair is the row to insert at and the message's index in the history. Rows count
  // the insertions already made, so the pairs must be applied in order: with rows 2, 1 and history
  // 4, 3, 2, 1, message 4 goes in at row 0 and then 3 at row 1, giving 4, 3, 2, 1. An empty id
  // among the rows is a row that no message can be matched to by id.
  const struct {
    const char* why;
    Ids rows;
    Ids history;
    Ids before;  // the ids shown when the reading began
    Got want;
  } cases[] = {
      {"all shown", {"3", "2", "1"}, {"3", "2", "1"}, {"3", "2", "1"}, {}},
      {"two newer on top, oldest first below the newest",
       {"2", "1"},
       {"4", "3", "2", "1"},
       {"2", "1"},
       {{0, 0}, {1, 1}}},
      {"one missed between two shown", {"3", "1"}, {"3", "2", "1"}, {"3", "1"}, {{1, 1}}},
      {"a join row between keeps its place", {"3", "", "1"}, {"4", "3", "1"}, {"3", "1"}, {{0, 0}}},
      {"an empty conversation", {}, {"2", "1"}, {}, {{0, 0}, {1, 1}}},
      {"rows newer than the history stay on top", {"9", "2"}, {"2", "1"}, {"9", "2"}, {{2, 1}}},
      {"no id and newer than all shown: on top", {"2"}, {"", "2"}, {"2"}, {{0, 0}}},
      {"no id between a new one and one shown", {"1"}, {"3", "", "1"}, {"1"}, {{0, 0}, {1, 1}}},
      {"no id, older than one shown before: the user had it",
       {"3", "", "2"},
       {"3", "", "2", ""},
       {"3", "2"},
       {}},
      {"no id below one that came as the reading ran: still new",
       {"5", "1"},
       {"5", "", "1"},
       {"1"},
       {{1, 1}}},
      {"nothing shown before: every one without an id goes in", {}, {"", ""}, {}, {{0, 0}, {1, 1}}},
  };
  // Whether a message without an id is new depends on the ids shown before the reading, not on the
  // rows now. In history 5, "", 1 the row 5 came during the reading, so the message below it goes
  // in at row 1. Had 5 been in `before`, the message would count as one the user had.
  for (const auto& c : cases) {
    Got got;
    for (const auto& i : chat::history_insertions(c.rows, history(c.history), c.before))
      got.emplace_back(i.row, i.message);
    EXPECT_EQ(got, c.want) << c.why;
  }
}

}  // namespace
