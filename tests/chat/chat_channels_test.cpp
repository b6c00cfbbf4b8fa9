// The channel list and new chats.
#include <gmock/gmock.h>
#include <wx/checkbox.h>

#include "chat/chat_fixture.h"
#include "chat/screens/new_chat_screen.h"
#include "compose/screens/ask.h"
#include "harness/harness.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// These tests sign in against a scripted chat peer, then compare the channel rows, the model in
// g.chatchannels and the requests the peer received. sign_in comes first because it fetches the
// channels and brings up the list; data or failures meant for that fetch must be given to the peer
// before it. The list and the new-chat screen replace one another, so the accessor of the one not
// open gives null. Expected dialogs are registered in a block just before the action that raises
// them.
TEST_F(ChatTest, TheChannelsInvitationsFirstWithTheirNames) {
  sign_in();
  ChatChannelsScreen* s = channels_screen();
  EXPECT_EQ(ui::accessible_name(s->channels), "Channels.");
  EXPECT_EQ(s->channels->GetColumnTitle(), "Channels.");
  EXPECT_THAT(channel_rows(), ElementsAre("Conversation with bob and dee", "Screen reader tips",
                                          "Conversation with ann", "Conversation with ann and bob",
                                          "Olvo testers"));
  EXPECT_EQ(s->channels->GetFocusedItem(), 0);
  EXPECT_TRUE(s->channels->IsSelected(0));
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, s->channels); }));
  // The model keeps one entry per row, in step with the list.
  EXPECT_EQ(g.chatchannels.size(), 5u);
  std::vector<std::string> buttons;
  // Children come in the order they were created, which is also the default Tab order, so this
  // fixes the order in which the keyboard reaches the buttons.
  for (wxWindow* child : s->GetChildren())
    if (auto* b = dynamic_cast<wxButton*>(child)) buttons.push_back(b->GetLabel().utf8_string());
  EXPECT_THAT(buttons, ElementsAre("Refresh channel list.", "New Chat.", "Close."));

  // Unnamed conversations are named by the people in them besides the user.
  peer->load({{"channels",
               {{{"members",
                  {{{"nickname", "olvo_tester"}},
                   {{"nickname", "ann"}},
                   {{"nickname", "bob"}},
                   {{"nickname", "cy"}}}}},
                {{"members",
                  {{{"nickname", "olvo_tester"}},
                   {{"nickname", "ann"}},
                   {{"nickname", "bob"}},
                   {{"nickname", "cy"}},
                   {{"nickname", "dee"}}}}},
                {{"members", {{{"nickname", "olvo_tester"}}}}},
                {{"members", {{{"nickname", "olvo_tester"}}, {{"nickname", "Olvo_tester"}}}}}}}});
  // The channels just loaded join the peer's five and show up after a fetch, making nine rows with
  // the new ones at the end.
  click(s->refresh);
  // The user's own name is left out by exact spelling, so "Olvo_tester" counts as somebody else.
  // Up to two people are named and the rest counted: three others give "ann, bob and 1 other",
  // four give "2 others". With nobody left besides the user, the name falls back to "deleted
  // user".
  EXPECT_THAT(channel_rows(),
              ElementsAre("Conversation with bob and dee", "Screen reader tips",
                          "Conversation with ann", "Conversation with ann and bob", "Olvo testers",
                          "Conversation with ann, bob and 1 other",
                          "Conversation with ann, bob and 2 others.",
                          "Conversation with deleted user.", "Conversation with Olvo_tester"));
  EXPECT_EQ(g.chatchannels.size(), 9u);
}

TEST_F(ChatTest, AFailedFetchIsExplainedAndWhatCameIsShown) {
  // Set before sign_in, since signing in makes the fetch that has to fail.
  peer->fail("ops/list_channels", {500, "down", "Down.", 1});
  {
    harness::Dialogs expected;
    expected.message(wxOK, "The chat channels could not be retrieved.");
    sign_in();
  }
  // A failed fetch does not throw away the rows that did arrive: two of the five are listed, and
  // the model holds the same two.
  EXPECT_THAT(channel_rows(), ElementsAre("Conversation with bob and dee", "Screen reader tips"));
  EXPECT_EQ(g.chatchannels.size(), 2u);
}

TEST_F(ChatTest, AGroupIsCreatedFromTheNamesAndOpensFirst) {
  sign_in();
  click(channels_screen()->new_chat);
  NewChatScreen* s = new_chat_screen();
  ASSERT_TRUE(s);
  EXPECT_FALSE(channels_screen());
  EXPECT_EQ(ui::accessible_name(s->names),
            "Please enter a list of usernames that you want to create a chat with. Separate each "
            "one with commas.");
  EXPECT_EQ(s->group->GetLabel(), "Create this as a group.");
  EXPECT_FALSE(s->group->GetValue());
  EXPECT_EQ(s->close->GetLabel(), "Close");
  // Blanks around a name are trimmed and the empty item between the two commas is dropped, so this
  // text yields exactly ann, bob and cy.
  s->names->SetValue(" ann , bob,, cy ");
  s->group->SetValue(true);
  {
    harness::Dialogs expected;
    // The handler plays the user: it fills in the group name, and its return value is the button
    // that closed the dialog.
    expected.dialog<mkm>([](mkm& d) {
      EXPECT_EQ(d.GetTitle(), "Please enter a name for the group.");
      d.SetValue("g");
      return wxID_OK;
    });
    click(s->create);
  }
  const auto sent = peer->requests_to("ops/create_group_channel");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].json, (nlohmann::json{{"user_names", {"ann", "bob", "cy"}}, {"name", "g"}}));
  // Opened at once, without a question.
  ASSERT_TRUE(conversation());
  EXPECT_FALSE(w->channelurl.empty());
  // The new channel goes to the front of the model, which is why it is also row 0 after going
  // back, with the count up from five to six.
  EXPECT_EQ(w->channelurl, g.chatchannels[0]->channel_url);
  click(conversation()->back);
  ASSERT_TRUE(channels_screen());
  EXPECT_EQ(channel_rows().at(0), "g");
  EXPECT_EQ(channel_rows().size(), 6u);
}

TEST_F(ChatTest, ADirectChatTakesTheWholeTextAsOneName) {
  sign_in();
  click(channels_screen()->new_chat);
  // With the group box unticked the comma does not separate names; the text is sent as a single
  // user_name, which the peer does not know.
  new_chat_screen()->names->SetValue("ann, bob");
  {
    harness::Dialogs expected;
    expected.message(wxOK,
                     "Your chat could not be created. Did you enter everyone's name correctly?");
    click(new_chat_screen()->create);
  }
  EXPECT_EQ(peer->requests_to("ops/create_direct_channel").at(0).json,
            (nlohmann::json{{"user_name", "ann, bob"}}));
  // A refusal keeps the screen and its text so that the name can be corrected, and the same screen
  // is used for the second try below.
  ASSERT_TRUE(new_chat_screen());
  EXPECT_EQ(new_chat_screen()->names->GetValue(), "ann, bob");

  new_chat_screen()->names->SetValue("dee");
  click(new_chat_screen()->create);
  ASSERT_TRUE(conversation());
  click(conversation()->back);
  EXPECT_EQ(channel_rows().at(0), "Conversation with dee");
}

TEST_F(ChatTest, ARefusedOrUnnamedGroupKeepsTheScreen) {
  sign_in();
  click(channels_screen()->new_chat);
  new_chat_screen()->names->SetValue("ann, nobody");
  new_chat_screen()->group->SetValue(true);
  {
    harness::Dialogs expected;
    expected.dialog<mkm>([](mkm& d) {
      d.SetValue("g");
      return wxID_OK;
    });
    // This dialog follows the one asking for the group's name: the name is asked for first, and
    // the refusal comes from the request after it.
    expected.message(wxOK,
                     "Your group could not be created. Did you enter everyone's name correctly?");
    click(new_chat_screen()->create);
  }
  EXPECT_THAT(harness::shown_dialogs().back().message.utf8_string(),
              testing::StartsWith(
                  "Your group could not be created. Did you enter everyone's name correctly?"));
  ASSERT_TRUE(new_chat_screen());
  {
    harness::Dialogs expected;
    // Cancelling the name gives up before anything is sent, so the request count below is still
    // the one from the refused try.
    expected.dialog<mkm>([](mkm&) { return wxID_CANCEL; });
    click(new_chat_screen()->create);
  }
  ASSERT_TRUE(new_chat_screen());
  EXPECT_EQ(peer->requests_to("ops/create_group_channel").size(), 1u);

  // "Close" goes back to the list, with the focus on it.
  click(new_chat_screen()->close);
  ASSERT_TRUE(channels_screen());
  EXPECT_FALSE(new_chat_screen());
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, channels_screen()->channels); }));
  // Neither the refused nor the cancelled group left a row behind.
  EXPECT_EQ(channel_rows().size(), 5u);
}

}  // namespace
