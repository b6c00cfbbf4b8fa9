// Reddit's keyed modmail reply assembled into conversations with their messages.
#include "reddit/moderation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "olvo_paths.h"

namespace {

// Turns a keyed modmail reply into conversations and checks their order and the messages joined to
// them. One test loads a recorded reply from the corpus folder through this helper, the other
// builds a small document with gaps in it. Both pass the document to conversations_of and read the
// results through the general Thing accessors.
reddit::DocPtr corpus(const std::string& name) {
  std::ifstream in(std::string(OLVO_CORPUS_DIR) + "/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return reddit::parse_document(text.str());
}

TEST(ModmailReply, ConversationsComeInTheOrderOfTheirIdsWithTheirOwnMessages) {
  const auto conversations = reddit::conversations_of(corpus("modmail__conversations.json"));
  ASSERT_EQ(conversations.size(), 100u);
  EXPECT_EQ(conversations[0].id(), "pinb6");
  EXPECT_EQ(conversations[1].id(), "viokk");
  EXPECT_EQ(conversations[0].subject(),
            "You've been permanently banned from participating in r/pics");
  const auto messages = conversations[0].elements("messages");
  // Stops the test here if the count is wrong, since the next lines index the first message.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].id(), "1b71ic");
  EXPECT_FALSE(messages[0].str("bodyMarkdown").empty());
}

TEST(ModmailReply, MissingPartsLeaveOutWhatTheyWouldHaveHeld) {
  const auto doc = reddit::make_document(nlohmann::json::parse(R"({
    "conversationIds": ["b", "gone", "a", 7],
    "conversations": {"a": {"id": "a", "subject": "A",
                            "objIds": [{"id": "m1", "key": "messages"},
                                       {"id": "x", "key": "modActions"},
                                       {"id": "lost", "key": "messages"}]},
                      "b": {"id": "b", "subject": "B"}},
    "messages": {"m1": {"id": "m1", "bodyMarkdown": "hi"}}})"));
  const auto conversations = reddit::conversations_of(doc);
  // Of the four ids, "gone" has no entry and 7 is not a string, which leaves "b" and "a". They
  // keep the id list's order, although "a" stands first in the keyed object.
  ASSERT_EQ(conversations.size(), 2u);
  EXPECT_EQ(conversations[0].subject(), "B");
  EXPECT_TRUE(conversations[0].elements("messages").empty());
  // Of the three objIds only m1 is left: "x" belongs to another key and "lost" has no entry under
  // messages.
  ASSERT_EQ(conversations[1].elements("messages").size(), 1u);
  EXPECT_EQ(conversations[1].elements("messages")[0].str("bodyMarkdown"), "hi");
  // A root that is not an object gives an empty result instead of an error.
  EXPECT_TRUE(reddit::conversations_of(reddit::make_document(nlohmann::json::array())).empty());
}

}  // namespace
