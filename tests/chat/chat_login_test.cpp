// The chat log-in: the way in, signing in with a password, the wait for the service's ready,
// leaving, and log-out.
#include <gmock/gmock.h>

#include "chat/chat_fixture.h"
#include "harness/harness.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using namespace std::chrono_literals;

TEST_F(ChatTest, TheWayInAsksForThePasswordUnderTheAccountsName) {
  w->gochat();
  harness::pump();
  ChatLoginScreen* s = login_screen();
  ASSERT_TRUE(s);
  EXPECT_FALSE(home_shown());
  EXPECT_EQ(ui::accessible_name(s->username), "Please enter your username.");
  EXPECT_EQ(s->username->GetValue(), "olvo_tester");
  EXPECT_EQ(ui::accessible_name(s->password),
            "Please enter your password to log in to Reddit Chat.");
  EXPECT_TRUE(s->password->HasFlag(wxTE_PASSWORD));
  std::vector<std::string> order;
  for (wxWindow* child : s->GetChildren()) {
    if (auto* b = dynamic_cast<wxButton*>(child)) order.push_back(b->GetLabel().utf8_string());
    if (child == s->username) order.push_back("(user name)");
    if (child == s->password) order.push_back("(password)");
  }
  EXPECT_THAT(order, ElementsAre("(user name)", "(password)", "Login.", "Close."));
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, s->username); }));

  ASSERT_TRUE(press(w, wxACCEL_NORMAL, WXK_F1));
  EXPECT_THAT(harness::spoken(),
              ElementsAre("Enter your Reddit chat Password into the text box provided, then tab "
                          "to the login button and press enter on it. Olvo will take a few "
                          "moments while it loads your chat data."));

  // "Close." leads home, and nothing was sent to the chat service.
  click(s->close);
  EXPECT_TRUE(home_shown());
  EXPECT_FALSE(login_screen());
  EXPECT_TRUE(peer->requests().empty());
}

TEST_F(ChatTest, AWrongPasswordIsSaidAndASecondRightOneSignsIn) {
  {
    harness::Dialogs expected;
    expected.message(wxOK, "That doesn't look like the correct password!");
    log_in_with("not it");
  }
  EXPECT_EQ(harness::shown_dialogs().back().title, "Did you miss type?");
  ASSERT_TRUE(login_screen());
  EXPECT_EQ(login_screen()->username->GetValue(), "olvo_tester");
  EXPECT_EQ(login_screen()->password->GetValue(), "not it");
  EXPECT_FALSE(g.chatbot);

  // Enter in the password field does what "Login." does.
  login_screen()->password->SetValue("demo");
  login_screen()->password->SetFocus();
  ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, login_screen()->password); }));
  press_real_key(w, GDK_KEY_Return, GdkModifierType(0));
  harness::pump();
  ASSERT_TRUE(g.chatbot);
  EXPECT_TRUE(harness::wait_until([&] { return channels_screen() != nullptr; }));
  const auto signs = peer->requests_to("sign_in");
  ASSERT_EQ(signs.size(), 2u);
  EXPECT_EQ(signs[1].form_value("username"), "olvo_tester");
  EXPECT_EQ(signs[1].form_value("password"), "demo");
  // The stream was opened with the token that the sign-in gave.
  const auto events = peer->requests_to("events");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].method, "GET");
  EXPECT_THAT(events[0].header("authorization"), testing::StartsWith("Bearer chat-"));
}

TEST_F(ChatTest, TheUserNameCanBeAnotherAccounts) {
  w->gochat();
  harness::pump();
  ASSERT_TRUE(login_screen());
  login_screen()->username->SetValue("ann");
  login_screen()->password->SetValue("ann-secret");
  click(login_screen()->login);
  EXPECT_TRUE(g.chatbot);
  EXPECT_EQ(peer->requests_to("sign_in").back().form_value("username"), "ann");
}

TEST_F(ChatTest, AServiceThatCannotBeReachedIsExplained) {
  use_chat_url("http://127.0.0.1:1");
  {
    harness::Dialogs expected;
    expected.message(wxOK, "I could not log in to chat. did you type your password correctly?");
    log_in_with("demo");
  }
  EXPECT_THAT(
      harness::shown_dialogs().back().message.utf8_string(),
      testing::StartsWith("I could not log in to chat. did you type your password correctly?"));
  EXPECT_FALSE(g.chatbot);
  ASSERT_TRUE(login_screen());
  EXPECT_EQ(login_screen()->password->GetValue(), "demo");

  // A refusal of another kind is no wrong password either.
  use_chat_url(peer->chat_url());
  peer->fail("sign_in", {503, "busy", "Busy.", 1});
  {
    harness::Dialogs expected;
    expected.message(wxOK, "I could not log in to chat.");
    click(login_screen()->login);
  }
  EXPECT_FALSE(g.chatbot);
  // An address that would carry the password in the clear is not used at all.
  use_chat_url("http://chat.example.com");
  {
    harness::Dialogs expected;
    expected.message(wxOK, "I could not log in to chat.");
    click(login_screen()->login);
  }
  EXPECT_FALSE(g.chatbot);
}

TEST_F(ChatTest, ReadyShowsTheChatWithinOneTick) {
  peer->hold_ready(true);
  log_in_with("demo");
  ASSERT_TRUE(g.chatbot);
  EXPECT_FALSE(login_screen());
  EXPECT_FALSE(home_shown());
  ASSERT_TRUE(harness::wait_until([&] { return peer->open_streams() == 1; }));
  harness::pump(400);
  EXPECT_FALSE(channels_screen());

  const auto released = std::chrono::steady_clock::now();
  peer->release_ready();
  ASSERT_TRUE(harness::wait_until([&] { return channels_screen() != nullptr; }));
  EXPECT_LT(std::chrono::steady_clock::now() - released, 600ms);  // one 300 ms tick, and slack
  EXPECT_THAT(channels_screen()->close->GetLabel().utf8_string(), "Close.");

  // A stream cut after ready comes back by itself, and the chat is not opened a second time.
  ChatChannelsScreen* shown = channels_screen();
  peer->cut_streams();
  ASSERT_TRUE(harness::wait_until([&] { return peer->requests_to("events").size() == 2; }));
  ASSERT_TRUE(harness::wait_until([&] { return peer->open_streams() == 1; }));
  harness::pump(400);
  EXPECT_EQ(channels_screen(), shown);
}

TEST_F(ChatTest, NoReadyInTimeGivesTheChatUp) {
  ChatScreens::ready_limit = 900ms;
  peer->hold_ready(true);
  peer->set_keep_alive(50ms);  // the peer sees a closed stream at its next line
  log_in_with("demo");
  ASSERT_TRUE(g.chatbot);
  {
    harness::Dialogs expected;
    expected.message(wxOK, "I could not connect to the chat service.");
    ASSERT_TRUE(harness::wait_until([&] { return !g.chatbot; }, 5000));
  }
  EXPECT_TRUE(home_shown());
  EXPECT_TRUE(harness::wait_until([&] { return peer->open_streams() == 0; }));
  // The next way in asks again.
  w->gochat();
  harness::pump();
  EXPECT_TRUE(login_screen());
}

TEST(ChatReadyLimit, IsThirtySeconds) {
  EXPECT_EQ(ChatScreens::ready_limit, std::chrono::milliseconds(30000));
}

// Joins, leaves and typing are for the conversation on screen; an invitation for any screen.
TEST_F(ChatTest, EventsOfTheOpenChannelAreSpokenAndOthersAreNot) {
  sign_in();
  harness::reset_recorders();
  w->channelurl = "direct-ann";
  peer->join("ann", "direct-ann");
  peer->leave("ann", "direct-ann");
  peer->type("ann", "direct-ann");
  ASSERT_TRUE(harness::wait_until([&] { return harness::spoken().size() == 3; }));
  EXPECT_THAT(harness::spoken(),
              ElementsAre("ann joined the chat.", "ann left the chat.", "ann is typing."));
  EXPECT_THAT(harness::played(), ElementsAre(HasSubstr("packs/default/typing.ogg")));

  harness::reset_recorders();
  for (const std::string open : {"group-ann-bob", ""}) {
    w->channelurl = open;
    peer->join("ann", "olvo-testers");
    peer->leave("ann", "olvo-testers");
    peer->type("bob", "olvo-testers");
  }
  // Anything handled after them would come after this one.
  peer->invite("cy", "olvo_tester", "olvo-testers");
  ASSERT_TRUE(harness::wait_until([&] { return !harness::spoken().empty(); }));
  harness::pump(100);
  EXPECT_THAT(harness::spoken(),
              ElementsAre("You have been invited to a new chat channel. Refresh the chat list to "
                          "find out more."));
  EXPECT_TRUE(harness::played().empty());
}

TEST_F(ChatTest, CloseLeavesTheChatSignedInUntilLogOut) {
  sign_in();
  click(channels_screen()->close);
  EXPECT_TRUE(home_shown());
  EXPECT_FALSE(channels_screen());
  EXPECT_EQ(peer->open_streams(), 1);

  w->gochat();
  harness::pump();
  EXPECT_TRUE(channels_screen());
  EXPECT_EQ(peer->requests_to("sign_in").size(), 1u);
  click(channels_screen()->close);

  // Log-out ends this account's chat; the next account is asked again.
  peer->set_keep_alive(50ms);  // the peer sees a closed stream at its next line
  w->endit2();
  EXPECT_FALSE(g.chatbot);
  EXPECT_TRUE(harness::wait_until([&] { return peer->open_streams() == 0; }));
  ASSERT_TRUE(harness::wait_until([&] { return w->accountlist != nullptr; }));
  w->gochat();
  harness::pump();
  EXPECT_TRUE(login_screen());
}

TEST_F(ChatTest, ClosingTheWindowEndsTheChatAndItsThread) {
  sign_in();
  peer->set_keep_alive(50ms);
  w->Close();
  harness::pump();
  EXPECT_EQ(ended_with_, 1);
  EXPECT_FALSE(g.chatbot);
  EXPECT_TRUE(harness::wait_until([&] { return peer->open_streams() == 0; }));
  break_thread = 0;
}

// The service stops accepting the sign-in: one refused stream ends the chat, the user is told,
// and the log-in screen stands where the chat was; a user elsewhere stays there.
TEST_F(ChatTest, ASignInTheServiceRefusesEndsTheChatAndAsksAgain) {
  sign_in();
  open_row(2);
  ASSERT_TRUE(conversation());
  peer->clear_requests();
  {
    harness::Dialogs d;
    d.message(wxOK, "The chat service has signed you out. Please log in to chat again.");
    peer->revoke_tokens();
    ASSERT_TRUE(harness::wait_until([&] { return login_screen() != nullptr; }));
  }
  EXPECT_EQ(harness::shown_dialogs().back().title, "Signed out.");
  EXPECT_FALSE(g.chatbot);
  EXPECT_FALSE(conversation());
  EXPECT_TRUE(w->channelurl.empty());
  EXPECT_EQ(peer->requests_to("events").size(), 1u) << "no retry after the refusal";

  // Signed in again, then left for the home screen: the home screen stays.
  login_screen()->password->SetValue("demo");
  click(login_screen()->login);
  ASSERT_TRUE(harness::wait_until([&] { return channels_screen() != nullptr; }));
  click(channels_screen()->close);
  ASSERT_TRUE(home_shown());
  {
    harness::Dialogs d;
    d.message(wxOK, "The chat service has signed you out. Please log in to chat again.");
    peer->revoke_tokens();
    ASSERT_TRUE(harness::wait_until([&] { return !g.chatbot; }));
  }
  EXPECT_TRUE(home_shown());
  EXPECT_FALSE(login_screen());
}

}  // namespace
