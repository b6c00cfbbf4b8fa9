// The inbox tree without a window: subjects, row texts, conversations and where paging starts.
#include "inbox/logic/messages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using nlohmann::json;
using testing::ElementsAre;
using testing::FieldsAre;

// `more` is merged over the defaults, and a null in it removes a key: {"author", nullptr} gives a
// message without an author, which is how the subreddit case below is made.
RedditItem message(const std::string& id, const std::string& author, json more = json::object()) {
  json d = {{"name", "t4_" + id}, {"id", id},          {"author", author},
            {"subject", "Hi"},    {"replies", ""},     {"first_message_name", nullptr}};
  d.merge_patch(more);
  return RedditItem(json{{"kind", "t4"}, {"data", d}});
}

// The listing that Reddit puts under a message's `replies`, with the oldest reply first; the
// expected row orders below rely on this.
json replies(const std::vector<RedditItem>& items) {
  json children = json::array();
  for (const auto& item : items) children.push_back(item.node());
  return {{"kind", "Listing"}, {"data", {{"children", children}}}};
}

// The post's title is added just when the whole subject equals "comment reply" or "post reply". A
// capital, a "re: " or a trailing blank is enough to leave it as it was.
TEST(InboxRows, SubjectsOfRepliesNameTheirPostAndNothingElseChanges) {
  struct Case {
    std::string subject;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"comment reply", "comment reply to Orca news"},
      {"post reply", "post reply to Orca news"},
      {"Comment reply", "Comment reply"},
      {"re: post reply", "re: post reply"},
      {"post reply ", "post reply "},
      {"username mention", "username mention"},
  };
  for (const auto& c : cases) {
    RedditItem item = message("a", "bob", {{"subject", c.subject}, {"link_title", "Orca news"}});
    inbox::message_format(item);
    EXPECT_EQ(item.str("subject"), c.shown) << c.subject;
    // message_format() changes the item in place. After the first call the subject is "comment
    // reply to Orca news", which no longer matches, so a second call adds nothing.
    inbox::message_format(item);
    EXPECT_EQ(item.str("subject"), c.shown) << "twice is once: " << c.subject;
  }
  RedditItem reply = message("a", "bob", {{"subject", "comment reply"}, {"link_title", "T"}});
  inbox::message_format(reply);
  EXPECT_EQ(inbox::row_text(reply), "comment reply to T, from bob");
  // A subreddit's own message names the subreddit.
  EXPECT_EQ(inbox::row_text(message("b", "", {{"author", nullptr}, {"subreddit", "Blind"}})),
            "Hi, from Blind");
}

// The rows compare as key, text and whether the row is a child. Keys are given out in display
// order, newest first, and go on from what `data` already holds.
TEST(InboxRows, AConversationShowsItsLastReplyWithTheEarlierMessagesUnderIt) {
  MessageData data;
  const RedditItem lone = message("lone", "amy");
  RedditItem first = message("f", "bob",
                             {{"replies", replies({message("a", "ann"), message("b", "ben"),
                                                   message("c", "cat")})}});
  auto rows = inbox::conversation_rows(lone, data);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_THAT(rows[0], FieldsAre(0, "Hi, from amy", false));

  rows = inbox::conversation_rows(first, data);
  // The lone message took key 0, so this conversation starts at 1 with its last reply, c, then
  // goes back through b and a to the first message.
  EXPECT_THAT(rows, ElementsAre(FieldsAre(1, "Hi, from cat", false),
                                FieldsAre(2, "Hi, from ben", true),
                                FieldsAre(3, "Hi, from ann", true),
                                FieldsAre(4, "Hi, from bob", true)));
  EXPECT_EQ(data.rows.at(1)->fullname(), "t4_c");
  EXPECT_EQ(data.rows.at(4)->fullname(), "t4_f");

  // One reply: the reply on top, the first message under it naming its own author.
  MessageData one;
  rows = inbox::conversation_rows(message("g", "gus", {{"replies", replies({message("r", "rae")})}}),
                                  one);
  EXPECT_THAT(rows, ElementsAre(FieldsAre(0, "Hi, from rae", false),
                                FieldsAre(1, "Hi, from gus", true)));
  // "Load More." takes a key like any row but stores null under it, which is how it is told from a
  // message.
  EXPECT_THAT(inbox::load_more_row(one), FieldsAre(2, "Load More.", false));
  EXPECT_EQ(one.id, 3);
  EXPECT_EQ(one.rows.at(2), nullptr);
}

// The anchor is what is stored under the key just before that of "Load More.". It is null when
// there is no such key or when another "Load More." holds it.
TEST(InboxRows, LoadMorePagesAfterTheItemStoredBeforeIt) {
  MessageData data;
  // Nothing stored before the first "Load More.", and a "Load More." before the second.
  const long empty_page = inbox::load_more_row(data).key;
  EXPECT_EQ(inbox::load_more_anchor(data, empty_page), nullptr);
  const long again = inbox::load_more_row(data).key;
  EXPECT_EQ(inbox::load_more_anchor(data, again), nullptr);

  inbox::conversation_rows(message("x", "amy"), data);
  // The two earlier rows have the keys 0 and 1 and the message 2, so this one gets 3 and pages
  // after "t4_x".
  const long more = inbox::load_more_row(data).key;
  ASSERT_NE(inbox::load_more_anchor(data, more), nullptr);
  EXPECT_EQ(inbox::load_more_anchor(data, more)->fullname(), "t4_x");

  // The conversation's first message is looked up by its name: the number Reddit also sends
  // is no id.
  EXPECT_EQ(inbox::first_message_id(message(
                "y", "amy", {{"first_message", 6577106445}, {"first_message_name", "t4_30ru7t9"}})),
            "30ru7t9");
  // The default null name means that the message belongs to no earlier one, and the id comes back
  // empty.
  EXPECT_EQ(inbox::first_message_id(message("z", "amy")), "");
}

// The keys name the tree in the inbox window, so a change here also changes what the screen reader
// is told.
TEST(InboxRows, CategoryKeysJoinTheirWordsWithUnderscores) {
  std::vector<std::string> keys;
  for (const char* row : inbox::kCategories) keys.push_back(inbox::category_key(row));
  EXPECT_THAT(keys, ElementsAre("unread", "all", "comment_replies", "mentions", "messages", "sent",
                                "submission_replies"));
}

}  // namespace
