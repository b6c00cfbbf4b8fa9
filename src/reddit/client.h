// The Reddit API client: OAuth2, authorised requests, and the mapping of replies to errors.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reddit/document.h"
#include "reddit/error.h"
#include "reddit/url.h"

namespace reddit {

namespace http {
class Connections;
struct Transfer;
}  // namespace http

// Addresses and credentials come from the program's configuration; nothing here is built in.
struct Config {
  std::string web_root = "https://www.reddit.com";    // authorisation page and token endpoint
  std::string api_root = "https://oauth.reddit.com";  // every other request
  std::string client_id;
  std::string client_secret;
  std::string redirect_uri;
  std::string user_agent = "linux:olvo-for-reddit:0.1";
  long connect_timeout_ms = 10000;
  long timeout_ms = 30000;
  // The look-up, after a send that got no answer, of whether Reddit made the item all the same:
  // every request of it together, so that a dead network does not keep the user much longer.
  long lookup_timeout_ms = 8000;
};

// One HTTP reply as it came (headers looked up case-insensitively).
struct Reply {
  long status = 0;
  std::string reason;  // synthesised from the status when the reply has none (HTTP/2)
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string header(std::string_view name) const;
  std::string location() const { return header("location"); }
};

// What one API request sends.
struct Request {
  std::string method = "GET";
  Path path;
  Params query;
  std::optional<Params> form;           // form body (api_type=json is added)
  std::optional<nlohmann::json> json;   // JSON body (api_type=json is added to an object)
  bool follow_redirects = false;
  long timeout_ms = 0;  // the whole request (and its connecting); 0 for the client's own
};

// The last rate-limit figures Reddit sent (x-ratelimit-*); remaining < 0 when none came yet.
struct RateLimit {
  double remaining = -1;
  double used = -1;
  std::chrono::steady_clock::time_point reset_at{};
};

// The tokens of a code redemption or a refresh. Never log or show them.
struct Tokens {
  std::string access_token;
  std::string refresh_token;
  std::string scope;
  long expires_in = 0;
};

class Client {
 public:
  // A client for the code flow has no refresh token yet; redeem_code gives it one. A client built
  // from a stored refresh token gets its access token on its first request.
  explicit Client(Config config, std::string refresh_token = {});
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  const Config& config() const { return config_; }

  // The browser address of Reddit's authorisation page (permanent grant, every scope).
  std::string authorization_url(std::string_view state) const;
  // Redeems a pasted code (authorization_code grant, Basic client credentials). The client keeps
  // the tokens; returns the refresh token to store. OAuthException when Reddit refuses.
  std::string redeem_code(std::string_view code);
  std::string refresh_token() const;
  bool has_refresh_token() const;

  // Authorised requests. Each answers the reply's JSON (null for an empty body) or throws
  // ApiError of the kind the reply calls for, including APIException for a json.errors list.
  nlohmann::json get(const Path& path, const Params& query = {});
  nlohmann::json post(const Path& path, const Params& form = {}, const Params& query = {});
  nlohmann::json post_json(const Path& path, const nlohmann::json& body,
                           const Params& query = {});
  nlohmann::json patch(const Path& path, const Params& form = {}, const Params& query = {});
  nlohmann::json put(const Path& path, const Params& form = {}, const Params& query = {});
  nlohmann::json del(const Path& path, const Params& form = {}, const Params& query = {});

  // The same, keeping the service's key order for the model layer.
  DocPtr get_doc(const Path& path, const Params& query = {});
  DocPtr send_doc(const Request& request);

  // The raw reply, after authorisation and the one retry on an invalid token; throws only for
  // failures without a reply. No status check: the caller reads what it needs.
  Reply send_raw(const Request& request);
  // GET without following redirects: the Location of a 3xx reply, nullopt when the reply is
  // 2xx; errors as for get. The sticky-post and random-subreddit look-ups need it.
  std::optional<std::string> redirect_location(const Path& path, const Params& query = {});
  // The same on the web site (the web root), sent without the account's token: the site's own
  // pages, such as a share link, answer with a redirect.
  std::optional<std::string> web_redirect_location(const Path& path);

  RateLimit rate_limit() const;

 private:
  std::string access_token_for(const std::string& stale);  // refreshes under the lock
  Tokens token_request(const Params& form);
  Reply perform(const Request& request, const std::string& access_token);
  // A transfer with the client's agent, time-outs and kept connections.
  http::Transfer transfer(std::string method, std::string url);
  std::string scrub(std::string text) const;
  void raise_for(const Reply& reply) const;
  void note_rate_limit(const Reply& reply);

  Config config_;
  // One connection (more while requests overlap) kept open across requests and threads.
  std::unique_ptr<http::Connections> connections_;
  std::mutex refresh_mutex_;      // held while a token is being fetched
  mutable std::mutex token_mutex_;  // guards the fields below, held briefly
  std::string refresh_token_;
  std::string access_token_;
  std::chrono::steady_clock::time_point access_expiry_{};
  mutable std::mutex rate_mutex_;
  RateLimit rate_;
};

// Turns a reply to an API request into its error, or nothing when the reply is a success.
// `token_endpoint` makes an OAuth2 error an OAuthException (also with HTTP 200, 400 and 401).
std::optional<ApiError> error_for_reply(const Reply& reply, bool token_endpoint = false);
// Checks a successful reply's JSON for Reddit's json.errors list (APIException).
void check_api_errors(const nlohmann::json& body);
// The whole reading of an API reply: its error if it is one, else its parsed JSON after the
// json.errors check (BadJSON for a body that is not JSON, null for an empty body).
DocPtr read_reply(const Reply& reply);

}  // namespace reddit
