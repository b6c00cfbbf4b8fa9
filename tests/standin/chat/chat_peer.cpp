/*
 * Plays a chat service on the loopback address, with its state in memory, so that tests can act as
 * its users and disturb it. A request is recorded, checked against the scripted failures, and then
 * signs a user in, opens an event stream or runs an operation. Operations and scripting methods
 * change the same channels and queue events on the open streams of the users concerned, and each
 * stream's reply writes its queue out. One mutex guards channels, tokens, streams and settings;
 * one condition variable wakes waiting streams and delayed replies. A client needs the token from
 * sign_in before anything else is answered.
 */
#include "standin/chat/chat_peer.h"

#include <httplib.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <stdexcept>

#include "olvo_paths.h"
#include "standin/server.h"
#include "standin/world/shapes.h"

namespace standin {
namespace {

using shapes::lower;

// Compares names exactly and returns the first match. A missing name gives an empty text, so
// callers cannot tell it from an empty value.
template <class Pairs>
std::string find_in(const Pairs& pairs, const std::string& name) {
  for (const auto& [k, v] : pairs)
    if (k == name) return v;
  return {};
}

// A failure of an operation, answered as {"error": {"kind", "message"}}.
struct OpError : std::runtime_error {
  // Operations throw this while the mutex is held, and handle turns it into the error reply.
  // Scripting methods that name an unknown channel let it reach the test instead.
  OpError(int s, std::string k, const std::string& message)
      : std::runtime_error(message), status(s), kind(std::move(k)) {}
  int status;
  std::string kind;
};

void answer_error(httplib::Response& res, int status, const std::string& kind,
                  const std::string& message) {
  res.status = status;
  res.set_content(nlohmann::json{{"error", {{"kind", kind}, {"message", message}}}}.dump(),
                  "application/json");
}

// Gives "chat-" and 32 hexadecimal digits, 37 characters in all. The generator is shared by all
// peers in the process, so it has a lock of its own instead of relying on one peer's mutex.
std::string random_token() {
  static std::mutex lock;
  static std::mt19937_64 random{std::random_device{}()};
  std::lock_guard guard(lock);
  static const char digits[] = "0123456789abcdef";
  std::string out = "chat-";
  for (int i = 0; i < 32; ++i) out += digits[random() % 16];
  return out;
}

// The test for the key must come before the indexing, which on a constant object is undefined for
// a missing key. An empty text is accepted here; an operation that cannot use one checks for it
// itself.
std::string text_arg(const nlohmann::json& a, const char* key) {
  if (!a.is_object() || !a.contains(key) || !a[key].is_string())
    throw OpError{400, "bad_request", std::string("\"") + key + "\" must be a text."};
  return a[key].get<std::string>();
}

// One entry that is not a text rejects the whole list. An empty list passes, and the operations
// refuse it with a message of their own.
std::vector<std::string> names_arg(const nlohmann::json& a, const char* key) {
  if (!a.is_object() || !a.contains(key) || !a[key].is_array())
    throw OpError{400, "bad_request", std::string("\"") + key + "\" must be a list of names."};
  std::vector<std::string> out;
  for (const auto& n : a[key]) {
    if (!n.is_string()) throw OpError{400, "bad_request", "A name must be a text."};
    out.push_back(n.get<std::string>());
  }
  return out;
}

}  // namespace

// Header names are stored in lower case by handle, so lowering the wanted name makes the lookup
// ignore case. Form names are compared as they are.
std::string ChatRequest::header(const std::string& name) const {
  return find_in(headers, lower(name));
}
std::string ChatRequest::form_value(const std::string& name) const { return find_in(form, name); }

std::string ChatPeer::default_fixture() {
  return std::string(OLVO_FIXTURES_DIR) + "/standin/chat.json";
}

ChatPeer::ChatPeer(const std::string& fixture, int port)
    : http_(std::make_unique<httplib::Server>()) {
  nlohmann::json doc;
  std::ifstream in(fixture);
  if (!in) throw std::runtime_error("the chat fixture cannot be read: " + fixture);
  in >> doc;
  // Users come only from this fixture, as load adds nothing but channels. A user without a
  // password can be invited and chatted with, but cannot sign in.
  for (const auto& u : doc.at("users"))
    passwords_.emplace_back(u.at("name").get<std::string>(), u.value("password", std::string()));
  load(doc);

  auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
  http_->Get(".*", handler);
  http_->Post(".*", handler);
  // One request per connection, so a client has to connect again for its next one.
  http_->set_keep_alive_max_count(1);
  // A positive port is used as given or the start fails; zero or less lets the system choose a
  // free one. Both failures end up as -1 and are caught by the test below.
  port_ = port > 0 ? (http_->bind_to_port("127.0.0.1", port) ? port : -1)
                   : http_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("the stand-in chat cannot listen on 127.0.0.1");
  // Listening blocks until the server is stopped, so it gets a thread. The port is bound before
  // that, which makes chat_url valid as soon as the constructor returns.
  thread_ = std::thread([this] { http_->listen_after_bind(); });
  // Waits up to about five seconds, in steps of a millisecond, for the server thread to report
  // that it is running.
  for (int i = 0; i < 5000 && !http_->is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The flag is set under the mutex, so a waiter cannot miss it between its test and its sleep.
// Streams and delayed replies are woken before the join, which would otherwise have to wait for
// them to run out.
ChatPeer::~ChatPeer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  http_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string ChatPeer::chat_url() const { return "http://127.0.0.1:" + std::to_string(port_); }

// Adds to the channels already there and sends no events, so clients see the additions only when
// they next ask.
void ChatPeer::load(const nlohmann::json& more) {
  std::lock_guard lock(mutex_);
  if (!more.contains("channels")) return;
  for (const auto& c : more["channels"]) {
    Channel ch;
    ch.url = c.value("channel_url", "");
    // Only a channel without an address of its own uses up a number.
    if (ch.url.empty()) ch.url = "channel-" + std::to_string(next_channel_++);
    ch.name = c.value("name", "");
    for (const auto& m : c.value("members", nlohmann::json::array()))
      ch.members.push_back({m.at("nickname").get<std::string>(), m.value("state", "joined"),
                            m.value("inviter", "")});
    for (const auto& m : c.value("messages", nlohmann::json::array())) {
      Stored s;
      // A message whose user is null or absent keeps an empty sender, which is later written as
      // null.
      if (m.contains("user") && m["user"].is_string()) s.user = m["user"].get<std::string>();
      s.text = m.value("message", "");
      s.emoji = m.value("emoji", "");
      // An explicit null gives the message no number, kept as 0. Otherwise it gets the next
      // number, whatever value the fixture holds.
      if (!(m.contains("message_id") && m["message_id"].is_null())) s.id = next_message_++;
      ch.messages.push_back(std::move(s));
    }
    // "repeat": that many numbered messages of one member, for long histories.
    if (c.contains("repeat")) {
      const auto& r = c["repeat"];
      // A count of 3 with the text "hi" adds "hi 1", "hi 2" and "hi 3" after the listed messages,
      // so these are the newest in the history.
      for (int i = 1; i <= r.value("count", 0); ++i)
        ch.messages.push_back({r.value("user", ""),
                               r.value("message", "") + " " + std::to_string(i), "",
                               next_message_++});
    }
    channels_.push_back(std::move(ch));
  }
}

void ChatPeer::handle(const httplib::Request& req, httplib::Response& res) {
  ChatRequest r;
  r.method = req.method;
  // Drops the leading slash, so "/ops/leave" is recorded and compared as "ops/leave". Failures
  // must be scripted in the same form.
  r.path = req.path.size() > 1 ? req.path.substr(1) : std::string();
  for (const auto& [k, v] : req.headers) r.headers.emplace_back(lower(k), v);
  r.body = req.body;
  r.at = std::chrono::steady_clock::now();
  if (lower(find_in(r.headers, "content-type")).find("json") != std::string::npos) {
    // Text that cannot be parsed leaves json null, and an operation then sees an empty argument
    // object and complains about the first argument it lacks.
    try {
      r.json = nlohmann::json::parse(req.body);
    } catch (const std::exception&) {
    }
  } else if (!req.body.empty()) {
    for (auto& p : parse_pairs(req.body)) r.form.push_back(std::move(p));
  }

  // The lock is held from here to the reply, so operations run one at a time. Only opening a
  // stream and waiting in a delayed reply give it up.
  std::unique_lock lock(mutex_);
  // Recording comes before failures and sign-in checks, so refused requests are recorded too.
  recorded_.push_back(r);
  for (auto it = failures_.begin(); it != failures_.end(); ++it) {
    if (it->first != r.path) continue;
    // Copied before the counter is touched, since the entry may be erased in the next step. With
    // times at 2 two requests fail and the entry goes; with 0 it stays until clear_failures.
    const ChatFailure f = it->second;
    if (it->second.times > 0 && --it->second.times == 0) failures_.erase(it);
    answer_error(res, f.status, f.kind, f.message);
    return;
  }

  if (r.method == "POST" && r.path == "sign_in") {
    const std::string user = r.form_value("username");
    const std::string password = r.form_value("password");
    const auto known = std::find_if(passwords_.begin(), passwords_.end(),
                                    [&](const auto& p) { return p.first == user; });
    // An empty password is refused even if it equals the stored one, which is what keeps users
    // without a password out.
    if (known == passwords_.end() || known->second != password || password.empty()) {
      answer_error(res, 401, "wrong_credentials", "Wrong user name or password.");
      return;
    }
    const std::string token = random_token();
    // Earlier tokens of the same user stay valid, so several clients can be signed in as one user.
    tokens_.emplace_back(token, user);
    res.set_content(nlohmann::json{{"token", token}}.dump(), "application/json");
    return;
  }

  std::string auth = r.header("authorization");
  // The scheme is compared without regard to case: "Bearer abc" gives "abc". Another scheme or a
  // shorter header gives an empty token, which matches nobody.
  std::string token = lower(auth.substr(0, 7)) == "bearer " ? auth.substr(7) : std::string();
  const auto who = std::find_if(tokens_.begin(), tokens_.end(),
                                [&](const auto& t) { return !token.empty() && t.first == token; });
  if (who == tokens_.end()) {
    answer_error(res, 401, "invalid_token", "Sign in first.");
    return;
  }
  const std::string user = who->second;

  if (r.method == "GET" && r.path == "events") {
    // events takes the same mutex itself, and locking it twice in one thread would hang.
    lock.unlock();
    events(user, res);
    return;
  }
  if (r.method == "POST" && r.path.rfind("ops/", 0) == 0) {
    try {
      const nlohmann::json args = r.json.is_null() ? nlohmann::json::object() : r.json;
      const std::string op = r.path.substr(4);
      // The operation takes effect, and its events go out, before any delay. Only the reply is
      // late, so a client can see the event of its own message before the answer to sending it.
      nlohmann::json result = run_op(user, op, args);
      if (std::find(delayed_ops_.begin(), delayed_ops_.end(), op) != delayed_ops_.end()) {
        ++delayed_;
        // The wait gives up the mutex, so other requests go on meanwhile. It ends after the delay,
        // at the stop, or when release_round_ moves on from the number noted here.
        wake_.wait_for(lock, delay_, [&, round = release_round_] {
          return stopping_ || release_round_ != round;
        });
        --delayed_;
      }
      res.set_content(nlohmann::json{{"result", result}}.dump(), "application/json");
    } catch (const OpError& e) {
      answer_error(res, e.status, e.kind, e.what());
    }
    return;
  }
  // Reached only with a valid token; without one, an unknown path is answered with 401.
  answer_error(res, 404, "not_found", "No such path.");
}

// The stream is registered before the reply starts, so events from then on are queued even if the
// first write comes later.
void ChatPeer::events(const std::string& user, httplib::Response& res) {
  auto stream = std::make_shared<Stream>();
  stream->user = user;
  {
    std::lock_guard lock(mutex_);
    // While ready is held back the stream opens silently, and release_ready supplies the line.
    if (!hold_ready_) stream->lines.push_back(nlohmann::json{{"type", "ready"}}.dump() + "\n");
    streams_.push_back(stream);
  }
  res.set_chunked_content_provider(
      "application/x-ndjson",
      [this, stream, last = std::chrono::steady_clock::now()](size_t,
                                                              httplib::DataSink& sink) mutable {
        std::unique_lock lock(mutex_);
        // Short waits, so that a changed keep-alive interval or a stop is seen soon.
        wake_.wait_for(lock, std::chrono::milliseconds(100),
                       [&] { return stopping_ || stream->cut || !stream->lines.empty(); });
        if (stopping_ || stream->cut) return false;  // ends the reply without its last chunk
        // All waiting lines go out in one write, and the queue is emptied under the same lock, so
        // no line is lost or sent twice.
        std::string out;
        for (auto& l : stream->lines) out += l;
        stream->lines.clear();
        const auto now = std::chrono::steady_clock::now();
        // Nothing to send yet: returning true without writing makes the server call this function
        // again. With an interval of one second, an idle stream passes here about ten times for
        // each empty line.
        if (out.empty() && now - last < keep_alive_) return true;
        if (out.empty()) out = "\n";  // keeps the connection open
        last = now;
        // Writing can block on a slow reader, so the mutex is given up first and the rest of the
        // service goes on.
        lock.unlock();
        if (!sink.write(out.data(), out.size())) {
          std::lock_guard again(mutex_);
          // The reader is gone. Marking the stream stops deliver from queuing more and
          // open_streams from counting it until it is removed.
          stream->cut = true;
          return false;
        }
        return true;
      },
      [this, stream](bool) {
        // Runs when the reply is over, whichever way it ended, and takes the stream off the list.
        std::lock_guard lock(mutex_);
        std::erase(streams_, stream);
      });
}

// The caller must hold the mutex. A user with two open streams gets the line on both; one without
// a stream misses it, as nothing is kept for later.
void ChatPeer::deliver(const std::vector<std::string>& users, const nlohmann::json& event) {
  const std::string line = event.dump() + "\n";
  for (auto& s : streams_)
    if (!s->cut && std::find(users.begin(), users.end(), s->user) != users.end())
      s->lines.push_back(line);
  wake_.notify_all();
}

std::vector<std::string> ChatPeer::members_of(const Channel& c, bool joined_only) const {
  std::vector<std::string> out;
  for (const auto& m : c.members)
    if (!joined_only || m.state == "joined") out.push_back(m.nickname);
  return out;
}

// For callers to whom an unknown channel is an error; find_channel returns null instead. The
// reference may be used only while the mutex is held.
ChatPeer::Channel& ChatPeer::channel(const std::string& url) {
  for (auto& c : channels_)
    if (c.url == url) return c;
  throw OpError{404, "not_found", "There is no such channel."};
}

const ChatPeer::Channel* ChatPeer::find_channel(const std::string& url) const {
  for (const auto& c : channels_)
    if (c.url == url) return &c;
  return nullptr;
}

ChatPeer::Member* ChatPeer::member(Channel& c, const std::string& user) {
  for (auto& m : c.members)
    if (m.nickname == user) return &m;
  return nullptr;
}

bool ChatPeer::user_exists(const std::string& user) const {
  return std::any_of(passwords_.begin(), passwords_.end(),
                     [&](const auto& p) { return p.first == user; });
}

// Optional parts are left out and not sent empty: no message_id for id 0, no data without an
// emoji. A missing sender, however, is written as null.
nlohmann::json ChatPeer::message_json(const Stored& m) {
  nlohmann::json j = {{"user", m.user ? nlohmann::json{{"nickname", *m.user}} : nlohmann::json()},
                      {"message", m.text}};
  if (m.id != 0) j["message_id"] = m.id;
  if (!m.emoji.empty()) j["data"] = {{"v1", {{"snoomoji", m.emoji}}}};
  return j;
}

// The state and the inviter are those of the given user, so two members can get different answers
// for one channel. A user who is not in it gets an empty state and a null inviter.
nlohmann::json ChatPeer::channel_json(const Channel& c, const std::string& user) const {
  nlohmann::json members = nlohmann::json::array();
  std::string state, inviter;
  for (const auto& m : c.members) {
    members.push_back({{"nickname", m.nickname}});
    if (m.nickname == user) {
      state = m.state;
      inviter = m.inviter;
    }
  }
  return {
      {"channel_url", c.url},
      {"name", c.name},
      {"members", members},
      {"member_state", state},
      {"inviter", inviter.empty() ? nlohmann::json() : nlohmann::json{{"nickname", inviter}}},
      {"last_message", c.messages.empty() ? nlohmann::json() : message_json(c.messages.back())}};
}

nlohmann::json ChatPeer::channel_for(const std::string& user, const std::string& url) const {
  std::lock_guard lock(mutex_);
  const Channel* c = find_channel(url);
  return c ? channel_json(*c, user) : nlohmann::json();
}

// The caller must hold the mutex. The number is given here and overrides any in m; with give_ids_
// off it is 0 and the counter stands still.
void ChatPeer::post_message(Channel& c, Stored m) {
  m.id = give_ids_ ? next_message_++ : 0;
  nlohmann::json event = {{"type", "message"},
                          {"channel_url", c.url},
                          {"user", m.user ? nlohmann::json{{"name", *m.user}, {"nickname", *m.user}}
                                          : nlohmann::json()},
                          {"message", m.text}};
  if (m.id != 0) event["message_id"] = m.id;
  if (!m.emoji.empty()) event["data"] = {{"v1", {{"snoomoji", m.emoji}}}};
  // The event is complete by now, so the message can be moved away. The sender's own streams
  // receive the event too if the sender is a member.
  c.messages.push_back(std::move(m));
  deliver(members_of(c), event);
}

// Runs under the mutex held by handle. It returns the result, null where there is nothing to tell,
// or throws an OpError.
nlohmann::json ChatPeer::run_op(const std::string& user, const std::string& op,
                                const nlohmann::json& a) {
  // An invitation is not enough: a user must have accepted it before reading, writing, inviting or
  // leaving.
  auto joined = [&](const std::string& url) -> Channel& {
    Channel& c = channel(url);
    Member* m = member(c, user);
    if (!m || m->state != "joined")
      throw OpError{403, "forbidden", "You are not a member of this channel."};
    return c;
  };
  auto listing = [&](const std::string& state) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& c : channels_) {
      auto it = std::find_if(c.members.begin(), c.members.end(),
                             [&](const Member& m) { return m.nickname == user; });
      if (it != c.members.end() && it->state == state) out.push_back(channel_json(c, user));
    }
    return out;
  };
  auto create = [&](const std::string& name, const std::vector<std::string>& others) {
    if (others.empty()) throw OpError{400, "bad_request", "A chat needs someone to chat with."};
    // All names are checked before the channel is made, so one unknown name leaves nothing behind.
    for (const auto& o : others)
      if (!user_exists(o)) throw OpError{400, "unknown_user", "There is no user " + o + "."};
    Channel c;
    c.url = "channel-" + std::to_string(next_channel_++);
    c.name = name;
    c.members.push_back({user, "joined", ""});
    // The others are members at once, without an invitation or an event. The creator's own name in
    // the list is skipped, as the creator has already been added.
    for (const auto& o : others)
      if (o != user) c.members.push_back({o, "joined", ""});
    channels_.push_back(c);
    return channel_json(channels_.back(), user);
  };

  if (op == "list_invitations") return listing("invited");
  if (op == "list_channels") return listing("joined");
  if (op == "create_group_channel") return create(text_arg(a, "name"), names_arg(a, "user_names"));
  if (op == "create_direct_channel") return create("", {text_arg(a, "user_name")});

  // Every operation from here on needs a channel. An unknown operation without a channel_url is
  // therefore answered with bad_request and not with unknown_operation.
  const std::string url = text_arg(a, "channel_url");
  if (op == "accept_invitation" || op == "decline_invitation") {
    Channel& c = channel(url);
    Member* m = member(c, user);
    if (!m || m->state != "invited")
      throw OpError{409, "not_invited", "There is no invitation to this channel."};
    if (op == "decline_invitation") {
      // Declining removes the entry without an event, so the user can be invited again later.
      std::erase_if(c.members, [&](const Member& x) { return x.nickname == user; });
      return nullptr;
    }
    m->state = "joined";
    // The accepting user is taken off the list, as the reply already tells that client; only the
    // others get the event.
    auto others = members_of(c);
    std::erase(others, user);
    deliver(others,
            {{"type", "user_joined"}, {"channel_url", url}, {"user", {{"nickname", user}}}});
    return channel_json(c, user);
  }
  if (op == "get_messages") {
    Channel& c = joined(url);
    // Scripted messages are posted before the history is gathered. Each one thus arrives both as
    // an event and in this reply, and is then dropped, so it happens once.
    for (auto it = during_history_.begin(); it != during_history_.end();) {
      if (it->channel_url != url) {
        ++it;
        continue;
      }
      post_message(c, {it->user, it->text, ""});
      it = during_history_.erase(it);
    }
    nlohmann::json out = nlohmann::json::array();
    // Newest first and at most 40: of 45 messages the reply holds the 45th down to the 6th.
    for (auto it = c.messages.rbegin(); it != c.messages.rend() && out.size() < 40; ++it)
      out.push_back(message_json(*it));
    return out;
  }
  if (op == "send_text") {
    Channel& c = joined(url);
    post_message(c, {user, text_arg(a, "text"), ""});
    return nullptr;
  }
  if (op == "send_emoji") {
    Channel& c = joined(url);
    const std::string key = text_arg(a, "key");
    // An empty emoji marks a plain text message in the store, so it cannot be sent as a key.
    if (key.empty()) throw OpError{400, "bad_request", "An emoji needs a key."};
    post_message(c, {user, "", key});
    return nullptr;
  }
  if (op == "leave") {
    Channel& c = joined(url);
    // Removed before the event is delivered, so the user who leaves is not told.
    std::erase_if(c.members, [&](const Member& x) { return x.nickname == user; });
    deliver(members_of(c),
            {{"type", "user_left"}, {"channel_url", url}, {"user", {{"nickname", user}}}});
    return nullptr;
  }
  if (op == "invite") {
    Channel& c = joined(url);
    const auto names = names_arg(a, "nicknames");
    if (names.empty()) throw OpError{400, "bad_request", "Name someone to invite."};
    // Checked in a loop of its own, so one unknown name means that nobody is invited.
    for (const auto& n : names)
      if (!user_exists(n)) throw OpError{400, "unknown_user", "There is no user " + n + "."};
    for (const auto& n : names) {
      // Members and those already invited are passed over without a second event, which also
      // covers a name given twice.
      if (member(c, n)) continue;
      c.members.push_back({n, "invited", user});
      deliver({n},
              {{"type", "invitation"}, {"channel_url", url}, {"inviter", {{"nickname", user}}}});
    }
    return nullptr;
  }
  if (op == "typing_start" || op == "typing_stop") {
    Channel& c = joined(url);
    // Only the start is passed on. A stop needs membership as well but sends nothing.
    if (op == "typing_start") {
      auto others = members_of(c);
      std::erase(others, user);
      deliver(others,
              {{"type", "user_typing"}, {"channel_url", url}, {"data", {{"nickname", user}}}});
    }
    return nullptr;
  }
  throw OpError{404, "unknown_operation", "There is no operation " + op + "."};
}

// ---- Scripting -------------------------------------------------------------------------------

void ChatPeer::send_as(const std::optional<std::string>& user, const std::string& url,
                       const std::string& text) {
  // No membership is asked for here, so a test can post as anyone, or with no sender at all.
  std::lock_guard lock(mutex_);
  post_message(channel(url), {user, text, ""});
}

void ChatPeer::emoji_as(const std::string& user, const std::string& url, const std::string& key) {
  std::lock_guard lock(mutex_);
  post_message(channel(url), {user, "", key});
}

// Unlike accepting an invitation, this needs neither an invitation nor a known user, and the event
// goes to the joining user too.
void ChatPeer::join(const std::string& user, const std::string& url) {
  std::lock_guard lock(mutex_);
  Channel& c = channel(url);
  if (Member* m = member(c, user)) {
    m->state = "joined";
  } else {
    c.members.push_back({user, "joined", ""});
  }
  deliver(members_of(c),
          {{"type", "user_joined"}, {"channel_url", url}, {"user", {{"nickname", user}}}});
}

// The event is sent even if the user was not in the channel.
void ChatPeer::leave(const std::string& user, const std::string& url) {
  std::lock_guard lock(mutex_);
  Channel& c = channel(url);
  std::erase_if(c.members, [&](const Member& x) { return x.nickname == user; });
  deliver(members_of(c),
          {{"type", "user_left"}, {"channel_url", url}, {"user", {{"nickname", user}}}});
}

void ChatPeer::type(const std::string& user, const std::string& url) {
  std::lock_guard lock(mutex_);
  Channel& c = channel(url);
  auto others = members_of(c);
  std::erase(others, user);
  deliver(others, {{"type", "user_typing"}, {"channel_url", url}, {"data", {{"nickname", user}}}});
}

void ChatPeer::invite(const std::string& from, const std::string& to, const std::string& url) {
  std::lock_guard lock(mutex_);
  Channel& c = channel(url);
  if (!member(c, to)) c.members.push_back({to, "invited", from});
  // Sent even to someone who is already in the channel, unlike the invite operation, so a test can
  // repeat an invitation.
  deliver({to}, {{"type", "invitation"}, {"channel_url", url}, {"inviter", {{"nickname", from}}}});
}

void ChatPeer::message_during_history(const std::string& user, const std::string& url,
                                      const std::string& text) {
  std::lock_guard lock(mutex_);
  during_history_.push_back({user, url, text});
}

// Affects messages posted from now on; stored ones keep their numbers.
void ChatPeer::give_message_ids(bool give) {
  std::lock_guard lock(mutex_);
  give_ids_ = give;
}

// Names are given without "ops/". The list replaces the former one, and replies already waiting
// keep their old delay.
void ChatPeer::delay_ops(std::vector<std::string> ops, std::chrono::milliseconds delay) {
  std::lock_guard lock(mutex_);
  delayed_ops_ = std::move(ops);
  delay_ = delay;
}

void ChatPeer::release_delayed() {
  {
    std::lock_guard lock(mutex_);
    delayed_ops_.clear();
    // Wakes the replies that are waiting now. With the list emptied, later ones are not delayed at
    // all.
    ++release_round_;
  }
  wake_.notify_all();
}

// Counts the replies held back at this moment, so a test can wait until one is really pending
// before it acts.
int ChatPeer::delayed_replies() const {
  std::lock_guard lock(mutex_);
  return delayed_;
}

// Signs everyone out: open streams end, and the next request with an old token gets 401. A client
// has to sign in again, which it need not do after cut_streams.
void ChatPeer::revoke_tokens() {
  {
    std::lock_guard lock(mutex_);
    tokens_.clear();
    for (auto& s : streams_) s->cut = true;
  }
  wake_.notify_all();
}

// Concerns streams opened later; those already open have had their line.
void ChatPeer::hold_ready(bool hold) {
  std::lock_guard lock(mutex_);
  hold_ready_ = hold;
}

void ChatPeer::release_ready() {
  std::lock_guard lock(mutex_);
  hold_ready_ = false;
  // Goes to all streams on the list, including any that already had a ready line.
  for (auto& s : streams_) s->lines.push_back(nlohmann::json{{"type", "ready"}}.dump() + "\n");
  wake_.notify_all();
}

void ChatPeer::cut_streams() {
  {
    std::lock_guard lock(mutex_);
    for (auto& s : streams_) s->cut = true;
  }
  wake_.notify_all();
}

// A cut stream stays on the list until its reply has ended, so it is left out of the count here.
int ChatPeer::open_streams() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(
      std::count_if(streams_.begin(), streams_.end(), [](const auto& s) { return !s->cut; }));
}

// Open streams notice the new interval within about 100 milliseconds, as they read it again after
// every short wait.
void ChatPeer::set_keep_alive(std::chrono::milliseconds every) {
  std::lock_guard lock(mutex_);
  keep_alive_ = every;
}

// Failures for one path are used in the order they were added: the second comes into play once the
// first has run out.
void ChatPeer::fail(const std::string& path, ChatFailure failure) {
  std::lock_guard lock(mutex_);
  failures_.emplace_back(path, std::move(failure));
}

void ChatPeer::clear_failures() {
  std::lock_guard lock(mutex_);
  failures_.clear();
}

// Hands out a copy, since requests go on being recorded while a test looks at the list.
std::vector<ChatRequest> ChatPeer::requests() const {
  std::lock_guard lock(mutex_);
  return recorded_;
}

std::vector<ChatRequest> ChatPeer::requests_to(const std::string& path) const {
  std::lock_guard lock(mutex_);
  std::vector<ChatRequest> out;
  for (const auto& r : recorded_)
    if (r.path == path) out.push_back(r);
  return out;
}

void ChatPeer::clear_requests() {
  std::lock_guard lock(mutex_);
  recorded_.clear();
}

}  // namespace standin
