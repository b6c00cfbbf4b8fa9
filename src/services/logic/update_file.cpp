/*
 * Reads the service's announcement of a new version and builds the names that go with it.
 * fetch_update_file makes the request and hands status and body to parse_update_file, which cuts
 * the body at its first "/" into version and changes. The version later becomes part of a file
 * name through installer_name, so it is checked here, before a caller sees it.
 */
#include "services/logic/update_file.h"

#include <exception>

#include "errors/logic/web_post.h"
#include "reddit/http.h"
#include "reddit/url.h"

namespace services {

namespace {

// Counted in bytes, so a version outside ASCII reaches it with fewer characters.
constexpr std::size_t kMaxVersion = 64;

bool fits_a_file_name(std::string_view version) {
  if (version.empty() || version.size() > kMaxVersion) return false;
  // Unsigned, or the bytes of a multi-byte character could be negative and pass for control
  // characters.
  for (unsigned char c : version)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

}  // namespace

// Walks the text one character at a time: the lead byte tells how many bytes follow and gives the
// top bits of the code point.
bool is_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t more = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xc2 && c <= 0xdf) {
      more = 1;
      cp = c & 0x1f;
    } else if (c >= 0xe0 && c <= 0xef) {
      more = 2;
      cp = c & 0x0f;
    } else if (c >= 0xf0 && c <= 0xf4) {
      more = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // i + more is the index of the character's last byte; a text cut off inside a character fails
    // here, before that byte is read.
    if (i + more >= s.size()) return false;
    for (std::size_t k = 1; k <= more; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xc0) != 0x80) return false;
      // Each further byte adds six bits: e2 82 ac goes from 0x2 to 0x82 to 0x20ac.
      cp = (cp << 6) | (d & 0x3f);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are no UTF-8.
    if ((more == 2 && cp < 0x800) || (more == 3 && cp < 0x10000) || cp > 0x10ffff ||
        (cp >= 0xd800 && cp <= 0xdfff))
      return false;
    i += more + 1;
  }
  return true;
}

std::optional<UpdateFile> parse_update_file(long status, std::string_view body) {
  if (status != 200 || !is_utf8(body)) return std::nullopt;
  const auto slash = body.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  // "2.1/Fixed a/b" gives version "2.1" and changes "Fixed a/b".
  UpdateFile file{std::string(body.substr(0, slash)), std::string(body.substr(slash + 1))};
  if (!fits_a_file_name(file.version)) return std::nullopt;
  return file;
}

std::string update_file_path(std::string_view title) {
  // The folder part is already percent-encoded; passing it through encode_component too would
  // encode its "%" again.
  return "/files/update%20files/" + reddit::encode_component(std::string(title) + " Version.txt");
}

std::string installer_name(std::string_view title, std::string_view version) {
  return std::string(title) + " v" + std::string(version) + " setup.deb";
}

std::string download_path(std::string_view file_name) {
  return "/download.php?file=" + reddit::encode_component(file_name);
}

std::optional<UpdateFile> fetch_update_file(const std::string& url) {
  if (!is_http_url(url)) return std::nullopt;
  reddit::http::Transfer t;
  t.url = url;
  t.user_agent = "Olvo For Reddit";
  t.follow_redirects = true;
  t.connect_timeout_ms = 30000;
  t.timeout_ms = 30000;
  try {
    const reddit::Reply reply = reddit::http::perform(t);
    return parse_update_file(reply.status, reply.body);
  } catch (const std::exception&) {
    return std::nullopt;  // the check fails silently
  }
}

}  // namespace services
