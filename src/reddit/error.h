// Failures of the Reddit API client: one exception type whose kind says exactly what went wrong.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace reddit {

// Every way a call to Reddit can fail. The error explainer matches on the exact kind, so each
// kind is raised only in the one situation its comment names.
enum class ErrorKind {
  General,                     // the client failed in a way no particular kind names
  RequestException,            // no reply: connection failure, broken transfer, time-out
  BadJSON,                     // a completed reply that should be JSON is not
  BadRequest,                  // HTTP 400
  InvalidToken,                // HTTP 401/403 whose WWW-Authenticate ends with invalid_token
  InsufficientScope,           // HTTP 401/403 whose WWW-Authenticate ends with insufficient_scope
  Forbidden,                   // HTTP 403 without WWW-Authenticate
  NotFound,                    // HTTP 404
  Conflict,                    // HTTP 409
  TooLarge,                    // HTTP 413
  URITooLong,                  // HTTP 414
  SpecialError,                // HTTP 415; message = the reply's special errors
  TooManyRequests,             // HTTP 429; message = the reply body
  UnavailableForLegalReasons,  // HTTP 451
  ServerError,                 // HTTP 500, 502, 503, 504, 520, 522
  ResponseException,           // any other status the client does not accept
  OAuthException,              // the token endpoint answered with an OAuth2 error (even HTTP 200)
  APIException,                // a 200 reply listing Reddit's own API errors (json.errors)
  Redirect,                    // HTTP 301/302 (and other 3xx) when redirects were not asked for
  ClientException,             // the client was used wrongly (bad path, scheme, argument)
};

// The kind's name as the explainer table and log lines spell it ("NotFound", "TooManyRequests").
std::string_view kind_name(ErrorKind kind);

// One entry of Reddit's API error list: [code, message, field].
struct ApiErrorItem {
  std::string code;
  std::string message;
  std::string field;
};

class ApiError : public std::exception {
 public:
  ApiError(ErrorKind kind, std::string message);
  ApiError(ErrorKind kind, long status, std::string reason, std::string body, std::string message,
           std::vector<std::pair<std::string, std::string>> headers = {});

  ErrorKind kind() const { return kind_; }
  std::string_view kind_name() const { return reddit::kind_name(kind_); }

  // True when the failure carries Reddit's HTTP reply (status and reason phrase). False for
  // RequestException, General, ClientException and APIException, which carry none.
  bool has_reply() const { return has_reply_; }
  long status() const { return status_; }            // 0 when there was no reply
  const std::string& reason() const { return reason_; }  // "Not Found"; synthesised over HTTP/2
  const std::string& body() const { return body_; }
  // The text the explainer appends in parentheses; empty when the failure carries none.
  const std::string& message() const { return message_; }
  // A reply header by case-insensitive name; empty when absent (e.g. "location", "retry-after").
  std::string header(std::string_view name) const;
  const std::vector<std::pair<std::string, std::string>>& headers() const { return headers_; }

  // For APIException: every listed error (the first one gives message()).
  const std::vector<ApiErrorItem>& api_errors() const { return api_errors_; }
  void set_api_errors(std::vector<ApiErrorItem> items) { api_errors_ = std::move(items); }
  void set_has_reply(bool has) { has_reply_ = has; }

  // For RequestException: the transfer failed on TLS (certificate trouble), which the log-in
  // explains with a message of its own.
  bool tls_failure() const { return tls_failure_; }
  void set_tls_failure(bool tls) { tls_failure_ = tls; }

  // For RequestException: the request's whole body went out and no reply (or only a success
  // cut short) came back, so Reddit may have carried it out. Only POST and PATCH are told.
  bool unanswered() const { return unanswered_; }
  void set_unanswered(bool unanswered) { unanswered_ = unanswered; }

  // "NotFound: Not Found (404)" and the message; never holds a token.
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  void compose_what();

  ErrorKind kind_;
  bool has_reply_ = false;
  bool tls_failure_ = false;
  bool unanswered_ = false;
  long status_ = 0;
  std::string reason_;
  std::string body_;
  std::string message_;
  std::vector<std::pair<std::string, std::string>> headers_;
  std::vector<ApiErrorItem> api_errors_;
  std::string what_;
};

// The standard reason phrase of an HTTP status ("Not Found" for 404, "" when unknown).
std::string_view reason_phrase(long status);

}  // namespace reddit
