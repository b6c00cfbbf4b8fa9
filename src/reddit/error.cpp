/*
 * Turns an error kind, an HTTP status and a message into the text an ApiError carries, and looks
 * up headers of the reply it keeps. Both constructors store their parts and then call
 * compose_what, which joins the kind's name, the status with its reason and the message into
 * what_. A status of zero or less means there was no reply, and the text then leaves the status
 * part out.
 */
#include "reddit/error.h"

#include <algorithm>
#include <cctype>

namespace reddit {

// The names are string literals, so the view stays valid for the whole run. Two differ from their
// enumerators: General gives RedditClientError and APIException gives RedditAPIException.
std::string_view kind_name(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::General: return "RedditClientError";
    case ErrorKind::RequestException: return "RequestException";
    case ErrorKind::BadJSON: return "BadJSON";
    case ErrorKind::BadRequest: return "BadRequest";
    case ErrorKind::InvalidToken: return "InvalidToken";
    case ErrorKind::InsufficientScope: return "InsufficientScope";
    case ErrorKind::Forbidden: return "Forbidden";
    case ErrorKind::NotFound: return "NotFound";
    case ErrorKind::Conflict: return "Conflict";
    case ErrorKind::TooLarge: return "TooLarge";
    case ErrorKind::URITooLong: return "URITooLong";
    case ErrorKind::SpecialError: return "SpecialError";
    case ErrorKind::TooManyRequests: return "TooManyRequests";
    case ErrorKind::UnavailableForLegalReasons: return "UnavailableForLegalReasons";
    case ErrorKind::ServerError: return "ServerError";
    case ErrorKind::ResponseException: return "ResponseException";
    case ErrorKind::OAuthException: return "OAuthException";
    case ErrorKind::APIException: return "RedditAPIException";
    case ErrorKind::Redirect: return "Redirect";
    case ErrorKind::ClientException: return "ClientException";
  }
  // Reached only by a value outside the cases above. With no default in the switch, a compiler can
  // warn when a new kind has no name here.
  return "RedditClientError";
}

ApiError::ApiError(ErrorKind kind, std::string message) : kind_(kind), message_(std::move(message)) {
  compose_what();
}

// For errors that come from a reply. The kind is taken as given and not checked against the
// status, so the caller must pass a pair that fits.
ApiError::ApiError(ErrorKind kind, long status, std::string reason, std::string body,
                   std::string message, std::vector<std::pair<std::string, std::string>> headers)
    : kind_(kind),
      has_reply_(status > 0),
      status_(status),
      reason_(std::move(reason)),
      body_(std::move(body)),
      message_(std::move(message)),
      headers_(std::move(headers)) {
  // Must come before compose_what, which reads reason_. A reason passed in is kept; an empty one
  // with status 404 becomes "Not Found", and with an unlisted status it stays empty.
  if (reason_.empty()) reason_ = std::string(reason_phrase(status_));
  compose_what();
}

// Kind NotFound with status 404 and message "gone" gives "NotFound: Not Found (404) gone"; kind
// BadJSON with no status and message "bad" gives "BadJSON: bad". Without status or message only
// the kind's name is left.
void ApiError::compose_what() {
  what_ = std::string(reddit::kind_name(kind_));
  if (status_ > 0) {
    what_ += ": ";
    what_ += reason_;
    what_ += " (" + std::to_string(status_) + ")";
  }
  // The colon after the kind is already written when there is a status, so the message then needs
  // just a space.
  if (!message_.empty()) what_ += (status_ > 0 ? " " : ": ") + message_;
}

// A missing header and one with an empty value both give an empty string, so callers cannot tell
// them apart here.
std::string ApiError::header(std::string_view name) const {
  auto lower_eq = [](std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts are needed since tolower is undefined for negative char values, which bytes above 0x7F
    // can be.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::tolower(static_cast<unsigned char>(x)) ==
                    std::tolower(static_cast<unsigned char>(y));
           });
  };
  // When a name occurs more than once, the first in stored order wins.
  for (const auto& [k, v] : headers_)
    if (lower_eq(k, name)) return v;
  return {};
}

std::string_view reason_phrase(long status) {
  switch (status) {
    case 100: return "Continue";
    case 101: return "Switching Protocols";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 203: return "Non-Authoritative Information";
    case 204: return "No Content";
    case 205: return "Reset Content";
    case 206: return "Partial Content";
    case 300: return "Multiple Choices";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 407: return "Proxy Authentication Required";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 412: return "Precondition Failed";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 416: return "Range Not Satisfiable";
    case 417: return "Expectation Failed";
    case 418: return "I'm a Teapot";
    case 421: return "Misdirected Request";
    case 422: return "Unprocessable Entity";
    case 423: return "Locked";
    case 424: return "Failed Dependency";
    case 425: return "Too Early";
    case 426: return "Upgrade Required";
    case 428: return "Precondition Required";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 451: return "Unavailable For Legal Reasons";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    case 507: return "Insufficient Storage";
    case 508: return "Loop Detected";
    case 511: return "Network Authentication Required";
    // 520 to 524 are not registered HTTP statuses, but some proxies in front of a site send them.
    case 520: return "Web Server Returned an Unknown Error";
    case 521: return "Web Server Is Down";
    case 522: return "Connection Timed Out";
    case 523: return "Origin Is Unreachable";
    case 524: return "A Timeout Occurred";
    // An empty view tells the caller that no phrase is known; status 0 ends here too.
    default: return "";
  }
}

}  // namespace reddit
