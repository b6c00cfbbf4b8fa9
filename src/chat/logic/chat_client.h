// The chat client: signs in to the chat service, keeps its event stream open on a thread of its
// own and carries out the channel operations (the protocol is docs/chat-protocol.md).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "chat/logic/chat_records.h"

namespace chat {

// The service refused the user name or the password. Its text names neither.
class WrongCredentials : public std::runtime_error {
 public:
  WrongCredentials()
      : std::runtime_error("The chat service did not accept the user name or password.") {}
};

struct ClientOptions {
  std::string chat_url;  // https, or http to a loopback host
  std::string user_agent;
  std::chrono::milliseconds sign_in_timeout{15000};
  std::chrono::milliseconds request_timeout{10000};
  // The stream is opened anew when it ends or stays silent this long (the service sends a
  // keep-alive line every 15 seconds).
  std::chrono::milliseconds silence{45000};
  // The pause before the next attempt doubles from the first to the last.
  std::chrono::milliseconds first_retry{1000};
  std::chrono::milliseconds max_retry{30000};
};

// Called on the client's event thread.
struct Handlers {
  std::function<void()> ready;  // once per client, on the first connection accepted
  // A later connection accepted after the stream had ended: what came meanwhile was missed.
  std::function<void()> reconnected;
  // The service refused the token on the stream (401): the connection is over for good and
  // the event loop returns.
  std::function<void()> signed_out;
  std::function<void(const Event&)> message;
  std::function<void(const Event&)> invitation;
  std::function<void(const Event&)> user_joined;
  std::function<void(const Event&)> user_left;
  std::function<void(const Event&)> user_typing;
};

class ChatClient {
 public:
  // Signs in. Throws WrongCredentials, or reddit::ApiError for every other failure (no reply:
  // RequestException; an address that is not https nor loopback http: ClientException). The
  // password is not kept; the token is kept out of every report.
  ChatClient(ClientOptions options, const std::string& username, const std::string& password);
  ~ChatClient();  // stops
  ChatClient(const ChatClient&) = delete;
  ChatClient& operator=(const ChatClient&) = delete;

  // Before start.
  void set_handlers(Handlers handlers);
  // Starts the event thread; `body` runs on it and is expected to call run_events().
  void start(std::function<void()> body);
  // The event loop: opens the stream, hands its events to the handlers and opens it again
  // whenever it ends, until stopped or signed out. Returns then.
  void run_events();
  // Ends the stream and the loop and waits for the event thread (not when called on it).
  void stop();
  bool stopped() const { return stopping_; }

  // ---- Operations: each waits for the reply, and throws reddit::ApiError on failure ----------
  std::vector<Channel> list_invitations();
  std::vector<Channel> list_channels();
  Channel create_group_channel(const std::vector<std::string>& user_names, const std::string& name);
  Channel create_direct_channel(const std::string& user_name);
  Channel accept_invitation(const std::string& channel_url);
  void decline_invitation(const std::string& channel_url);
  // At most 40, the newest first.
  std::vector<Message> get_messages(const std::string& channel_url);
  void send_text(const std::string& channel_url, const std::string& text);
  void send_emoji(const std::string& channel_url, const std::string& key);
  void leave(const std::string& channel_url);
  void invite(const std::string& channel_url, const std::vector<std::string>& nicknames);
  void typing_start(const std::string& channel_url);
  void typing_stop(const std::string& channel_url);

  // One operation by name: its "result".
  nlohmann::json op(const std::string& name, const nlohmann::json& args);

 private:
  enum class Outcome { accepted, not_accepted, signed_out };
  // One connection of the stream: accepted when its ready line came.
  Outcome connect_once();
  void dispatch_event(const Event& e);
  bool pause(std::chrono::milliseconds how_long);  // false when stopped meanwhile

  ClientOptions options_;
  std::string token_;
  Handlers handlers_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> cancel_{false};
  bool ready_reported_ = false;  // event thread only
  std::mutex pause_mutex_;
  std::condition_variable pause_cv_;
};

// Whether `url` may carry a password: https, or http to 127.0.0.0/8, localhost or [::1].
bool acceptable_chat_url(const std::string& url);

}  // namespace chat
