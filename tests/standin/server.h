// The stand-in Reddit server: Reddit's API and OAuth2 on 127.0.0.1, for tests and the demo.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "standin/world.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace standin {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// One request as the server received it.
struct Recorded {
  std::string method;
  std::string path;                   // decoded, without the API prefix: "api/v1/me"
  std::vector<std::string> segments;  // each path segment decoded on its own
  std::string target;                 // the raw request target
  bool api = false;                   // under the API root (not the web root)
  Pairs query;
  Pairs headers;  // names in lower case
  std::string body;
  Pairs form;                     // when the body is form-encoded
  nlohmann::json json = nullptr;  // when the body is JSON
  Pairs parts;  // a multipart body's parts by name (their contents; the body itself is empty)
  int remote_port = -1;  // the client's end of the connection it came on
  std::string header(const std::string& name) const;
  std::string query_value(const std::string& name) const;
  std::string form_value(const std::string& name) const;
  std::string part_value(const std::string& name) const;
};

// How a route fails. Only the fields set apply; `times` < 0 means every matching request.
struct Failure {
  int status = 0;      // answer this status (with `body`)
  std::string body{};  // the body of that answer (JSON by default)
  std::string content_type = "application/json; charset=UTF-8";
  Pairs headers{};              // e.g. {"www-authenticate", "Bearer realm=\"reddit\", error=..."}
  int delay_ms = 0;             // wait before answering (then answer normally unless set)
  bool cut = false;             // drop the connection in the middle of the answer
  bool drop = false;            // close the connection without answering (the request was read)
  // Carry the request out first, then delay or drop its answer as set: Reddit did what was
  // asked, and the client never hears so (or hears it after giving up).
  bool act = false;
  bool bad_json = false;        // answer 200 with text that is not JSON
  nlohmann::json api_errors{};  // answer 200 {"json": {"errors": api_errors}}
  int times = -1;
};

// Reddit's refusal of too many requests, as it was recorded: the API answers its HTML page
// ("whoa there, pardner!") with retry-after 4 (seconds); the token endpoint answers
// {"message": "Too Many Requests", "error": 429} and names no wait.
Failure rate_limited(int times = -1);
Failure token_rate_limited(int times = -1);

// The two ways Reddit carries a send out and leaves the client without its answer, once each:
// the connection closes after acting, or the answer comes after the client's time-out (`late`:
// the test gives the client a short one).
struct Unanswered {
  const char* name;
  Failure failure;
  bool late;
};
extern const Unanswered kUnanswered[2];

class Server {
 public:
  // Loads the world from a world file (the project's fixture by default) and starts listening
  // on a free port of 127.0.0.1 in a thread of its own.
  explicit Server(const std::string& world_file = default_world_file(), int port = 0);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  static std::string default_world_file();
  static constexpr const char* kClientId = "standin-client";
  static constexpr const char* kClientSecret = "standin-secret";
  static constexpr const char* kRedirectUri = "http://127.0.0.1/olvo-code";

  int port() const { return port_; }
  std::string web_root() const;  // http://127.0.0.1:PORT
  std::string api_root() const;  // http://127.0.0.1:PORT/oauth

  // --- OAuth ---
  // A refresh token for the world's user, as if the user had signed in earlier.
  std::string issue_refresh_token();
  // A code as the authorisation page shows it (valid for one redemption).
  std::string issue_code();
  void revoke(const std::string& token);  // refresh or access token
  void expire_access_tokens();            // every access token now fails with invalid_token
  int tokens_issued() const;              // access tokens handed out so far

  // --- Connections (kept alive between requests, as Reddit keeps them) ---
  int connections_accepted() const;  // since the server started
  // Closes every open connection, as a server does with connections idle too long.
  void drop_connections();

  // --- Recorded requests ---
  std::vector<Recorded> requests() const;
  std::vector<Recorded> requests_to(const std::string& method, const std::string& path) const;
  void clear_requests();

  // --- Failures: `path` as in Recorded::path ("api/v1/me"); "*" matches every API path ---
  void fail(const std::string& method, const std::string& path, Failure failure);
  void clear_failures();
  // Makes `path` refuse as Reddit does when asked too often (the token endpoint's own refusal
  // for "api/v1/access_token"), `times` times (< 0: until the failures are cleared). `method`
  // may be "*" for any.
  void rate_limit(const std::string& method, const std::string& path, int times = -1);

  // --- The world, under the server's lock ---
  template <typename F>
  auto with_world(F&& f) {
    std::lock_guard lock(mutex_);
    return f(world_);
  }

 private:
  void handle(const httplib::Request& req, httplib::Response& res);
  bool apply_failure(const Recorded& r, httplib::Response& res);
  // Waits `ms`, or less when the server stops meanwhile: a late answer keeps no test waiting.
  void pause(int ms);
  // Answers through the route table (routes/): the first route matching the request.
  void route(const Recorded& r, httplib::Response& res);

  mutable std::mutex mutex_;
  World world_;
  std::unique_ptr<httplib::Server> http_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<int> connections_accepted_{0};
  std::mutex stop_mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::vector<Recorded> recorded_;
  std::vector<std::tuple<std::string, std::string, Failure>> failures_;
};

// Splits a raw target into decoded segments and the query ("/a/b%2Fc?x=1").
std::vector<std::string> split_target(const std::string& target, std::string* query = nullptr);
Pairs parse_pairs(const std::string& encoded);

}  // namespace standin
