#include "standin/server.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <sstream>

#include "olvo_paths.h"
#include "standin/routes/route.h"
#include "standin/world/shapes.h"

namespace standin {
namespace {

using shapes::lower;

// Turns "a%20b" into "a b". A '%' without two hex digits after it is kept as it is, so "100%"
// stays. A '+' means a space only in queries and forms, not in paths.
std::string decode(const std::string& s, bool plus_is_space) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
      out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += plus_is_space && s[i] == '+' ? ' ' : s[i];
    }
  }
  return out;
}

// Gives the first match, or an empty string, so callers cannot tell an absent name from an empty
// value. `fold` ignores case.
std::string find_in(const Pairs& pairs, const std::string& name, bool fold = false) {
  for (const auto& [k, v] : pairs)
    if (fold ? lower(k) == lower(name) : k == name) return v;
  return {};
}

// The first path segment that marks an API request: api_root() adds it and handle() takes it off
// again.
constexpr const char* kApiPrefix = "oauth";

// The scheme is matched without regard to case, and the token keeps its own. Any other scheme, or
// no header, gives an empty token.
std::string bearer_token(const Recorded& r) {
  std::string auth = r.header("authorization");
  return lower(auth.substr(0, 7)) == "bearer " ? auth.substr(7) : std::string();
}

// Hands each accepted connection to a pool of threads, counting them. A connection kept alive
// holds its thread while idle, so there are enough for every client of a test at once.
class CountingPool : public httplib::TaskQueue {
 public:
  explicit CountingPool(std::atomic<int>& accepted) : accepted_(accepted), pool_(64) {}
  void enqueue(std::function<void()> fn) override {
    // httplib queues one task per accepted connection, not per request, so this counts
    // connections.
    ++accepted_;
    pool_.enqueue(std::move(fn));
  }
  void shutdown() override { pool_.shutdown(); }

 private:
  std::atomic<int>& accepted_;
  httplib::ThreadPool pool_;
};

// Ends the server's side of its open connections on 127.0.0.1:`port` (only the one whose client
// uses `peer_port`, when given): the sockets of this process bound there that have a peer. The
// server's own threads then see the connection closed and let it go.
void shut_connections(int port, int peer_port = -1) {
  DIR* fds = opendir("/proc/self/fd");
  if (!fds) return;
  while (const dirent* entry = readdir(fds)) {
    const int fd = std::atoi(entry->d_name);
    // Skips the standard streams, and also "." and "..", which atoi turns into 0. The directory's
    // own descriptor is open only for this loop.
    if (fd <= 2 || fd == dirfd(fds)) continue;
    sockaddr_in local{}, peer{};
    socklen_t local_size = sizeof local, peer_size = sizeof peer;
    // Comparing the local port leaves out client sockets of the same process, whose local port is
    // another one. The listening socket has no peer, so getpeername fails on it and it stays open.
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &local_size) != 0 ||
        local.sin_family != AF_INET || ntohs(local.sin_port) != port ||
        getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peer_size) != 0)
      continue;
    // shutdown() ends the traffic but keeps the descriptor, which the server thread still owns.
    // Closing it here would free its number for reuse while that thread still works with it.
    if (peer_port < 0 || ntohs(peer.sin_port) == peer_port) shutdown(fd, SHUT_RDWR);
  }
  closedir(fds);
}

}  // namespace

std::string Recorded::header(const std::string& name) const { return find_in(headers, name, true); }
std::string Recorded::query_value(const std::string& name) const { return find_in(query, name); }
std::string Recorded::form_value(const std::string& name) const { return find_in(form, name); }
std::string Recorded::part_value(const std::string& name) const { return find_in(parts, name); }

// Splits first and decodes afterwards, so an encoded slash stays inside its segment:
// "/r/a%2Fb?x=1" gives r and "a/b", with "x=1" as the query. Empty segments are dropped, so
// doubled or trailing slashes make no difference.
std::vector<std::string> split_target(const std::string& target, std::string* query) {
  size_t q = target.find('?');
  std::string p = target.substr(0, q);
  if (query) *query = q == std::string::npos ? std::string() : target.substr(q + 1);
  std::vector<std::string> segments;
  size_t start = 0;
  while (start <= p.size()) {
    size_t slash = p.find('/', start);
    std::string seg =
        p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!seg.empty()) segments.push_back(decode(seg, false));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return segments;
}

// Order and repeated names are kept. Only the first '=' separates, and a name without one gets an
// empty value: "a=1&&b" gives a = 1 and b = "".
Pairs parse_pairs(const std::string& encoded) {
  Pairs out;
  size_t start = 0;
  while (start < encoded.size()) {
    size_t amp = encoded.find('&', start);
    std::string pair =
        encoded.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
    if (!pair.empty()) {
      size_t eq = pair.find('=');
      out.emplace_back(decode(pair.substr(0, eq), true),
                       eq == std::string::npos ? std::string() : decode(pair.substr(eq + 1), true));
    }
    if (amp == std::string::npos) break;
    start = amp + 1;
  }
  return out;
}

// In both cases the request takes effect in the world although the client gets no timely answer:
// one loses its connection, the other waits 60 seconds. Each happens once, so a repeated request
// is answered normally.
const Unanswered kUnanswered[2] = {
    {"closed after acting", {.drop = true, .act = true, .times = 1}, false},
    {"answered too late", {.delay_ms = 60000, .act = true, .times = 1}, true},
};

// An HTML page with a retry-after of 4 seconds. A missing fixture throws, so a test cannot go on
// with an empty page by mistake.
Failure rate_limited(int times) {
  std::ifstream in(std::string(OLVO_CORPUS_DIR) + "/http__429_html_retry_after.html",
                   std::ios::binary);
  if (!in) throw std::runtime_error("the recorded 429 page is missing from the fixtures");
  std::ostringstream page;
  page << in.rdbuf();
  return {.status = 429,
          .body = page.str(),
          .content_type = "text/html; charset=UTF-8",
          .headers = {{"retry-after", "4"}},
          .times = times};
}

// The token endpoint's form of the same refusal: a JSON body and no retry-after header.
Failure token_rate_limited(int times) {
  return {
      .status = 429, .body = R"({"message": "Too Many Requests", "error": 429})", .times = times};
}

void Server::rate_limit(const std::string& method, const std::string& path, int times) {
  const bool token = path.find("api/v1/access_token") != std::string::npos;
  fail(method, path, token ? token_rate_limited(times) : rate_limited(times));
}

std::string Server::default_world_file() {
  return std::string(OLVO_FIXTURES_DIR) + "/standin/world.json";
}

// The world is loaded before the port is bound, so no request can meet it half filled. A `port` of
// 0 or less picks a free one.
Server::Server(const std::string& world_file, int port)
    : http_(std::make_unique<httplib::Server>()) {
  if (!world_file.empty()) world_.load_file(world_file);
  auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
  http_->Get(".*", handler);
  http_->Post(".*", handler);
  http_->Put(".*", handler);
  http_->Patch(".*", handler);
  http_->Delete(".*", handler);
  // Reddit keeps a connection open between requests (and closes it when the client asks): for
  // as many requests as come, and while idle for a minute, longer than the program's polls
  // (30 s apart). The destructor ends idle connections instead of waiting for them.
  http_->set_keep_alive_max_count(100000);
  http_->set_keep_alive_timeout(60);
  http_->new_task_queue = [this] { return new CountingPool(connections_accepted_); };
  // A fixed port that cannot be bound becomes -1, so both ways of failing end in the exception
  // below.
  port_ = port > 0 ? (http_->bind_to_port("127.0.0.1", port) ? port : -1)
                   : http_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("the stand-in Reddit cannot listen on 127.0.0.1");
  thread_ = std::thread([this] { http_->listen_after_bind(); });
  // Waits up to about 5 seconds for the accept loop, as stop() only works on a running server.
  for (int i = 0; i < 5000 && !http_->is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The order matters. Paused answers are woken first and open connections shut next, since the join
// waits for the pool's threads, and one of them could otherwise sit in a delay or an idle
// connection for a minute.
Server::~Server() {
  {
    // Setting the flag under the mutex keeps pause() from testing it just before the change and
    // then missing the wake-up.
    std::lock_guard lock(stop_mutex_);
    stopping_ = true;
  }
  stop_.notify_all();
  http_->stop();
  shut_connections(port_);
  if (thread_.joinable()) thread_.join();
}

int Server::connections_accepted() const { return connections_accepted_.load(); }

void Server::drop_connections() { shut_connections(port_); }

std::string Server::web_root() const { return "http://127.0.0.1:" + std::to_string(port_); }
std::string Server::api_root() const { return web_root() + "/" + kApiPrefix; }

std::string Server::issue_refresh_token() {
  std::lock_guard lock(mutex_);
  return world_.issue_refresh_token();
}

std::string Server::issue_code() {
  std::lock_guard lock(mutex_);
  return world_.issue_code();
}

void Server::revoke(const std::string& token) {
  std::lock_guard lock(mutex_);
  world_.revoke(token);
}

void Server::expire_access_tokens() {
  std::lock_guard lock(mutex_);
  world_.expire_access_tokens();
}

int Server::tokens_issued() const {
  std::lock_guard lock(mutex_);
  return world_.tokens_issued();
}

// Returns a copy, so the caller can read it while further requests come in.
std::vector<Recorded> Server::requests() const {
  std::lock_guard lock(mutex_);
  return recorded_;
}

// `path` must be written as handle() stores it: decoded, with no leading slash and no API prefix.
// API and web requests to the same path are both returned.
std::vector<Recorded> Server::requests_to(const std::string& method,
                                          const std::string& path) const {
  std::lock_guard lock(mutex_);
  std::vector<Recorded> out;
  for (const auto& r : recorded_)
    if (r.method == method && r.path == path) out.push_back(r);
  return out;
}

void Server::clear_requests() {
  std::lock_guard lock(mutex_);
  recorded_.clear();
}

// Outer slashes are removed to fit Recorded::path, so "/api/v1/me/" and "api/v1/me" plan the same
// failure. Failures are tried in the order they were added.
void Server::fail(const std::string& method, const std::string& path, Failure failure) {
  std::lock_guard lock(mutex_);
  std::string p = path;
  while (!p.empty() && p.front() == '/') p.erase(p.begin());
  while (!p.empty() && p.back() == '/') p.pop_back();
  failures_.emplace_back(method, p, std::move(failure));
}

void Server::clear_failures() {
  std::lock_guard lock(mutex_);
  failures_.clear();
}

// Returns true when the request is dealt with, and false when handle() should still route it.
bool Server::apply_failure(const Recorded& r, httplib::Response& res) {
  Failure f;
  {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(failures_.begin(), failures_.end(), [&](const auto& entry) {
      const auto& [method, path, failure] = entry;
      // A path of "*" covers API requests only; web requests have to be named by their path.
      return (method == r.method || method == "*") && (path == r.path || (path == "*" && r.api));
    });
    if (it == failures_.end()) return false;
    // Copied because the entry may be erased next, and because route() below takes mutex_ itself,
    // so the lock must be gone by then.
    f = std::get<2>(*it);
    // With times = 2 the entry serves two requests and is then removed. With 0 or less it stays
    // until clear_failures().
    if (std::get<2>(*it).times > 0 && --std::get<2>(*it).times == 0) failures_.erase(it);
  }
  // Acting comes before the delay and the drop, so the world has changed even if the client gives
  // up waiting.
  if (f.act) route(r, res);
  if (f.delay_ms > 0) pause(f.delay_ms);
  if (f.drop) {
    // The answer httplib then writes goes nowhere.
    shut_connections(port_, r.remote_port);
    return true;
  }
  if (f.act) return true;  // the route's own answer, late
  // Set before the kind of failure is chosen, so they also go out with a normal answer that is
  // merely delayed.
  for (const auto& [k, v] : f.headers) res.set_header(k, v);
  if (f.cut) {
    // Promise a long body and stop after a few bytes: the client sees a broken transfer.
    res.status = 200;
    res.set_content_provider(100000, "application/json",
                             [](size_t offset, size_t, httplib::DataSink& sink) {
                               // These 9 bytes are all that is sent of the 100000 announced;
                               // returning false then ends the transfer.
                               if (offset == 0) sink.write("{\"kind\": ", 9);
                               return false;
                             });
    return true;
  }
  if (f.bad_json) {
    // Unlike the cut above, the transfer itself is complete here and only the JSON stops halfway.
    res.status = 200;
    res.set_content("{\"kind\": \"Listing\", \"data\": {\"children\": [", "application/json");
    return true;
  }
  if (!f.api_errors.is_null()) {
    res.status = 200;
    res.set_content(nlohmann::json{{"json", {{"errors", f.api_errors}}}}.dump(),
                    "application/json");
    return true;
  }
  if (f.status > 0) {
    res.status = f.status;
    res.set_content(f.body, f.content_type.c_str());
    return true;
  }
  return false;  // only a delay: answer normally
}

// Sleeps for `ms` unless the server is being destroyed. The predicate sends the wait back to sleep
// after a spurious wake-up.
void Server::pause(int ms) {
  std::unique_lock lock(stop_mutex_);
  stop_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

void Server::handle(const httplib::Request& req, httplib::Response& res) {
  Recorded r;
  r.method = req.method;
  r.target = req.target;
  r.remote_port = req.remote_port;
  std::string query;
  r.segments = split_target(req.target, &query);
  // "/oauth/api/v1/me" is stored with api = true and the path "api/v1/me", so route patterns and
  // planned failures never mention the prefix.
  if (!r.segments.empty() && r.segments.front() == kApiPrefix) {
    r.api = true;
    r.segments.erase(r.segments.begin());
  }
  for (size_t i = 0; i < r.segments.size(); ++i) r.path += (i ? "/" : "") + r.segments[i];
  r.query = parse_pairs(query);
  for (const auto& [k, v] : req.headers) r.headers.emplace_back(lower(k), v);
  r.body = req.body;
  std::string type = lower(req.get_header_value("Content-Type"));
  if (type.rfind("application/x-www-form-urlencoded", 0) == 0) r.form = parse_pairs(req.body);
  // With exceptions off, a malformed body gives a discarded value instead of throwing out of the
  // handler.
  if (type.rfind("application/json", 0) == 0)
    r.json = nlohmann::json::parse(req.body, nullptr, false);
  for (const auto& [name, part] : req.files) r.parts.emplace_back(name, part.content);
  {
    // Recorded before any failure is applied, so requests that are dropped or refused show up in
    // requests() too.
    std::lock_guard lock(mutex_);
    recorded_.push_back(r);
  }
  if (apply_failure(r, res)) return;
  route(r, res);
}

void Server::route(const Recorded& r, httplib::Response& res) {
  // Held until the handler returns, so a handler has the world to itself. It must not call the
  // Server methods that lock mutex_ again.
  std::lock_guard lock(mutex_);
  Call call{r, world_, res, {}};
  // The token is checked before anything else, so an API request without a valid one gets 401 even
  // for an unknown path. Web requests need none.
  if (r.api && !world_.access_token_valid(bearer_token(r))) {
    res.set_header("www-authenticate", "Bearer realm=\"reddit\", error=\"invalid_token\"");
    return call.send(401, {{"message", "Unauthorized"}, {"error", 401}});
  }
  if (r.api && refuse_closed_subreddit(call)) return;
  const Route* found = find_route(r.api ? Root::Api : Root::Web, r, call.params);
  if (!found) return call.not_found();
  // Whatever a handler throws, such as a JSON type error, becomes a 500 with an empty object, and
  // the server keeps running.
  try {
    found->handler(call);
  } catch (const std::exception&) {
    call.send(500, nlohmann::json::object());
  }
}

}  // namespace standin
