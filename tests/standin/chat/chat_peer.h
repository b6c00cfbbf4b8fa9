// The stand-in chat service: the project's chat protocol (docs/chat-protocol.md) on 127.0.0.1,
// with a small world of users and channels, people the tests make speak, and recorded requests.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace standin {

// One request as the peer received it.
struct ChatRequest {
  std::string method;
  std::string path;                                          // "sign_in", "events", "ops/send_text"
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
  std::string body;
  std::chrono::steady_clock::time_point at;               // when it came
  nlohmann::json json = nullptr;                          // a JSON body
  std::vector<std::pair<std::string, std::string>> form;  // a form body, decoded
  std::string header(const std::string& name) const;
  std::string form_value(const std::string& name) const;
};

// How a path fails; `times` < 0: every time.
struct ChatFailure {
  int status = 500;
  std::string kind = "server_error";
  std::string message = "The chat service failed.";
  int times = -1;
};

class ChatPeer {
 public:
  // Loads users and channels from a fixture (the project's by default) and listens on a free
  // port of 127.0.0.1 (or `port`).
  explicit ChatPeer(const std::string& fixture = default_fixture(), int port = 0);
  ~ChatPeer();
  ChatPeer(const ChatPeer&) = delete;
  ChatPeer& operator=(const ChatPeer&) = delete;

  static std::string default_fixture();
  std::string chat_url() const;  // http://127.0.0.1:PORT
  int port() const { return port_; }

  // ---- Others in the world: each event goes to the members' open streams --------------------
  // A message of `user` (none: the service's own) on a channel; every member hears it,
  // the sender too.
  void send_as(const std::optional<std::string>& user, const std::string& channel_url,
               const std::string& text);
  void emoji_as(const std::string& user, const std::string& channel_url, const std::string& key);
  void join(const std::string& user, const std::string& channel_url);
  void leave(const std::string& user, const std::string& channel_url);
  void type(const std::string& user, const std::string& channel_url);
  // `from` invites `to` to a channel.
  void invite(const std::string& from, const std::string& to, const std::string& channel_url);
  // Adds channels in the fixture's form ({"channels": [...]}).
  void load(const nlohmann::json& more);
  // The next history read of `channel_url` first takes this message, which every member hears,
  // as one sent while the history is being read.
  void message_during_history(const std::string& user, const std::string& channel_url,
                              const std::string& text);
  // Whether messages stored from now on carry a message_id, in their event and in the history
  // (true at first; false stands for a service that sends none). A fixture message written with
  // "message_id": null has none either.
  void give_message_ids(bool give);

  // ---- The connection ------------------------------------------------------------------------
  // While held, a new event stream gets no "ready" line.
  void hold_ready(bool hold);
  // Ends the hold and sends "ready" on every open stream.
  void release_ready();
  // Ends every open event stream abruptly.
  void cut_streams();
  // Forgets every token it gave out (a sign-in is needed again) and ends the open streams.
  void revoke_tokens();
  int open_streams() const;
  // The keep-alive line's interval (15 s by default).
  void set_keep_alive(std::chrono::milliseconds every);

  // ---- Slow replies --------------------------------------------------------------------------
  // The replies of the operations named ("get_messages", …) are worked out at once and then
  // held for `delay`, or until release_delayed().
  void delay_ops(std::vector<std::string> ops, std::chrono::milliseconds delay);
  // Sends the held replies now, and holds no more.
  void release_delayed();
  // How many replies are held now.
  int delayed_replies() const;

  // ---- Failures and records ------------------------------------------------------------------
  void fail(const std::string& path, ChatFailure failure);
  void clear_failures();
  std::vector<ChatRequest> requests() const;
  std::vector<ChatRequest> requests_to(const std::string& path) const;
  void clear_requests();

  // A channel as `user` sees it (null when it does not exist).
  nlohmann::json channel_for(const std::string& user, const std::string& channel_url) const;

 private:
  struct Member {
    std::string nickname;
    std::string state;  // "joined" or "invited"
    std::string inviter;
  };
  struct Stored {
    std::optional<std::string> user;
    std::string text;
    std::string emoji;
    long long id = 0;  // given when stored; 0: none (a service that sends none)
  };
  struct Pending {
    std::string user, channel_url, text;
  };
  struct Channel {
    std::string url;
    std::string name;
    std::vector<Member> members;
    std::vector<Stored> messages;  // oldest first
  };
  struct Stream {
    std::string user;
    std::vector<std::string> lines;
    bool cut = false;
  };

  void handle(const httplib::Request& req, httplib::Response& res);
  void events(const std::string& user, httplib::Response& res);
  // Runs one operation for `user` under the lock; throws OpError.
  nlohmann::json run_op(const std::string& user, const std::string& op, const nlohmann::json& a);
  Channel& channel(const std::string& url);
  const Channel* find_channel(const std::string& url) const;
  Member* member(Channel& c, const std::string& user);
  bool user_exists(const std::string& user) const;
  nlohmann::json channel_json(const Channel& c, const std::string& user) const;
  static nlohmann::json message_json(const Stored& m);
  // Hands an event line to the open streams of `users`.
  void deliver(const std::vector<std::string>& users, const nlohmann::json& event);
  std::vector<std::string> members_of(const Channel& c, bool joined_only = true) const;
  void post_message(Channel& c, Stored m);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::pair<std::string, std::string>> passwords_;  // user, password
  std::vector<std::pair<std::string, std::string>> tokens_;     // token, user
  std::vector<Channel> channels_;
  std::vector<std::shared_ptr<Stream>> streams_;
  std::vector<ChatRequest> recorded_;
  std::vector<std::pair<std::string, ChatFailure>> failures_;
  bool hold_ready_ = false;
  bool stopping_ = false;
  std::chrono::milliseconds keep_alive_{15000};
  int next_channel_ = 1;
  long long next_message_ = 1000;
  std::vector<Pending> during_history_;
  bool give_ids_ = true;
  std::vector<std::string> delayed_ops_;
  std::chrono::milliseconds delay_{0};
  int release_round_ = 0;  // counted up by every release, which ends the waits begun before it
  int delayed_ = 0;

  std::unique_ptr<httplib::Server> http_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace standin
