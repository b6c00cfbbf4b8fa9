// A conversation: invitations, the history, new messages, writing with typing indicators,
// leaving, inviting and emoji.
#include <gmock/gmock.h>

#include "chat/chat_callbacks.h"
#include "chat/chat_fixture.h"
#include "chat/screens/emoji_picker.h"
#include "compose/screens/ask.h"
#include "harness/harness.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using namespace std::chrono_literals;

// These tests open a row of the channel list, act in the conversation, and compare the rows on
// screen with the operations the peer received. ops_sent gives the bodies of one operation's
// requests in the order sent; they add up over a test, so later checks look at the count or the
// last entry. open_row takes a list index, which shifts when a row is removed. Messages reach an
// open conversation as events after the call that causes them has returned, so the tests wait for
// the row count before reading rows.
std::vector<nlohmann::json> ops_sent(standin::ChatPeer& peer, const std::string& op) {
  std::vector<nlohmann::json> out;
  for (const auto& r : peer.requests_to("ops/" + op)) out.push_back(r.json);
  return out;
}

// The body of an operation that names just its channel. Comparing it with a whole request also
// shows that no other field was sent.
nlohmann::json on(const std::string& url) { return {{"channel_url", url}}; }

TEST_F(ChatTest, AnInvitationAsksAndYesAcceptsIt) {
  sign_in();
  {
    harness::Dialogs expected;
    expected.message(wxYES,
                     "You have been invited to Conversation with bob and dee by bob. The last "
                     "message in this channel was from bob and reads: Come and talk about screen "
                     "readers. Would you like to accept the invitation?");
    // Row 0 is an invitation, so opening it asks first; the history is shown after a Yes.
    open_row(0);
  }
  EXPECT_EQ(harness::shown_dialogs().back().title, "Question.");
  EXPECT_THAT(ops_sent(*peer, "accept_invitation"), ElementsAre(on("invite-bob-dee")));
  ASSERT_TRUE(conversation());
  EXPECT_EQ(w->channelurl, "invite-bob-dee");
  EXPECT_EQ(g.chatchannels[0]->member_state, "joined");
  // The newest message is on top, the same one the question quoted as the last in the channel.
  EXPECT_THAT(conversation_rows(), ElementsAre("bob: Come and talk about screen readers",
                                               "dee: Who else should we ask?"));
  EXPECT_EQ(conversation()->convo->GetFocusedItem(), 0);
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, conversation()->convo); }));

  // Accepted, it opens at once from now on.
  click(conversation()->back);
  // An empty channelurl marks that no conversation is open, so leaving the screen has to clear it.
  EXPECT_TRUE(w->channelurl.empty());
  EXPECT_EQ(channel_rows().at(0), "Conversation with bob and dee");
  // No dialog is expected this time: the channel is now "joined" in the model and needs no answer.
  open_row(0);
  EXPECT_TRUE(conversation());
}

TEST_F(ChatTest, NoDeclinesAndEveryOtherRowStillOpensItsOwnChannel) {
  sign_in();
  {
    harness::Dialogs expected;
    // A fragment of the question is enough to match it; "by bob." stands in the middle of the full
    // text.
    expected.message(wxNO, "by bob.");
    open_row(0);
  }
  EXPECT_THAT(ops_sent(*peer, "decline_invitation"), ElementsAre(on("invite-bob-dee")));
  EXPECT_FALSE(conversation());
  // The declined row is gone and the others have moved up, so the next invitation is now at index
  // 0.
  EXPECT_THAT(channel_rows(), ElementsAre("Screen reader tips", "Conversation with ann",
                                          "Conversation with ann and bob", "Olvo testers"));
  {
    harness::Dialogs expected;
    expected.message(wxNO,
                     "You have been invited to Screen reader tips by cy. There are no messages in "
                     "this channel yet. Would you like to accept the invitation?");
    open_row(0);
  }
  EXPECT_EQ(channel_rows().size(), 3u);
  // With two rows removed, index 1 is the chat with ann and bob. Had the model kept the declined
  // channels, index 1 would still be "Screen reader tips", and the wrong channel would open.
  open_row(1);
  EXPECT_EQ(w->channelurl, "group-ann-bob");
  EXPECT_THAT(conversation_rows(),
              ElementsAre("bob: Hello both.", "System: ann created the chat."));
}

TEST_F(ChatTest, AFailedAnswerToAnInvitationIsExplained) {
  sign_in();
  peer->fail("ops/accept_invitation", {500, "down", "Down.", 1});
  {
    harness::Dialogs expected;
    expected.message(wxYES, "You have been invited");
    // The question comes first and the failure second, as the request is made after the answer.
    expected.message(wxOK, "The invitation could not be accepted.");
    open_row(0);
  }
  peer->fail("ops/decline_invitation", {500, "down", "Down.", 1});
  {
    harness::Dialogs expected;
    expected.message(wxNO, "You have been invited");
    expected.message(wxOK, "The invitation could not be declined.");
    // The failed acceptance left the invitation in place, so the same row asks again.
    open_row(0);
  }
  EXPECT_FALSE(conversation());
  EXPECT_EQ(channel_rows().size(), 5u);
  peer->fail("ops/get_messages", {500, "down", "Down.", 1});
  {
    harness::Dialogs expected;
    expected.message(wxOK, "Messages could not be retrieved.");
    // Row 2 is a channel already joined, so no question comes and the history request is the first
    // thing that can fail.
    open_row(2);
  }
  EXPECT_FALSE(conversation());
  // A failed history leaves no channel marked as open, and the list stays on screen.
  EXPECT_TRUE(w->channelurl.empty());
  EXPECT_TRUE(channels_screen());
}

TEST_F(ChatTest, AHistoryShowsTheFortyNewestNewestFirst) {
  peer->load({{"channels",
               {{{"channel_url", "long"},
                 {"members", {{{"nickname", "olvo_tester"}}, {{"nickname", "ann"}}}},
                 {"repeat", {{"user", "ann"}, {"message", "number"}, {"count", 45}}}}}}});
  sign_in();
  // The loaded channel follows the fixture's five, which puts it at index 5.
  open_row(5);
  const auto rows = conversation_rows();
  ASSERT_EQ(rows.size(), 40u);
  EXPECT_EQ(rows.front(), "ann: number 45");
  // Of 45 messages the newest 40 are shown, numbers 45 down to 6; the oldest five are left out.
  EXPECT_EQ(rows.back(), "ann: number 6");

  // An empty one has no row to focus.
  peer->load(
      {{"channels", {{{"channel_url", "empty"}, {"members", {{{"nickname", "olvo_tester"}}}}}}}});
  click(conversation()->back);
  // The list on screen does not know the channel just loaded; after a refresh it is the seventh
  // row, index 6.
  click(channels_screen()->refresh);
  open_row(6);
  EXPECT_TRUE(conversation_rows().empty());
  // -1 means no focused row. The screen must open without trying to select row 0 of an empty list.
  EXPECT_EQ(conversation()->convo->GetFocusedItem(), -1);
}

TEST_F(ChatTest, NewMessagesOfTheOpenChannelAndOfOthers) {
  sign_in();
  open_row(2);  // direct-ann
  ASSERT_EQ(w->channelurl, "direct-ann");
  ui::ReportList* list = conversation()->convo;
  // Where the focus is decides what a new message does to the list's current row, so it is settled
  // before the first message is sent.
  conversation()->message->SetFocus();
  ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, conversation()->message); }));
  // Clears the speech and sounds of signing in and opening, leaving just those of the new message
  // for the exact comparisons below.
  harness::reset_recorders();

  peer->send_as("ann", "direct-ann", "hi");
  // The history has three rows, so the first new message makes four.
  ASSERT_TRUE(harness::wait_until([&] { return list->GetItemCount() == 4; }));
  EXPECT_EQ(list->GetItemText(0), "ann: hi");
  EXPECT_THAT(harness::spoken(), ElementsAre("ann says: hi"));
  EXPECT_THAT(harness::played(), ElementsAre(HasSubstr("packs/default/chat.ogg")));
  // The focus in the field: the new row becomes the current one.
  EXPECT_EQ(list->GetFocusedItem(), 0);
  EXPECT_TRUE(list->IsSelected(0));

  // The focus in the list: the user's place stays.
  list->SetCurrent(2);
  list->SetFocus();
  ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, list); }));
  peer->emoji_as("ann", "direct-ann", "snoo_joy");
  ASSERT_TRUE(harness::wait_until([&] { return list->GetItemCount() == 5; }));
  EXPECT_EQ(list->GetItemText(0), "ann: Emoji: snoo_joy");
  EXPECT_EQ(list->GetItemText(3), "olvo_tester: Yes, with Orca.");
  EXPECT_EQ(list->GetFocusedItem(), 3);

  peer->join("ann", "direct-ann");
  ASSERT_TRUE(harness::wait_until([&] { return list->GetItemCount() == 6; }));
  EXPECT_EQ(list->GetItemText(0), "ann joined the chat.");

  // Another channel's message is only announced.
  harness::reset_recorders();
  peer->send_as("ann", "group-ann-bob", "over here");
  ASSERT_TRUE(harness::wait_until([&] { return !harness::spoken().empty(); }));
  // The announcement names the sender but not the text, and the open conversation keeps its six
  // rows.
  EXPECT_THAT(harness::spoken(), ElementsAre("New message from ann."));
  EXPECT_THAT(harness::played(), ElementsAre(HasSubstr("chat.ogg")));
  EXPECT_EQ(list->GetItemCount(), 6);
}

// A message the service takes while the history is being read comes both in the history and as
// an event: it shows once.
TEST_F(ChatTest, AMessageSentWhileTheHistoryLoadsAppearsOnce) {
  sign_in();
  // Arranged before the row is opened, because the peer slips the message in while it answers the
  // history request.
  peer->message_during_history("ann", "direct-ann", "during");
  open_row(2);
  ASSERT_TRUE(conversation());
  // This message serves as a marker: once it is on top, the event for "during" has had its turn as
  // well, so a duplicate would already be visible.
  peer->send_as("ann", "direct-ann", "after");
  ASSERT_TRUE(harness::wait_until([&] {
    const auto rows = conversation_rows();
    return !rows.empty() && rows.front() == "ann: after";
  }));
  const auto rows = conversation_rows();
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "ann: during"), 1) << testing::PrintToString(rows);
  // Three rows of history, "during" and "after".
  EXPECT_EQ(rows.size(), 5u);
}

TEST_F(ChatTest, TypingSendsOneIndicatorAndItsStop) {
  sign_in();
  open_row(2);
  wxTextCtrl* field = conversation()->message;
  EXPECT_EQ(ui::accessible_name(field), "Write a message.");
  field->SetFocus();
  // Each append changes the text and so counts as typing, yet the three changes give a single
  // typing_start.
  for (const char* key : {"a", "b", "c"}) field->AppendText(key);
  const auto last_key = std::chrono::steady_clock::now();
  EXPECT_THAT(ops_sent(*peer, "typing_start"), ElementsAre(on("direct-ann")));
  ASSERT_TRUE(harness::wait_until([&] { return !ops_sent(*peer, "typing_stop").empty(); }, 3000));
  // The pause is checked on a half-second tick, so the stop goes between half a second and a
  // second after the last key; the rest of the bound is the peer's delivery on a loaded machine.
  const auto stopped = std::chrono::steady_clock::now() - last_key;
  // The lower bound sits 50 ms under the half second to allow for timer and clock rounding.
  EXPECT_GE(stopped, 450ms);
  EXPECT_LE(stopped, 1600ms);
  EXPECT_THAT(ops_sent(*peer, "typing_stop"), ElementsAre(on("direct-ann")));

  // Enter sends the text and empties the field; the row comes with the service's own event.
  ui::ReportList* list = conversation()->convo;
  press_real_key(w, GDK_KEY_Return, GdkModifierType(0));
  harness::pump();
  EXPECT_EQ(ops_sent(*peer, "send_text").back(),
            (nlohmann::json{{"channel_url", "direct-ann"}, {"text", "abc"}}));
  EXPECT_EQ(field->GetValue(), "");
  ASSERT_TRUE(harness::wait_until([&] { return list->GetItemCount() == 4; }));
  EXPECT_EQ(list->GetItemText(0), "olvo_tester: abc");
  // Emptying the field after sending also changes its text, but must not count as typing: the
  // count is still one.
  EXPECT_EQ(ops_sent(*peer, "typing_start").size(), 1u);

  // Back soon after a key stops the indicator for the channel being left.
  field->AppendText("x");
  // The first indicator has been stopped, so the next change starts a second one.
  EXPECT_EQ(ops_sent(*peer, "typing_start").size(), 2u);
  // Shorter than the half-second pause, so the indicator is still on when Back is clicked and
  // leaving has to stop it.
  harness::pump(200);
  click(conversation()->back);
  EXPECT_EQ(ops_sent(*peer, "typing_stop").size(), 2u);
  EXPECT_EQ(ops_sent(*peer, "typing_stop").back(), on("direct-ann"));
  // Long enough for the pause to run out. The count stays at two, so the stop sent on leaving is
  // not repeated by the timer.
  harness::pump(700);
  EXPECT_EQ(ops_sent(*peer, "typing_stop").size(), 2u);
}

TEST_F(ChatTest, AFailedSendKeepsTheText) {
  sign_in();
  open_row(2);
  peer->fail("ops/send_text", {500, "down", "Down.", 1});
  // ChangeValue raises no text event, unlike SetValue or AppendText, so filling the field sends no
  // typing indicator here.
  conversation()->message->ChangeValue("keep me");
  {
    harness::Dialogs expected;
    expected.message(wxOK, "Your message could not be sent.");
    w->send_chat();
  }
  EXPECT_EQ(conversation()->message->GetValue(), "keep me");
  peer->fail("ops/typing_start", {500, "down", "Down.", 1});
  conversation()->message->AppendText("!");  // a failed indicator only goes to the console
  // The one dialog is the failed send from above; the failed indicator added none.
  EXPECT_TRUE(harness::shown_dialogs().size() == 1u);
}

TEST_F(ChatTest, LeaveAsksThenLeavesAndRemovesTheRow) {
  sign_in();
  open_row(3);  // group-ann-bob
  {
    harness::Dialogs expected;
    expected.message(wxNO, "Are you sure you wish to leave the chat?");
    click(conversation()->leave);
  }
  EXPECT_EQ(harness::shown_dialogs().back().title, "Confirmation.");
  EXPECT_TRUE(conversation());
  // Answering No sends nothing and keeps the conversation open.
  EXPECT_TRUE(ops_sent(*peer, "leave").empty());
  {
    harness::Dialogs expected;
    expected.message(wxYES, "Are you sure you wish to leave the chat?");
    click(conversation()->leave);
  }
  EXPECT_THAT(ops_sent(*peer, "leave"), ElementsAre(on("group-ann-bob")));
  EXPECT_FALSE(conversation());
  EXPECT_TRUE(w->channelurl.empty());
  EXPECT_THAT(channel_rows(), ElementsAre("Conversation with bob and dee", "Screen reader tips",
                                          "Conversation with ann", "Olvo testers"));
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, channels_screen()->channels); }));
  // Index 3 was the chat with ann and bob before it was removed. It now opens the Olvo testers,
  // which shows that list and model lost the same entry.
  open_row(3);
  EXPECT_EQ(w->channelurl, "olvo-testers");

  // A message of the channel left is only announced.
  click(conversation()->back);
  harness::reset_recorders();
  // The event is built by hand and passed straight to the chat callback, so the peer has no say in
  // whether a channel that was left still delivers messages.
  chat::Event e;
  e.type = "message";
  e.channel_url = "group-ann-bob";
  e.user = "ann";
  e.text = "still here";
  new_messagee(e);
  ASSERT_TRUE(harness::wait_until([&] { return !harness::spoken().empty(); }));
  EXPECT_THAT(harness::spoken(), ElementsAre("New message from ann."));
}

TEST_F(ChatTest, InviteSendsTheNamesAndFailuresAreExplained) {
  sign_in();
  open_row(2);
  {
    harness::Dialogs expected;
    expected.dialog<mkm>([](mkm& d) {
      EXPECT_EQ(d.GetTitle(), "Who would you like to invite? Separate people by commas.");
      // Unlike the single name of a direct chat, this text is split at the comma and trimmed,
      // giving ann and bob in the request below.
      d.SetValue("ann, bob");
      return wxID_OK;
    });
    click(conversation()->invite);
  }
  EXPECT_THAT(
      ops_sent(*peer, "invite"),
      ElementsAre(nlohmann::json{{"channel_url", "direct-ann"}, {"nicknames", {"ann", "bob"}}}));
  {
    harness::Dialogs expected;
    expected.dialog<mkm>([](mkm& d) {
      d.SetValue("nobody");
      return wxID_OK;
    });
    expected.message(wxOK, "I could not send the invite. did you enter the usernames correctly?");
    click(conversation()->invite);
  }
  {
    harness::Dialogs expected;
    expected.dialog<mkm>([](mkm&) { return wxID_CANCEL; });
    click(conversation()->invite);
  }
  // One accepted and one refused invitation; the cancelled dialog sent nothing.
  EXPECT_EQ(ops_sent(*peer, "invite").size(), 2u);
}

TEST_F(ChatTest, TheEmojiPickerSendsTheKeyOfItsRow) {
  sign_in();
  open_row(2);
  // Opens the picker and chooses the given row; a negative row closes it with Cancel.
  auto pick = [&](long row) {
    harness::Dialogs expected;
    expected.dialog<emoji_l>([row](emoji_l& d) {
      EXPECT_EQ(d.menu->GetItemCount(), 40);
      EXPECT_EQ(ui::accessible_name(d.menu), "Emoji's.");
      EXPECT_EQ(d.menu->GetFocusedItem(), 0);
      if (row < 0) return static_cast<int>(wxID_CANCEL);
      // The row doubles as the index into chat::kEmoji, so the picker's rows and that table must
      // keep the same order and length.
      d.v = std::string(chat::kEmoji[static_cast<std::size_t>(row)].identifier);
      return 1;
    });
    click(conversation()->emoji);
  };
  pick(0);
  // Two neighbouring rows in the middle, besides the first and the last: a list that slips by one
  // against the table would send a different key.
  pick(15);
  pick(16);
  pick(39);
  pick(-1);
  std::vector<std::string> keys;
  for (const auto& j : ops_sent(*peer, "send_emoji")) keys.push_back(j.at("key"));
  // Five picks give four keys, because the cancelled one sends nothing.
  EXPECT_THAT(keys, ElementsAre("cake", "snoo", "snoo_angry", "upvote_pride"));
  EXPECT_EQ(ops_sent(*peer, "send_emoji").at(0).at("channel_url"), "direct-ann");

  peer->fail("ops/send_emoji", {500, "down", "Down.", 1});
  {
    harness::Dialogs expected;
    expected.dialog<emoji_l>([](emoji_l& d) {
      d.v = "CAKE";
      return 1;
    });
    expected.message(wxOK, "Your emoji could not be sent.");
    click(conversation()->emoji);
  }
}

}  // namespace

namespace {

TEST_F(ChatTest, TheScreenReaderFindsTheConversationItsFieldAndTheEmojiPicker) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  sign_in();
  open_row(2);
  const auto rows = conversation_rows();
  ASSERT_FALSE(rows.empty());
  // Shown without a modal loop, so the test goes on and a single dump can hold both the picker and
  // the conversation behind it.
  emoji_l picker;
  picker.Show();
  // Taken from the list itself, so the check does not depend on how the first emoji is worded.
  const std::string first_emoji = picker.menu->GetItemText(0).utf8_string();
  harness::pump(300);

  const std::string dump = harness::accessibility_dump();
  SCOPED_TRACE(dump);
  EXPECT_THAT(dump, HasSubstr("table \"Conversation.\""));
  EXPECT_THAT(dump, HasSubstr("table cell \"" + rows.front() + "\""));
  // The [^\n]* keeps the match on one line of the dump, so "editable" has to belong to this field
  // and not to a later one.
  EXPECT_THAT(dump, testing::ContainsRegex("text \"Write a message.\" [^\n]*editable"));
  EXPECT_THAT(dump, HasSubstr("table \"Emoji's.\""));
  EXPECT_THAT(dump, HasSubstr("table cell \"" + first_emoji + "\""));
}

}  // namespace
