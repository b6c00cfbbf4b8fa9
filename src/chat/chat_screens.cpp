// The way in, the log-in and the wait for the chat service's ready.
#include "chat/chat_screens.h"

#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "chat/chat_callbacks.h"
#include "chat/logic/chat_client.h"
#include "chat/screens/chat_login_screen.h"
#include "core/g.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/discard.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "core/ui/worker.h"
#include "errors/error_log.h"
#include "platform/config.h"
#include "reddit/api.h"
#include "reddit/error.h"

// Compared by good at each 300 ms tick, so 30000 ms is about 100 ticks.
std::chrono::milliseconds ChatScreens::ready_limit{30000};

namespace {

constexpr int kReadyTickMs = 300;

// The password leaves no copy of its own behind.
void wipe(std::string& secret) {
  // clear alone would merely set the length to 0 and could leave the characters in memory, so they
  // are overwritten first.
  std::fill(secret.begin(), secret.end(), '\0');
  secret.clear();
}

}  // namespace

// Defined here, where wxTimer is a complete type: the header just declares it, and the unique_ptr
// members need the full type to delete it.
ChatScreens::ChatScreens() = default;
ChatScreens::~ChatScreens() = default;

void ChatScreens::gochat() {
  MainWindow* w = &window();
  if (g.chatbot) {
    chat_screen();
    return;
  }
  if (w->homepanel) w->homepanel->Hide();
  std::string name;
  try {
    if (g.reddit) name = reddit::me(*g.reddit).name();
  } catch (const std::exception& e) {
    // The user types the name then.
    std::cout << "Could not read the account's name: " << e.what() << std::endl;
  }
  auto* screen = new ChatLoginScreen(*w, ui::wx(name));
  chatpanel = screen;
  chat_t2 = screen->username;
  chat_t1 = screen->password;
  w->showpanel(screen);
  screen->username->SetFocus();
}

// Builds the client, which signs in, then hooks up the handlers, starts its thread and leaves the
// waiting to ctimer. A wrong password or another failure returns before the screen is discarded,
// so the user can try again on it.
void ChatScreens::loginchat() {
  if (!chat_t1 || !chat_t2) return;
  std::string user = ui::utf8(chat_t2->GetValue());
  std::string password = ui::utf8(chat_t1->GetValue());
  chat::ClientOptions options;
  options.chat_url = platform::config().chat_url;
  options.user_agent = g.user_agent;
  std::shared_ptr<chat::ChatClient> client;
  try {
    client = std::make_shared<chat::ChatClient>(options, user, password);
  } catch (const chat::WrongCredentials&) {
    wipe(password);
    g.chatbot.reset();
    show_dialog("That doesn't look like the correct password!", "Did you miss type?",
                wxOK | wxICON_INFORMATION);
    return;
  } catch (...) {
    wipe(password);
    g.chatbot.reset();
    send_error2(std::current_exception(),
                "I could not log in to chat. did you type your password correctly?");
    return;
  }
  wipe(password);
  g.chatbot = client;

  // This runs in the log-in screen's own event.
  discard_screen(chatpanel);
  // Set to null at once, or chat_screen would discard the same panel a second time.
  chatpanel = nullptr;
  chat_t1 = nullptr;
  chat_t2 = nullptr;

  chat::Handlers handlers;
  handlers.ready = [] { good_to_go(); };
  handlers.reconnected = [] { chat_reconnected(); };
  // The raw pointer is compared with g.chatbot and never dereferenced, so it may outlive the
  // client.
  handlers.signed_out = [raw = client.get()] { signed_out(raw); };
  handlers.message = new_messagee;
  handlers.invitation = invited;
  handlers.user_joined = user_joined;
  handlers.user_left = user_left;
  handlers.user_typing = user_typing;
  client->set_handlers(std::move(handlers));
  // Reset before the thread starts, because ready can arrive straight away: clearing g.gtg after
  // start could wipe it out, and good would wait until ready_limit and give up.
  g.gtg = 0;
  client->start([this, raw = client.get()] { run_demn(*raw); });

  connecting_since_ = std::chrono::steady_clock::now();
  if (ctimer) ctimer->Stop();
  ctimer = std::make_unique<wxTimer>();
  ctimer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { good(); });
  ctimer->Start(kReadyTickMs);
}

void ChatScreens::run_demn(chat::ChatClient& client) {
  try {
    client.run_events();
  } catch (...) {
    ui::report_worker_failure(std::current_exception(), "chat connection");
  }
}

void ChatScreens::good() {
  MainWindow* w = &window();
  if (g.gtg == 1) {
    if (ctimer) ctimer->Stop();
    chat_screen();
    return;
  }
  if (std::chrono::steady_clock::now() - connecting_since_ < ready_limit) return;
  // The service took the sign-in but never opened the chat: give up rather than wait for ever.
  if (ctimer) ctimer->Stop();
  // Moving out of g.chatbot empties it before stop runs, so callbacks already posted to the GUI
  // thread find no client and do nothing.
  if (auto client = std::move(g.chatbot)) client->stop();
  g.chatbot.reset();
  send_error2(reddit::ApiError(reddit::ErrorKind::RequestException,
                               "The chat service did not get ready in time."),
              "I could not connect to the chat service.");
  if (w->homepanel) {
    w->showpanel(w->homepanel);
    if (w->homelist) w->homelist->SetFocus();
  }
}

// g.chatbot is left alone, so the next gochat goes straight to chat_screen instead of the log-in.
void ChatScreens::closechat() {
  MainWindow* w = &window();
  // Runs in the screen's own "Close." event.
  discard_screen(chatpanel);
  chatpanel = nullptr;
  chat_t1 = nullptr;
  chat_t2 = nullptr;
  if (!w->homepanel) return;
  w->showpanel(w->homepanel);
  if (w->homelist) w->homelist->SetFocus();
}

// Can be called with no chat begun: each timer, screen and client is tested first. Timers stop
// before the screens go, so no tick can work on cleared state.
void ChatScreens::stop_chat() {
  if (ctimer) ctimer->Stop();
  if (typing_timer) typing_timer->Stop();
  last_type = 0;
  for (auto* screen : {dipanel.get(), hatpanel.get()})
    if (screen) discard_screen(screen);
  dipanel = nullptr;
  hatpanel = nullptr;
  channels = nullptr;
  group = nullptr;
  g.chatchannels.clear();
  ++channels_generation;
  my_name_.clear();
  if (auto client = std::move(g.chatbot)) client->stop();
  g.chatbot.reset();
  // Cleared after stop, since good_to_go may run on the client's thread until then.
  g.gtg = 0;
  channelurl.clear();
  if (chatpanel) discard_screen(chatpanel);
  chatpanel = nullptr;
  chat_t1 = nullptr;
  chat_t2 = nullptr;
  convo = nullptr;
}

void ChatScreens::enter_after_login() {
  static bool entered = false;
  const char* entry = std::getenv("OLVO_CHAT_ENTRY");
  if (entered || !entry || std::string(entry) != "1") return;
  // Set before the call is queued, so a later log-in does not enter again. CallAfter lets the
  // current event finish first.
  entered = true;
  MainWindow* w = &window();
  w->CallAfter([w] { ChatScreens::of(*w).gochat(); });
}
