// Safe building of Reddit request addresses: encoded path segments, query and form pairs.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace reddit {

// Ordered name/value pairs of a query string or a form body. Values are raw text; the client
// percent-encodes them.
using Params = std::vector<std::pair<std::string, std::string>>;

// Percent-encodes everything but the unreserved characters (RFC 3986). A text that is only dots
// ("." or "..") is encoded whole so that no URL normaliser can treat it as a directory step.
std::string encode_component(std::string_view text);
// Form encoding (application/x-www-form-urlencoded): like encode_component, spaces as '+'.
std::string encode_form_value(std::string_view text);
std::string decode_component(std::string_view text, bool plus_is_space = false);
std::string encode_query(const Params& params);
std::string encode_form(const Params& params);
Params decode_query(std::string_view query);

// A path relative to the API root, e.g. "api/v1/me". A literal written in the code becomes a
// Path directly (leading and trailing slashes do not matter); every piece of outside text goes
// through path(...), which encodes each piece as exactly one segment:
//     client.get(reddit::path("user", name, "saved"))
class Path {
 public:
  Path() = default;
  // Only for fixed paths written in the code; never for user text.
  Path(const char* fixed);  // NOLINT(google-explicit-constructor)
  static Path from_segments(const std::vector<std::string>& segments);
  static Path raw(std::string encoded);  // an already-encoded path (e.g. from a permalink)

  const std::string& encoded() const { return encoded_; }  // "user/a%2Fb/saved", no slashes around
  Path operator/(std::string_view segment) const;           // appends one encoded segment
  bool empty() const { return encoded_.empty(); }

 private:
  std::string encoded_;
};

template <typename... Segments>
Path path(const Segments&... segments) {
  return Path::from_segments({std::string(std::string_view(segments))...});
}

// Turns a Reddit URL or site-relative permalink ("https://www.reddit.com/r/x/comments/abc/t/")
// into the encoded path part without slashes around it; empty when it is not http(s).
std::string path_of_url(std::string_view url);

}  // namespace reddit
