/*
 * Signs in with a single POST, then uses the token it gets on two separate paths: JSON operations,
 * each a POST that blocks its caller, and a long-lived event stream whose lines reach the handlers
 * on the event thread. The handlers are read there without a lock, so they must be set before the
 * thread starts. run_events loops over connect_once, which passes the stream through LineSink to
 * dispatch_event, and it waits between attempts. stop ends this through two flags, one watched by
 * the loop and its pause, the other by the running transfer; neither affects an operation under
 * way.
 */
#include "chat/logic/chat_client.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>

#include "errors/logic/redact.h"
#include "reddit/curl_library.h"
#include "reddit/error.h"
#include "reddit/http.h"
#include "reddit/url.h"

namespace chat {
namespace {

using reddit::ApiError;
using reddit::ErrorKind;

// The cast to unsigned char matters: std::tolower is undefined for a negative char, which a byte
// above 127 can be.
std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The service's own words for a failure: {"error": {"kind", "message"}}.
std::pair<std::string, std::string> error_of(const std::string& body) {
  // A body that is not JSON ends in the catch, and so does a `kind` or `message` that is not text,
  // since value() throws on a type mismatch. Both texts are then empty.
  try {
    const auto doc = nlohmann::json::parse(body);
    if (doc.is_object() && doc.contains("error") && doc["error"].is_object()) {
      const auto& e = doc["error"];
      return {e.value("kind", std::string()), e.value("message", std::string())};
    }
  } catch (const std::exception&) {
  }
  return {};
}

// The error a reply that is not a success stands for.
ApiError failure_of(const reddit::Reply& reply) {
  // The service's own message wins over the library's. A status the library has no error for
  // becomes a ResponseException, perhaps with an empty message.
  auto error = reddit::error_for_reply(reply);
  const ErrorKind kind = error ? error->kind() : ErrorKind::ResponseException;
  std::string message = error_of(reply.body).second;
  if (message.empty() && error) message = error->message();
  return ApiError(kind, reply.status, reply.reason, reply.body, message, reply.headers);
}

// An empty body is a null value, not an error, so callers must check for an object before they
// look for a key.
nlohmann::json parse_json(const reddit::Reply& reply) {
  try {
    return reply.body.empty() ? nlohmann::json() : nlohmann::json::parse(reply.body);
  } catch (const nlohmann::json::parse_error&) {
    throw ApiError(ErrorKind::BadJSON, reply.status, reply.reason, reply.body,
                   "The chat service's reply is not JSON.", reply.headers);
  }
}

// Collects the stream's lines and hands each whole one on.
class LineSink : public reddit::http::BodySink {
 public:
  explicit LineSink(std::function<void(const std::string&)> on_line)
      : on_line_(std::move(on_line)) {}
  bool start(long status, std::optional<std::uint64_t>) override {
    // Stored before the verdict, because connect_once asks for the status after a refusal to tell
    // a 401 from the rest.
    status_ = status;
    return status >= 200 && status < 300;
  }
  // Chunks may break anywhere, so the unfinished tail waits in the buffer for the next call:
  // "ab\r\ncd" followed by "ef\n" hands on "ab", then "cdef". Blank lines are dropped.
  bool write(const char* data, std::size_t size) override {
    buffer_.append(data, size);
    std::size_t from = 0;
    for (std::size_t nl; (nl = buffer_.find('\n', from)) != std::string::npos; from = nl + 1) {
      std::string line = buffer_.substr(from, nl - from);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) on_line_(line);
    }
    buffer_.erase(0, from);
    // A line longer than any event is not one: the stream is not what it should be.
    return buffer_.size() < kMaxLine;
  }
  long status() const { return status_; }

 private:
  // 1,048,576 bytes. Compared after the whole lines are removed, so it bounds the unfinished tail
  // and not the size of a chunk.
  static constexpr std::size_t kMaxLine = 1 << 20;
  std::function<void(const std::string&)> on_line_;
  std::string buffer_;
  long status_ = 0;
};

}  // namespace

namespace {

// One part of a parsed address, or nothing when it has none.
std::optional<std::string> url_part(const reddit::http::CurlLibrary& curl, CURLU* u,
                                    CURLUPart part) {
  // curl allocates the text, so it is copied and then released with curl's own free.
  char* text = nullptr;
  if (curl.url_get(u, part, &text, 0) != CURLUE_OK || !text) return std::nullopt;
  std::string out = text;
  curl.free(text);
  return out;
}

// 127.0.0.0/8 written as four decimal numbers, as the parser leaves an IPv4 address.
bool loopback_ipv4(const std::string& host) {
  int parts = 0;
  std::size_t at = 0;
  while (at <= host.size()) {
    const std::size_t dot = std::min(host.find('.', at), host.size());
    const std::string part = host.substr(at, dot - at);
    // The length and digit tests must come before std::stoi, which would throw on an empty,
    // non-numeric or huge part.
    if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), ::isdigit) ||
        std::stoi(part) > 255)
      return false;
    if (parts == 0 && part != "127") return false;
    ++parts;
    at = dot + 1;
  }
  return parts == 4;
}

}  // namespace

bool acceptable_chat_url(const std::string& url) {
  // Parsed by the library that will make the requests, so that the host checked here is the
  // host the password goes to.
  const reddit::http::CurlLibrary* curl = reddit::http::curl_library();
  if (!curl) return false;
  std::unique_ptr<CURLU, decltype(curl->url_cleanup)> u(curl->url(), curl->url_cleanup);
  // With flags of 0 curl adds no scheme of its own, so an address written without one fails here.
  if (!u || curl->url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
  // "user@host" names the host after the "@"; an address that carries user information is
  // refused whatever it names, since it reads as another host to a person.
  for (CURLUPart part : {CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_OPTIONS})
    if (url_part(*curl, u.get(), part)) return false;
  const auto scheme = url_part(*curl, u.get(), CURLUPART_SCHEME);
  const auto host = url_part(*curl, u.get(), CURLUPART_HOST);
  if (!scheme || !host || host->empty()) return false;
  const std::string s = lower(*scheme);
  const std::string h = lower(*host);
  // https is accepted for every host; plain http has to pass the loopback test below.
  if (s == "https") return true;
  if (s != "http") return false;
  return h == "localhost" || h == "[::1]" || loopback_ipv4(h);
}

ChatClient::ChatClient(ClientOptions options, const std::string& username,
                       const std::string& password)
    : options_(std::move(options)) {
  // The paths appended later begin with "/", so trailing slashes go first. An address of nothing
  // but slashes ends up empty and counts as not configured.
  while (!options_.chat_url.empty() && options_.chat_url.back() == '/')
    options_.chat_url.pop_back();
  if (options_.chat_url.empty())
    throw ApiError(ErrorKind::ClientException, "No chat service is configured (chat_url).");
  // Checked before the request is built, so the password is never put into a transfer to a refused
  // address.
  if (!acceptable_chat_url(options_.chat_url))
    throw ApiError(ErrorKind::ClientException,
                   "The chat service must be reached over https (chat_url).");
  reddit::http::Transfer t;
  t.method = "POST";
  t.url = options_.chat_url + "/sign_in";
  t.headers = {"Content-Type: application/x-www-form-urlencoded", "Accept: application/json"};
  // Encoded, because a "&" or "=" inside a password would otherwise split the form into other
  // fields.
  t.body = "username=" + reddit::encode_form_value(username) +
           "&password=" + reddit::encode_form_value(password);
  t.user_agent = options_.user_agent;
  t.timeout_ms = static_cast<long>(options_.sign_in_timeout.count());
  t.connect_timeout_ms = t.timeout_ms;
  reddit::Reply reply;
  try {
    reply = reddit::http::perform(t);
  } catch (...) {
    // The body holds the password, so it is overwritten on the way out by exception as well as
    // after a reply.
    std::fill(t.body.begin(), t.body.end(), '\0');
    throw;
  }
  std::fill(t.body.begin(), t.body.end(), '\0');
  // Both the status and the kind must match. A 401 of another kind is reported as an ApiError by
  // the next check.
  if (reply.status == 401 && error_of(reply.body).first == "wrong_credentials")
    throw WrongCredentials();
  if (reply.status < 200 || reply.status >= 300) throw failure_of(reply);
  const auto doc = parse_json(reply);
  // The error is given an empty body instead of the reply's, so what the sign-in reply held does
  // not travel with the exception.
  if (!doc.is_object() || !doc.contains("token") || !doc["token"].is_string() ||
      doc["token"].get<std::string>().empty())
    throw ApiError(ErrorKind::BadJSON, reply.status, reply.reason, "",
                   "The chat service's sign-in reply holds no token.", reply.headers);
  token_ = doc["token"].get<std::string>();
  services::register_secret(token_);
}

// Destroying a std::thread that is still joinable terminates the program, hence the stop.
ChatClient::~ChatClient() { stop(); }

void ChatClient::set_handlers(Handlers handlers) { handlers_ = std::move(handlers); }

void ChatClient::start(std::function<void()> body) {
  // A second start is ignored, and so is one after stop, since `stopping_` is never set back.
  if (thread_.joinable() || stopping_) return;
  thread_ = std::thread(std::move(body));
}

void ChatClient::stop() {
  {
    // Set under the mutex so that the change cannot fall between the pause's test of the flag and
    // its sleep. The wake-up would be lost there, and stop would wait out the whole delay.
    std::lock_guard lock(pause_mutex_);
    stopping_ = true;
    cancel_ = true;
  }
  pause_cv_.notify_all();
  if (!thread_.joinable()) return;
  // A handler may call stop on the event thread, and a thread cannot join itself.
  if (thread_.get_id() == std::this_thread::get_id()) {
    thread_.detach();
  } else {
    thread_.join();
  }
}

bool ChatClient::pause(std::chrono::milliseconds how_long) {
  // The predicate absorbs spurious wake-ups: true comes only after the full delay, false as soon
  // as the client is stopping.
  std::unique_lock lock(pause_mutex_);
  return !pause_cv_.wait_for(lock, how_long, [&] { return stopping_.load(); });
}

void ChatClient::run_events() {
  // With the default options, attempts that keep failing are followed by pauses of 1, 2, 4, 8, 16
  // and then 30 seconds.
  std::chrono::milliseconds delay = options_.first_retry;
  while (!stopping_) {
    // Stays so when connect_once throws, which makes an exception count as a failed attempt.
    Outcome outcome = Outcome::not_accepted;
    try {
      outcome = connect_once();
    } catch (const std::exception& e) {
      // Reconnecting is the answer; the reason goes to the console, which never sees a token.
      if (!stopping_)
        std::cerr << "The chat connection ended: " << services::redact(e.what()) << "\n";
    }
    if (stopping_) break;
    if (outcome == Outcome::signed_out) {
      // Trying again with a token the service refuses would never end, and nobody would know.
      std::cerr << "The chat service no longer accepts the sign-in.\n";
      if (handlers_.signed_out) {
        // An exception leaving the thread's function would terminate the program, so the handler's
        // are caught here.
        try {
          handlers_.signed_out();
        } catch (const std::exception& error) {
          std::cerr << "The chat's sign-out could not be handled: " << error.what() << "\n";
        }
      }
      return;
    }
    // Reset before the pause and doubled after it: the first retry after a good connection waits
    // `first_retry`, the next one twice that.
    if (outcome == Outcome::accepted) delay = options_.first_retry;
    if (!pause(delay)) break;
    delay = std::min(delay * 2, options_.max_retry);
  }
}

ChatClient::Outcome ChatClient::connect_once() {
  reddit::http::Transfer t;
  t.url = options_.chat_url + "/events";
  t.headers = {"Authorization: Bearer " + token_, "Accept: application/x-ndjson"};
  t.user_agent = options_.user_agent;
  t.connect_timeout_ms = static_cast<long>(options_.request_timeout.count());
  // No limit on the total time, since the stream is meant to stay open; `idle_ms` below limits the
  // silence instead.
  t.timeout_ms = 0;
  bool accepted = false;
  LineSink sink([&](const std::string& line) {
    // Lines still in the buffer when the client is stopped are not delivered.
    if (stopping_) return;
    // Caught per line, so one unreadable line is skipped and the stream goes on.
    try {
      Event e = read_event(nlohmann::json::parse(line));
      e.received = std::chrono::steady_clock::now();
      // The ready line decides, not the status: a stream that opens with 200 but ends before it
      // still lengthens the next pause.
      if (e.type == "ready") accepted = true;
      dispatch_event(e);
    } catch (const std::exception&) {
      // Never the line itself: it may hold a message.
      std::cerr << "A chat event could not be read.\n";
    }
  });
  reddit::http::StreamControl control;
  control.cancel = &cancel_;
  control.idle_ms = static_cast<long>(options_.silence.count());
  const auto end = reddit::http::perform_stream(t, sink, control);
  if (end.end == reddit::http::StreamEnd::Refused && sink.status() == 401)
    return Outcome::signed_out;
  // A status of 0 means no reply had started, and a 2xx was no refusal by the service, so neither
  // is reported as one.
  if (end.end == reddit::http::StreamEnd::Refused && sink.status() != 0 &&
      (sink.status() < 200 || sink.status() >= 300))
    std::cerr << "The chat service refused the event stream (" << sink.status() << ").\n";
  return accepted ? Outcome::accepted : Outcome::not_accepted;
}

// Handler exceptions stop here, so a failing handler does not end the stream. Events with no
// handler set, or of an unknown type, are dropped silently.
void ChatClient::dispatch_event(const Event& e) {
  auto call = [&](const std::function<void(const Event&)>& handler) {
    if (!handler) return;
    try {
      handler(e);
    } catch (const std::exception& error) {
      std::cerr << "A chat event could not be handled: " << services::redact(error.what()) << "\n";
    }
  };
  if (e.type == "ready") {
    // The flag outlives each connection: the first ready line of the client calls `ready`, every
    // later one `reconnected`.
    if (ready_reported_) {
      if (handlers_.reconnected) {
        try {
          handlers_.reconnected();
        } catch (const std::exception& error) {
          std::cerr << "The chat's reconnection could not be handled: " << error.what() << "\n";
        }
      }
      return;
    }
    // Set before the call, so a `ready` handler that throws is not called again on the next
    // connection.
    ready_reported_ = true;
    if (handlers_.ready) {
      try {
        handlers_.ready();
      } catch (const std::exception& error) {
        std::cerr << "The chat's ready could not be handled: " << error.what() << "\n";
      }
    }
  } else if (e.type == "message") {
    call(handlers_.message);
  } else if (e.type == "invitation") {
    call(handlers_.invitation);
  } else if (e.type == "user_joined") {
    call(handlers_.user_joined);
  } else if (e.type == "user_left") {
    call(handlers_.user_left);
  } else if (e.type == "user_typing") {
    call(handlers_.user_typing);
  }
}

// A reply that is no object, or has no "result", gives null. The record readers turn null into an
// empty list or an empty channel, so callers see no exception for it.
nlohmann::json ChatClient::op(const std::string& name, const nlohmann::json& args) {
  reddit::http::Transfer t;
  t.method = "POST";
  t.url = options_.chat_url + "/ops/" + reddit::encode_component(name);
  t.headers = {"Authorization: Bearer " + token_, "Content-Type: application/json",
               "Accept: application/json"};
  // Text that is not valid UTF-8 has its bad bytes replaced; by default dump would throw.
  t.body = args.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  t.user_agent = options_.user_agent;
  t.timeout_ms = static_cast<long>(options_.request_timeout.count());
  t.connect_timeout_ms = t.timeout_ms;
  const reddit::Reply reply = reddit::http::perform(t);
  if (reply.status < 200 || reply.status >= 300) throw failure_of(reply);
  const auto doc = parse_json(reply);
  if (!doc.is_object()) return nullptr;
  auto it = doc.find("result");
  return it == doc.end() ? nlohmann::json() : *it;
}

namespace {
// The doubled braces make an object with one key, to which callers add their own arguments.
nlohmann::json on(const std::string& channel_url) { return {{"channel_url", channel_url}}; }
}  // namespace

std::vector<Channel> ChatClient::list_invitations() {
  return read_channels(op("list_invitations", nlohmann::json::object()));
}
std::vector<Channel> ChatClient::list_channels() {
  return read_channels(op("list_channels", nlohmann::json::object()));
}
Channel ChatClient::create_group_channel(const std::vector<std::string>& user_names,
                                         const std::string& name) {
  return read_channel(op("create_group_channel", {{"user_names", user_names}, {"name", name}}));
}
Channel ChatClient::create_direct_channel(const std::string& user_name) {
  return read_channel(op("create_direct_channel", {{"user_name", user_name}}));
}
Channel ChatClient::accept_invitation(const std::string& channel_url) {
  return read_channel(op("accept_invitation", on(channel_url)));
}
// The result is ignored, as in the other operations that return nothing; a failure still throws
// out of op.
void ChatClient::decline_invitation(const std::string& channel_url) {
  op("decline_invitation", on(channel_url));
}
std::vector<Message> ChatClient::get_messages(const std::string& channel_url) {
  auto messages = read_messages(op("get_messages", on(channel_url)));
  // Keeps the first 40 in the service's order: of 53 records, the last 13 are dropped.
  if (messages.size() > 40) messages.resize(40);
  return messages;
}
void ChatClient::send_text(const std::string& channel_url, const std::string& text) {
  auto args = on(channel_url);
  args["text"] = text;
  op("send_text", args);
}
void ChatClient::send_emoji(const std::string& channel_url, const std::string& key) {
  auto args = on(channel_url);
  args["key"] = key;
  op("send_emoji", args);
}
void ChatClient::leave(const std::string& channel_url) { op("leave", on(channel_url)); }
void ChatClient::invite(const std::string& channel_url, const std::vector<std::string>& nicknames) {
  auto args = on(channel_url);
  args["nicknames"] = nicknames;
  op("invite", args);
}
void ChatClient::typing_start(const std::string& channel_url) {
  op("typing_start", on(channel_url));
}
void ChatClient::typing_stop(const std::string& channel_url) { op("typing_stop", on(channel_url)); }

}  // namespace chat
