// A signed-in main window on the stand-in Reddit, with the stand-in chat service as chat_url.
#pragma once

#include <wx/button.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "chat/logic/chat_client.h"
#include "chat/logic/chat_records.h"
#include "chat/logic/chat_text.h"
#include "chat/screens/chat_channels_screen.h"
#include "chat/screens/chat_login_screen.h"
#include "chat/screens/conversation_screen.h"
#include "chat/screens/new_chat_screen.h"
#include "listings/listing_fixture.h"
#include "platform/config.h"
#include "standin/chat/chat_peer.h"

// Gives the chat tests a main window wired to a fresh peer, with finders that return a screen only
// while it is shown. A finder casts the panel in its slot, so an empty slot, another kind of
// screen or a hidden one gives nullptr. log_in_with() goes from gochat() to the press of "Login.",
// and sign_in() builds on it and waits for the channel screen. TearDown stops the client first and
// destroys the peer last, so the stream's other end outlives the client.
class ChatTest : public ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    peer = std::make_unique<standin::ChatPeer>();
    use_chat_url(peer->chat_url());
  }

  void TearDown() override {
    if (g.cl) g.cl->stop_chat();
    // The limit is static and outlives the test: one that shortened it to 900 ms would otherwise
    // pass that on to the next.
    ChatScreens::ready_limit = std::chrono::milliseconds(30000);
    ListingTest::TearDown();
    platform::set_config({});
    peer.reset();
  }

  void use_chat_url(const std::string& url) {
    // Starts from a default Config, so a call replaces the whole configuration and not just the
    // address.
    platform::Config c;
    c.chat_url = url;
    platform::set_config(c);
  }

  ChatLoginScreen* login_screen() const {
    auto* s = dynamic_cast<ChatLoginScreen*>(w->chatpanel.get());
    return s && s->IsShown() ? s : nullptr;
  }
  ChatChannelsScreen* channels_screen() const {
    auto* s = dynamic_cast<ChatChannelsScreen*>(w->chatpanel.get());
    return s && s->IsShown() ? s : nullptr;
  }
  NewChatScreen* new_chat_screen() const {
    auto* s = dynamic_cast<NewChatScreen*>(w->hatpanel.get());
    return s && s->IsShown() ? s : nullptr;
  }
  ChatConversationScreen* conversation() const {
    auto* s = dynamic_cast<ChatConversationScreen*>(w->dipanel.get());
    return s && s->IsShown() ? s : nullptr;
  }
  std::vector<std::string> channel_rows() const {
    return harness::list_rows(channels_screen() ? channels_screen()->channels : nullptr);
  }
  std::vector<std::string> conversation_rows() const {
    return harness::list_rows(conversation() ? conversation()->convo : nullptr);
  }
  // Enter on a row of "Channels.".
  void open_row(long row) {
    // Rows count from 0, invitations included: in the peer's starting data row 2 is the
    // conversation "direct-ann".
    w->open_chat(row);
    harness::pump();
  }
  bool home_shown() const { return w->homepanel && w->homepanel->IsShown(); }

  // A button's press, as a click or the space bar makes it.
  void click(wxButton* b) {
    harness::click(b);
    harness::pump();
  }

  // The log-in screen with `password` typed, then "Login.".
  void log_in_with(const std::string& password) {
    w->gochat();
    harness::pump();
    // A failed ASSERT here leaves this helper but not the test that called it.
    ASSERT_TRUE(login_screen());
    login_screen()->password->SetValue(password);
    click(login_screen()->login);
  }

  // Signed in, the service ready and the channel screen up.
  void sign_in() {
    log_in_with("demo");
    // The client exists once the press is handled, but the channel screen waits for the service's
    // ready, hence the polling below.
    ASSERT_TRUE(g.chatbot);
    ASSERT_TRUE(harness::wait_until([&] { return channels_screen() != nullptr; }));
  }

  std::unique_ptr<standin::ChatPeer> peer;
};
