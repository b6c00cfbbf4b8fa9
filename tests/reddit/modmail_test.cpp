// A moderator's modmail against the stand-in: a conversation read whole, marked read, answered
// and archived.
#include <gmock/gmock.h>

#include "reddit/moderation.h"
#include "standin_fixture.h"

namespace {

using nlohmann::json;
using olvo_test::StandinTest;
using testing::ElementsAre;

class Modmail : public StandinTest {
 protected:
  std::vector<std::string> bodies(const std::vector<reddit::Thing>& messages) {
    std::vector<std::string> out;
    for (const auto& m : messages) out.push_back(m.str("bodyMarkdown"));
    return out;
  }
};

TEST_F(Modmail, AConversationCarryingAllItsMessagesIsNotFetchedAgain) {
  const auto listed = reddit::mod_conversations(*client, "olvo4reddit");
  ASSERT_GE(listed.size(), 1u);
  // The listing itself was a request. Clearing the log here means the final check sees only what
  // conversation_messages sends.
  server->clear_requests();
  EXPECT_THAT(bodies(reddit::conversation_messages(*client, listed[0])),
              ElementsAre("I only wanted to share a deal.", "Selling is against the rules here."));
  EXPECT_TRUE(server->requests().empty());
}

TEST_F(Modmail, AConversationShortOfItsMessagesIsFetchedWhole) {
  // The listing's conversation as Reddit may send it: fewer messages than it has.
  reddit::ModmailConversation partial(
      reddit::Thing(json{{"id", "mm1"}, {"numMessages", 2}, {"messages", json::array()}}));
  // numMessages says 2 while the array holds none, and that difference is what calls for a fetch.
  // The id is all the fetch needs from the partial conversation.
  EXPECT_THAT(bodies(reddit::conversation_messages(*client, partial)),
              ElementsAre("I only wanted to share a deal.", "Selling is against the rules here."));
  EXPECT_EQ(server->requests_to("GET", "api/mod/conversations/mm1").size(), 1u);
  const auto whole = reddit::mod_conversation(*client, "mm3");
  EXPECT_EQ(whole.subject(), "Is <b> allowed in titles & flairs?");
  ASSERT_EQ(whole.elements("messages").size(), 2u);
  // A null author is a value that accessors must tell apart from an author that is present.
  EXPECT_TRUE(whole.elements("messages")[0].is_null("author"));
  EXPECT_THROW(reddit::mod_conversation(*client, "nothing"), reddit::ApiError);
}

TEST_F(Modmail, RepliesAndArchivesGoToTheConversationNamed) {
  reddit::mark_conversation_read(*client, "mm2");
  reddit::reply_conversation(*client, "mm2", "Welcome aboard");
  reddit::archive_conversation(*client, "mm2");
  // Marking as read names the conversation in the form, while replying and archiving name it in
  // the path.
  const auto read = server->requests_to("POST", "api/mod/conversations/read");
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].form_value("conversationIds"), "mm2");
  const auto reply = server->requests_to("POST", "api/mod/conversations/mm2");
  // The archive request also begins with this path. A count of one therefore needs requests_to to
  // match the path whole, not by its beginning.
  ASSERT_EQ(reply.size(), 1u);
  EXPECT_EQ(reply[0].form_value("body"), "Welcome aboard");
  EXPECT_EQ(reply[0].form_value("isAuthorHidden"), "false");
  EXPECT_EQ(reply[0].form_value("isInternal"), "false");
  EXPECT_EQ(server->requests_to("POST", "api/mod/conversations/mm2/archive").size(), 1u);
  const auto now = reddit::mod_conversation(*client, "mm2");
  EXPECT_EQ(now.integer("state"), 2);
  // The reply comes after the message that was there before, so the order is checked as well as
  // the text.
  EXPECT_THAT(bodies(now.elements("messages")),
              ElementsAre("May I help moderate?", "Welcome aboard"));
}

}  // namespace
