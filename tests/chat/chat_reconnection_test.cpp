// The chat after its event stream came back from a break: the channel list and the open
// conversation are read again, off the GUI thread, so that what was sent meanwhile shows once
// while the screens keep answering keys.
#include <gmock/gmock.h>

#include "chat/chat_fixture.h"
#include "harness/harness.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using namespace std::chrono_literals;

// The operations the reading after a reconnection makes.
const std::vector<std::string> kReading = {"list_invitations", "list_channels", "get_messages"};

// After the stream comes back, what was sent while it was down shows: the conversation and the
// channel list are read again, and nothing shown already is added twice.
TEST_F(ChatTest, AfterAReconnectionTheChannelsAndTheConversationAreReadAgain) {
  sign_in();
  const std::size_t channels_before = channel_rows().size();
  open_row(2);
  ASSERT_TRUE(conversation());
  ui::ReportList* list = conversation()->convo;
  conversation()->message->SetFocus();
  ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, conversation()->message); }));
  ASSERT_EQ(list->GetItemCount(), 3);
  harness::reset_recorders();
  // The client waits a second before it connects again: these reach no open stream.
  peer->cut_streams();
  peer->send_as("ann", "direct-ann", "while you were away");
  peer->send_as("ann", "direct-ann", "still there?");
  peer->load({{"channels",
               {{{"channel_url", "while-away"},
                 {"name", "Made meanwhile"},
                 {"members", {{{"nickname", "olvo_tester"}}, {{"nickname", "cy"}}}}}}}});
  ASSERT_TRUE(harness::wait_until([&] { return list->GetItemCount() == 5; }, 10000));
  EXPECT_THAT(conversation_rows(),
              ElementsAre("ann: still there?", "ann: while you were away",
                          "ann: Great, tell me how it reads.", "olvo_tester: Yes, with Orca.",
                          "ann: Hi! Are you trying the chat?"));
  EXPECT_EQ(list->GetFocusedItem(), 0);
  EXPECT_THAT(harness::spoken(),
              ElementsAre("ann says: while you were away", "ann says: still there?"));
  // The list behind the conversation has the new channel, its place kept.
  EXPECT_EQ(g.chatchannels.size(), channels_before + 1);
  ASSERT_TRUE(w->channels);
  EXPECT_EQ(w->channels->GetItemCount(), static_cast<long>(channels_before + 1));

  // A message after the reconnection comes once, as usual.
  peer->send_as("ann", "direct-ann", "back");
  ASSERT_TRUE(harness::wait_until([&] { return list->GetItemCount() == 6; }));
  EXPECT_EQ(list->GetItemText(0), "ann: back");
}

// The service answers the reading slowly: keys are answered while its reply is on its way, and
// what was missed still comes afterwards, with the user's place kept.
TEST_F(ChatTest, KeysAreAnsweredWhileTheChatIsReadAgainSlowly) {
  sign_in();
  open_row(2);  // direct-ann
  ASSERT_TRUE(conversation());
  ui::ReportList* list = conversation()->convo;
  ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, list); }));
  ASSERT_EQ(list->GetFocusedItem(), 0);
  peer->delay_ops(kReading, 5s);
  peer->cut_streams();
  peer->send_as("ann", "direct-ann", "while you were away");
  // The client connects again after a second and reads the chat again; the peer holds the reply.
  ASSERT_TRUE(harness::wait_until([&] { return peer->delayed_replies() > 0; }, 10000))
      << "the event loop never ran while the peer held the reply";
  harness::reset_recorders();
  press_real_key(w, GDK_KEY_Down, GdkModifierType(0));
  press_real_key(w, GDK_KEY_F1, GdkModifierType(0));
  harness::pump();
  EXPECT_EQ(list->GetFocusedItem(), 1);
  EXPECT_THAT(harness::spoken(), Contains(HasSubstr("This is the conversation screen.")));
  EXPECT_GT(peer->delayed_replies(), 0) << "the keys waited for the reading";
  EXPECT_EQ(list->GetItemCount(), 3);

  peer->release_delayed();
  ASSERT_TRUE(harness::wait_until([&] { return list->GetItemCount() == 4; }, 10000));
  EXPECT_EQ(list->GetItemText(0), "ann: while you were away");
  EXPECT_EQ(list->GetFocusedItem(), 2);
  EXPECT_EQ(list->GetItemText(2), "olvo_tester: Yes, with Orca.");
  EXPECT_THAT(harness::spoken(), Contains("ann says: while you were away"));
}

// A reading that comes back after the user left the conversation and declined an invitation
// changes neither: the declined invitation does not come back, and no row or word is added.
TEST_F(ChatTest, AReadingThatComesLateLeavesWhatTheUserDidMeanwhile) {
  sign_in();
  open_row(2);
  ASSERT_TRUE(conversation());
  peer->delay_ops(kReading, 5s);
  peer->cut_streams();
  peer->send_as("ann", "direct-ann", "while you were away");
  ASSERT_TRUE(harness::wait_until([&] { return peer->delayed_replies() > 0; }, 10000))
      << "the event loop never ran while the peer held the reply";
  click(conversation()->back);
  {
    harness::Dialogs expected;
    expected.message(wxNO, "by bob.");
    open_row(0);
  }
  const std::vector<std::string> after_decline = {"Screen reader tips", "Conversation with ann",
                                                  "Conversation with ann and bob", "Olvo testers"};
  ASSERT_EQ(channel_rows(), after_decline);
  harness::reset_recorders();
  peer->release_delayed();
  ASSERT_TRUE(harness::wait_until([&] { return peer->requests_to("ops/get_messages").size() == 2; },
                                  10000));
  ASSERT_TRUE(harness::settle(10000));
  EXPECT_EQ(channel_rows(), after_decline);
  EXPECT_EQ(g.chatchannels.size(), after_decline.size());
  EXPECT_THAT(harness::spoken(), ElementsAre());
  EXPECT_FALSE(conversation());

  // Opened again, the conversation has what was missed.
  open_row(1);
  EXPECT_EQ(conversation_rows().front(), "ann: while you were away");
}

// A service that gives some messages no message_id: one missed during the break shows after the
// reading, and nothing shown already, with an id or without, comes twice, then or at a later
// break.
TEST_F(ChatTest, MessagesWithoutAnIdShowAfterAReconnectionAndNothingTwice) {
  peer->load({{"channels",
               {{{"channel_url", "quiet"},
                 {"name", "Quiet service"},
                 {"members", {{{"nickname", "olvo_tester"}}, {{"nickname", "ann"}}}},
                 {"messages",
                  {{{"user", nullptr}, {"message", "ann made the chat."}, {"message_id", nullptr}},
                   {{"user", "ann"}, {"message", "First."}}}}}}}});
  sign_in();
  open_row(5);
  ASSERT_THAT(conversation_rows(), ElementsAre("ann: First.", "System: ann made the chat."));
  conversation()->message->SetFocus();
  harness::reset_recorders();
  peer->cut_streams();
  peer->give_message_ids(false);
  peer->send_as(std::nullopt, "quiet", "bob was added.");
  peer->give_message_ids(true);
  peer->send_as("ann", "quiet", "Still there?");
  const std::vector<std::string> rows = {"ann: Still there?", "System: bob was added.",
                                         "ann: First.", "System: ann made the chat."};
  ASSERT_TRUE(harness::wait_until([&] { return conversation_rows().size() >= 4; }, 10000));
  EXPECT_EQ(conversation_rows(), rows);
  EXPECT_THAT(harness::spoken(),
              ElementsAre("System says: bob was added.", "ann says: Still there?"));

  harness::reset_recorders();
  peer->cut_streams();
  ASSERT_TRUE(harness::wait_until([&] { return peer->requests_to("ops/get_messages").size() == 3; },
                                  10000));
  ASSERT_TRUE(harness::settle(10000));
  EXPECT_EQ(conversation_rows(), rows);
  EXPECT_THAT(harness::spoken(), ElementsAre());
}

// A reading that fails says nothing, as the user asked for nothing; the chat goes on.
TEST_F(ChatTest, AFailedReadingAfterAReconnectionSaysNothing) {
  sign_in();
  open_row(2);
  ASSERT_TRUE(conversation());
  for (const auto& op : {"ops/list_channels", "ops/get_messages"})
    peer->fail(op, {500, "down", "Down.", 1});
  harness::reset_recorders();
  peer->cut_streams();
  peer->send_as("ann", "direct-ann", "while you were away");
  ASSERT_TRUE(harness::wait_until([&] { return peer->requests_to("ops/get_messages").size() == 2; },
                                  10000));
  ASSERT_TRUE(harness::settle(10000));
  EXPECT_TRUE(harness::shown_dialogs().empty());
  EXPECT_THAT(harness::spoken(), ElementsAre());
  EXPECT_EQ(conversation_rows().size(), 3u);
  ASSERT_TRUE(w->channels);
  EXPECT_EQ(w->channels->GetItemCount(), 5);
  EXPECT_EQ(g.chatchannels.size(), 5u);

  peer->send_as("ann", "direct-ann", "back");
  ASSERT_TRUE(harness::wait_until([&] { return conversation_rows().size() == 4; }));
  EXPECT_EQ(conversation_rows().front(), "ann: back");
}

}  // namespace
