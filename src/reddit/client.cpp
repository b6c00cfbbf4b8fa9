/*
 * Sends requests to Reddit's API with an OAuth bearer token and turns each reply into a parsed
 * document or an ApiError. The verb helpers fill in a Request for send_doc, which goes through
 * send_raw, where access_token_for supplies the token and perform builds the transfer, and then
 * has read_reply check the result. Sign-in goes another way: token_request talks to the web root
 * with the client's own credentials, and its callers store what it returns. The tokens are guarded
 * by token_mutex_ and the rate limit by rate_mutex_, while refresh_mutex_ lets one renewal run at
 * a time and is taken before token_mutex_.
 */
#include "reddit/client.h"

#include <algorithm>
#include <cctype>

#include "reddit/http.h"
#include "reddit/reply_text.h"

namespace reddit {
namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// An access token is renewed this long before Reddit says it expires.
constexpr auto kExpiryMargin = std::chrono::seconds(60);

// URLs are built as root + "/" + path, so trailing slashes have to go or the result would hold
// "//". A root of nothing but slashes becomes empty.
std::string root_without_slash(std::string root) {
  while (!root.empty() && root.back() == '/') root.pop_back();
  return root;
}

bool has_param(const Params& p, std::string_view name) {
  return std::any_of(p.begin(), p.end(), [&](const auto& kv) { return kv.first == name; });
}

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char holding a non-ASCII byte can have.
std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The error code of a WWW-Authenticate header: Bearer realm="reddit", error="invalid_token".
std::string auth_error_code(const std::string& header) {
  std::string h = lower(header);
  // The match includes "=", so error_description= is not mistaken for it. From
  // error="insufficient_scope", error_description="x" the code skips the 6 characters of error=,
  // drops the quotes and cuts at the comma, leaving insufficient_scope. The result is in lower
  // case, which is how callers compare it.
  size_t pos = h.rfind("error=");
  if (pos == std::string::npos) return {};
  std::string value = h.substr(pos + 6);
  value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
  size_t end = value.find_first_of(", \t");
  return end == std::string::npos ? value : value.substr(0, end);
}

// Joins the strings of "special_errors" with newlines, falls back to "message" when that gives
// nothing, and is empty when neither helps. Parsing runs without exceptions, so a body that is not
// JSON comes back discarded, fails is_object() and is returned as it stands.
std::string special_errors_message(const std::string& body) {
  json j = json::parse(body, nullptr, false);
  if (!j.is_object()) return body;
  std::string out;
  if (auto it = j.find("special_errors"); it != j.end() && it->is_array()) {
    for (const auto& e : *it) {
      if (!e.is_string()) continue;
      if (!out.empty()) out += "\n";
      out += e.get<std::string>();
    }
  }
  if (out.empty())
    if (auto it = j.find("message"); it != j.end() && it->is_string()) out = it->get<std::string>();
  return out;
}

// For 401 and 403 the WWW-Authenticate code outranks the status: a 403 with invalid_token is
// InvalidToken, not Forbidden. Without a known code, 403 is Forbidden and 401 a plain
// ResponseException. Statuses not listed below also end as ResponseException.
ErrorKind kind_for_status(long status, const Reply& reply) {
  if (status == 401 || status == 403) {
    std::string code = auth_error_code(reply.header("www-authenticate"));
    if (code == "invalid_token") return ErrorKind::InvalidToken;
    if (code == "insufficient_scope") return ErrorKind::InsufficientScope;
    if (status == 403) return ErrorKind::Forbidden;
    return ErrorKind::ResponseException;
  }
  if (status >= 300 && status < 400) return ErrorKind::Redirect;
  switch (status) {
    case 400: return ErrorKind::BadRequest;
    case 404: return ErrorKind::NotFound;
    case 409: return ErrorKind::Conflict;
    case 413: return ErrorKind::TooLarge;
    case 414: return ErrorKind::URITooLong;
    case 415: return ErrorKind::SpecialError;
    case 429: return ErrorKind::TooManyRequests;
    case 451: return ErrorKind::UnavailableForLegalReasons;
    case 500:
    case 502:
    case 503:
    case 504:
    case 520:
    case 522: return ErrorKind::ServerError;
    default: return ErrorKind::ResponseException;
  }
}

ApiError reply_error(ErrorKind kind, const Reply& reply, std::string message) {
  return ApiError(kind, reply.status, reply.reason, reply.body, std::move(message), reply.headers);
}

// The OAuth2 error of a token-endpoint reply ({"error": "invalid_grant"}), if it is one.
std::optional<std::string> oauth_error(const Reply& reply) {
  json j = json::parse(reply.body, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  auto it = j.find("error");
  // A null "error" counts as no error. Other values that are not strings are dumped, so {"error":
  // 401} gives "401"; with a description the text reads "invalid_grant: description".
  if (it == j.end() || it->is_null()) return std::nullopt;
  std::string message = it->is_string() ? it->get<std::string>() : it->dump();
  if (auto d = j.find("error_description"); d != j.end() && d->is_string())
    message += ": " + d->get<std::string>();
  return message;
}

// Reddit answers a request for a subreddit that does not exist with a redirect to its subreddit
// search ("/subreddits/search.json?q=name").
bool is_subreddit_search(const std::string& location) {
  const std::string p = path_of_url(location);
  return p == "subreddits/search" || p == "subreddits/search.json";
}

// What a 429 says in words: Reddit's HTML page ("whoa there, pardner!") or the token endpoint's
// JSON would otherwise reach a screen reader as markup. Words that only repeat the reason phrase
// add nothing.
std::string rate_limit_words(const Reply& reply) {
  std::string words = readable_words(reply.body);
  // HTTP/2 replies carry no reason phrase, so the standard one for the status stands in. Both
  // sides are lowered before comparing, so a 429 whose words are just "Too Many Requests" yields
  // an empty string.
  const std::string phrase =
      lower(reply.reason.empty() ? std::string(reason_phrase(reply.status)) : reply.reason);
  return lower(words) == phrase ? std::string() : words;
}

}  // namespace

// Header names are compared without regard to case, and the first match wins. A missing header
// gives an empty string, the same as one sent empty.
std::string Reply::header(std::string_view name) const {
  std::string want = lower(std::string(name));
  for (const auto& [k, v] : headers)
    if (lower(k) == want) return v;
  return {};
}

// Judges a reply by its status and headers; errors inside a successful API body are left to
// check_api_errors. Outside 2xx there is always an error, redirects included, whose message is the
// target address.
std::optional<ApiError> error_for_reply(const Reply& reply, bool token_endpoint) {
  long s = reply.status;
  // A token endpoint can report an OAuth error even with status 200, so the body is examined
  // before the 2xx test. A 400 or 401 without an "error" field falls through to the ordinary
  // kinds.
  if (token_endpoint && (s == 200 || s == 400 || s == 401)) {
    if (auto message = oauth_error(reply))
      return reply_error(ErrorKind::OAuthException, reply, *message);
  }
  if (s >= 200 && s < 300) return std::nullopt;
  ErrorKind kind = kind_for_status(s, reply);
  std::string message;
  if (kind == ErrorKind::TooManyRequests) message = rate_limit_words(reply);
  if (kind == ErrorKind::SpecialError) message = special_errors_message(reply.body);
  if (kind == ErrorKind::Redirect) message = reply.location();
  if (kind == ErrorKind::Redirect && is_subreddit_search(message)) {
    ApiError missing = reply_error(ErrorKind::NotFound, reply, std::move(message));
    // Not found, and nothing of the redirect's "Found(302)" to contradict it.
    missing.set_has_reply(false);
    return missing;
  }
  return reply_error(kind, reply, std::move(message));
}

// Throws APIException for errors Reddit reports inside a reply that otherwise succeeded, under
// json.errors. An absent, empty or differently shaped list passes silently.
void check_api_errors(const json& body) {
  if (!body.is_object()) return;
  auto j = body.find("json");
  if (j == body.end() || !j->is_object()) return;
  auto errors = j->find("errors");
  if (errors == j->end() || !errors->is_array() || errors->empty()) return;
  std::vector<ApiErrorItem> items;
  for (const auto& e : *errors) {
    ApiErrorItem item;
    auto text = [](const json& v) { return v.is_string() ? v.get<std::string>() : std::string(); };
    if (e.is_array()) {
      // The array form is [code, message, field], for example ["BAD_SR_NAME", "that name isn't
      // going to work", "name"]. Shorter arrays leave the later parts empty, as do values that are
      // not strings.
      if (e.size() > 0) item.code = text(e[0]);
      if (e.size() > 1) item.message = text(e[1]);
      if (e.size() > 2) item.field = text(e[2]);
    } else if (e.is_object()) {
      item.code = text(e.value("error", json()));
      item.message = text(e.value("message", json()));
      item.field = text(e.value("field", json()));
    } else {
      item.message = text(e);
    }
    items.push_back(std::move(item));
  }
  // The list was not empty, so there is a first item. It is a reference into `items`, so the
  // message must be copied out before `items` is moved into the error.
  const ApiErrorItem& first = items.front();
  std::string message = first.message.empty() ? first.code : first.message;
  ApiError error(ErrorKind::APIException, message);
  error.set_api_errors(std::move(items));
  throw error;
}

Client::Client(Config config, std::string refresh_token)
    : config_(std::move(config)),
      connections_(std::make_unique<http::Connections>()),
      refresh_token_(std::move(refresh_token)) {
  config_.web_root = root_without_slash(config_.web_root);
  config_.api_root = root_without_slash(config_.api_root);
}

Client::~Client() = default;

// The redirect_uri here and in redeem_code must be the same, as OAuth2 compares them; both come
// from the config. A permanent duration is what makes Reddit issue a refresh token along with the
// access token.
std::string Client::authorization_url(std::string_view state) const {
  Params q{{"client_id", config_.client_id},
           {"response_type", "code"},
           {"state", std::string(state)},
           {"redirect_uri", config_.redirect_uri},
           {"duration", "permanent"},
           {"scope", "*"}};
  return config_.web_root + "/api/v1/authorize?" + encode_query(q);
}

std::string Client::refresh_token() const {
  std::lock_guard lock(token_mutex_);
  return refresh_token_;
}

bool Client::has_refresh_token() const {
  std::lock_guard lock(token_mutex_);
  return !refresh_token_.empty();
}

// Replaces the stored tokens and the client secret in `text` with "***". It locks token_mutex_
// itself, so callers must not hold that mutex.
std::string Client::scrub(std::string text) const {
  std::vector<std::string> secrets;
  {
    std::lock_guard lock(token_mutex_);
    secrets = {refresh_token_, access_token_};
  }
  secrets.push_back(config_.client_secret);
  for (const auto& s : secrets) {
    // An empty secret would be found at position 0 forever, and a very short one would blot out
    // ordinary text.
    if (s.size() < 4) continue;
    for (size_t pos; (pos = text.find(s)) != std::string::npos;) text.replace(pos, s.size(), "***");
  }
  return text;
}

http::Transfer Client::transfer(std::string method, std::string url) {
  http::Transfer t;
  t.method = std::move(method);
  t.url = std::move(url);
  t.user_agent = config_.user_agent;
  t.connect_timeout_ms = config_.connect_timeout_ms;
  t.timeout_ms = config_.timeout_ms;
  // A borrowed pointer: the pool belongs to the client, so a transfer must not outlive it.
  t.connections = connections_.get();
  return t;
}

void Client::raise_for(const Reply& reply) const {
  if (auto error = error_for_reply(reply)) {
    const ApiError& e = *error;
    throw ApiError(e.kind(), e.status(), e.reason(), scrub(e.body()), scrub(e.message()),
                   e.headers());
  }
}

// Posts a grant to the token endpoint and returns the parsed tokens without storing them, which is
// left to redeem_code and access_token_for. A successful return has a non-empty access token; the
// other fields may be missing from the reply.
Tokens Client::token_request(const Params& form) {
  http::Transfer t = transfer("POST", config_.web_root + "/api/v1/access_token");
  t.body = encode_form(form);
  t.headers = {"Content-Type: application/x-www-form-urlencoded"};
  t.basic_user = config_.client_id;
  t.basic_password = config_.client_secret;
  Reply reply = http::perform(t);
  // Whatever goes into an error is scrubbed: a token reply must never leak through one.
  auto fail = [&](ApiError e) -> ApiError {
    return ApiError(e.kind(), e.status(), e.reason(), scrub(e.body()), scrub(e.message()),
                    e.headers());
  };
  if (auto error = error_for_reply(reply, true)) throw fail(*error);
  json j = json::parse(reply.body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    // The body is dropped rather than scrubbed because scrub knows only the stored tokens, and a
    // new one in this reply would pass through it unmasked.
    Reply hidden = reply;
    hidden.body.clear();
    throw fail(reply_error(ErrorKind::BadJSON, hidden, ""));
  }
  Tokens tokens;
  auto s = [&](const char* k) {
    auto it = j.find(k);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  tokens.access_token = s("access_token");
  tokens.refresh_token = s("refresh_token");
  tokens.scope = s("scope");
  if (auto it = j.find("expires_in"); it != j.end() && it->is_number())
    tokens.expires_in = it->get<long>();
  if (tokens.access_token.empty()) {
    Reply hidden = reply;
    hidden.body.clear();
    throw fail(reply_error(ErrorKind::OAuthException, hidden, "no access token in the reply"));
  }
  return tokens;
}

// Trades the one-time code from the sign-in redirect for tokens. A lifetime that is missing or not
// positive counts as 3600 seconds, and a reply without a refresh token leaves the earlier one in
// place, which is then what is returned.
std::string Client::redeem_code(std::string_view code) {
  Tokens tokens = token_request({{"grant_type", "authorization_code"},
                                 {"code", std::string(code)},
                                 {"redirect_uri", config_.redirect_uri}});
  std::lock_guard lock(token_mutex_);
  access_token_ = tokens.access_token;
  access_expiry_ = Clock::now() + std::chrono::seconds(tokens.expires_in > 0 ? tokens.expires_in
                                                                              : 3600);
  if (!tokens.refresh_token.empty()) refresh_token_ = tokens.refresh_token;
  return refresh_token_;
}

// Returns a usable access token, renewing it if needed. `stale` is a token the server has just
// refused; passing "" rejects none, so only the expiry decides. With a 3600-second lifetime and
// the 60-second margin, renewal starts after 3540 seconds.
std::string Client::access_token_for(const std::string& stale) {
  // One refresh at a time; a thread that waited here finds the token another one fetched.
  std::lock_guard refreshing(refresh_mutex_);
  std::string refresh;
  {
    std::lock_guard lock(token_mutex_);
    bool fresh = !access_token_.empty() && access_token_ != stale &&
                 Clock::now() + kExpiryMargin < access_expiry_;
    if (fresh) return access_token_;
    if (refresh_token_.empty()) {
      // Without a refresh token there is nothing to renew with, so an access token past its margin
      // is still handed out unless it is the refused one, and the server decides.
      if (!access_token_.empty() && access_token_ != stale) return access_token_;
      throw ApiError(ErrorKind::ClientException,
                     "The client has no refresh token to sign in with.");
    }
    refresh = refresh_token_;
  }
  // Runs without token_mutex_: a failing token_request calls scrub, which locks it, and readers of
  // the tokens need not wait for the network. refresh_mutex_ stays held, so waiting threads do not
  // send a second renewal.
  Tokens tokens = token_request({{"grant_type", "refresh_token"}, {"refresh_token", refresh}});
  std::lock_guard lock(token_mutex_);
  access_token_ = tokens.access_token;
  access_expiry_ = Clock::now() + std::chrono::seconds(tokens.expires_in > 0 ? tokens.expires_in
                                                                              : 3600);
  if (!tokens.refresh_token.empty()) refresh_token_ = tokens.refresh_token;
  return access_token_;
}

Reply Client::perform(const Request& r, const std::string& access_token) {
  const std::string& p = r.path.encoded();
  // Walks the path segment by segment: "a/../b" gives "a", ".." and "b", and the second one
  // throws. The bound is <= so that the end of the string closes the last segment, after which b
  // is size + 1 and the loop ends.
  for (size_t b = 0; b <= p.size();) {
    size_t e = std::min(p.find('/', b), p.size());
    std::string_view segment(p.data() + b, e - b);
    if (segment == "." || segment == "..")
      throw ApiError(ErrorKind::ClientException, "A request path may not step out of itself.");
    b = e + 1;
  }
  Params query = r.query;
  // raw_json=1 asks Reddit not to escape <, > and & in its texts. A value set by the caller is
  // kept.
  if (!has_param(query, "raw_json")) query.emplace_back("raw_json", "1");
  http::Transfer t =
      transfer(r.method, config_.api_root + "/" + r.path.encoded() + "?" + encode_query(query));
  t.follow_redirects = r.follow_redirects;
  if (r.timeout_ms > 0) {
    t.timeout_ms = r.timeout_ms;
    // The connect timeout is capped as well, so a request limited to 3000 ms does not spend a
    // longer default just on connecting.
    t.connect_timeout_ms = std::min(t.connect_timeout_ms, r.timeout_ms);
  }
  t.headers.push_back("Authorization: bearer " + access_token);
  if (r.json) {
    json body = *r.json;
    // api_type=json makes Reddit report errors in the json.errors form that check_api_errors
    // reads. Only objects can take the key; an array body goes out unchanged.
    if (body.is_object() && !body.contains("api_type")) body["api_type"] = "json";
    t.body = body.dump();
    t.headers.push_back("Content-Type: application/json");
  } else if (r.form || r.method != "GET") {
    Params form = r.form.value_or(Params{});
    if (!has_param(form, "api_type")) form.emplace_back("api_type", "json");
    t.body = encode_form(form);
    t.headers.push_back("Content-Type: application/x-www-form-urlencoded");
  }
  Reply reply = http::perform(t);
  note_rate_limit(reply);
  return reply;
}

// Returns the reply whatever its status, leaving the judging to the caller. A second refusal is
// returned too, not retried.
Reply Client::send_raw(const Request& request) {
  std::string token = access_token_for("");
  Reply reply = perform(request, token);
  bool invalid = (reply.status == 401 || reply.status == 403) &&
                 auth_error_code(reply.header("www-authenticate")) == "invalid_token";
  if (invalid) {
    // The token died early (revoked, server restarted): renew once and try once more.
    token = access_token_for(token);
    reply = perform(request, token);
  }
  return reply;
}

// The order matters: the status is judged first, so an HTML error page becomes the error of its
// status and not BadJSON, and the body's own error list is read last, once there is a document.
DocPtr read_reply(const Reply& reply) {
  if (auto error = error_for_reply(reply)) throw *error;
  DocPtr doc;
  try {
    doc = parse_document(reply.body);
  } catch (const ApiError&) {
    throw ApiError(ErrorKind::BadJSON, reply.status, reply.reason, reply.body, "", reply.headers);
  }
  check_api_errors(doc->root);
  return doc;
}

DocPtr Client::send_doc(const Request& request) {
  Reply reply = send_raw(request);
  try {
    return read_reply(reply);
  } catch (const ApiError& e) {
    // The rebuild below does not carry over a cleared reply flag, so such an error, like the one
    // for a missing subreddit, is rethrown unchanged. The API error items are not constructor
    // arguments and have to be copied separately.
    if (!e.has_reply()) throw;
    // A reply may echo what was sent; no token leaves through an error.
    ApiError scrubbed(e.kind(), e.status(), e.reason(), scrub(e.body()), scrub(e.message()),
                      e.headers());
    scrubbed.set_api_errors(e.api_errors());
    throw scrubbed;
  }
}

DocPtr Client::get_doc(const Path& path, const Params& query) {
  Request r;
  r.path = path;
  r.query = query;
  return send_doc(r);
}

namespace {
Request form_request(const char* method, const Path& path, const Params& form,
                     const Params& query) {
  Request r;
  r.method = method;
  r.path = path;
  r.query = query;
  r.form = form;
  return r;
}
// Copies the root out, so the returned value does not depend on the document staying alive.
json take_root(const DocPtr& doc) { return doc->root; }
}  // namespace

json Client::get(const Path& path, const Params& query) { return take_root(get_doc(path, query)); }

json Client::post(const Path& path, const Params& form, const Params& query) {
  return take_root(send_doc(form_request("POST", path, form, query)));
}

json Client::post_json(const Path& path, const json& body, const Params& query) {
  Request r;
  r.method = "POST";
  r.path = path;
  r.query = query;
  r.json = body;
  return take_root(send_doc(r));
}

json Client::patch(const Path& path, const Params& form, const Params& query) {
  return take_root(send_doc(form_request("PATCH", path, form, query)));
}

json Client::put(const Path& path, const Params& form, const Params& query) {
  return take_root(send_doc(form_request("PUT", path, form, query)));
}

json Client::del(const Path& path, const Params& form, const Params& query) {
  return take_root(send_doc(form_request("DELETE", path, form, query)));
}

// The redirect is the answer wanted here, so its address is taken from the raw reply before
// raise_for, which would throw it as a Redirect error. A 2xx reply gives nullopt; other statuses
// throw.
std::optional<std::string> Client::redirect_location(const Path& path, const Params& query) {
  Request r;
  r.path = path;
  r.query = query;
  Reply reply = send_raw(r);
  if (reply.status >= 300 && reply.status < 400) return reply.location();
  raise_for(reply);
  return std::nullopt;
}

// Asks the web site instead of the API, without an access token, so it needs no sign-in and leaves
// the recorded rate limit alone.
std::optional<std::string> Client::web_redirect_location(const Path& path) {
  http::Transfer t = transfer("GET", config_.web_root + "/" + path.encoded());
  Reply reply = http::perform(t);
  if (reply.status >= 300 && reply.status < 400) return reply.location();
  raise_for(reply);
  return std::nullopt;
}

// Replies without the remaining count leave the last record in place. Values are read into a local
// first, so a malformed number discards the whole update instead of storing half of it. A reset of
// "300" becomes a moment 300 seconds from now on the steady clock, which changes of the system
// time do not shift.
void Client::note_rate_limit(const Reply& reply) {
  std::string remaining = reply.header("x-ratelimit-remaining");
  if (remaining.empty()) return;
  RateLimit r;
  try {
    r.remaining = std::stod(remaining);
    r.used = std::stod(reply.header("x-ratelimit-used").empty() ? "0"
                                                                 : reply.header("x-ratelimit-used"));
    std::string reset = reply.header("x-ratelimit-reset");
    r.reset_at = Clock::now() + std::chrono::seconds(reset.empty() ? 0 : std::stol(reset));
  } catch (const std::exception&) {
    return;
  }
  std::lock_guard lock(rate_mutex_);
  rate_ = r;
}

RateLimit Client::rate_limit() const {
  std::lock_guard lock(rate_mutex_);
  return rate_;
}

}  // namespace reddit
