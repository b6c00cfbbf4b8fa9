/*
 * Takes links apart and answers what they point at: a page of the site, a wiki page, a post, a
 * share link or a mail address. Most questions start from split_link(), which reduces a link to a
 * host and a path, and then look at whole path segments or compare the host through on_host().
 * Nothing is fetched and no state is kept, so each answer rests on the text of the link and, where
 * it is passed, the web root.
 */
#include "core/logic/content_links.h"

#include <algorithm>
#include <cctype>

#include "core/logic/post_info.h"
#include "text/strings.h"

namespace post {
namespace {

bool is_scheme_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

// "host" of "user@host:port" or "[::1]:port", lower-cased.
std::string host_of(std::string_view authority) {
  // The last "@" ends the user part, and it must go first because a user part may itself hold a
  // colon.
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (!authority.empty() && authority.front() == '[') {
    authority = authority.substr(1, authority.find(']') - 1);
  } else if (auto colon = authority.find(':'); colon != std::string_view::npos) {
    authority = authority.substr(0, colon);
  }
  while (!authority.empty() && authority.back() == '.') authority.remove_suffix(1);
  return text::lower(std::string(authority));
}

// An empty domain is refused because every host would end with it.
bool on_host(std::string_view host, std::string_view domain) {
  if (domain.empty() || host.size() < domain.size()) return false;
  if (host == domain) return true;
  // The character before the domain must be a dot. For "reddit.com", "old.reddit.com" has one at
  // index 14 - 10 - 1 = 3 and matches, while "notreddit.com" has a "t" at index 2 and does not.
  return host.size() > domain.size() && host.ends_with(domain) &&
         host[host.size() - domain.size() - 1] == '.';
}

std::string short_link_host() { return split_link(kShortLinkSite).host; }

// The site's own domain: the web root's host without "www.", so that old. and np. count too.
std::string site_domain(std::string_view web_root) {
  std::string host = split_link(web_root).host;
  if (host.rfind("www.", 0) == 0) host.erase(0, 4);
  return host;
}

}  // namespace

// Empty segments are skipped, so "/r/a//b/" gives "r", "a" and "b".
std::vector<std::string> LinkParts::segments() const {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = std::min(path.find('/', start), path.size());
    if (end > start) out.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

LinkParts split_link(std::string_view link) {
  auto first = link.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  link = link.substr(first, link.find_last_not_of(" \t\r\n") - first + 1);
  // Cut before anything else is parsed, so that a slash or colon inside the query or fragment is
  // not taken for structure.
  link = link.substr(0, std::min(link.find_first_of("?#"), link.size()));
  LinkParts parts;
  std::string_view rest = link;
  // One leading slash is a path on the site itself, but two introduce a host and are handled
  // below.
  if (rest.rfind("//", 0) != 0 && !rest.empty() && rest.front() == '/') {
    parts.site_relative = true;
    parts.path = std::string(rest);
    return parts;
  }
  // A scheme is letters first, then up to the colon; "a/b:c" has none.
  if (auto colon = rest.find(':'); colon != std::string_view::npos && colon > 0 &&
                                   std::isalpha(static_cast<unsigned char>(rest.front())) &&
                                   std::all_of(rest.begin(), rest.begin() + colon, is_scheme_char))
    rest.remove_prefix(colon + 1);
  if (rest.rfind("//", 0) == 0) {
    rest.remove_prefix(2);
    size_t end = std::min(rest.find('/'), rest.size());
    parts.host = host_of(rest.substr(0, end));
    rest.remove_prefix(end);
  }
  parts.path = std::string(rest);
  return parts;
}

bool is_reddit_link(std::string_view link, std::string_view web_root) {
  const LinkParts parts = split_link(link);
  if (parts.site_relative) return true;
  return on_host(parts.host, site_domain(web_root)) || on_host(parts.host, short_link_host());
}

// "/r/a/wiki/b/c" gives "a" and "b/c". A link that stops at "wiki" means the page "index", and
// without an "r" segment the subreddit is empty.
std::optional<std::pair<std::string, std::string>> parse_wiki_link(std::string_view link,
                                                                   std::string_view web_root) {
  if (!is_reddit_link(link, web_root)) return std::nullopt;
  const std::vector<std::string> segments = split_link(link).segments();
  auto wiki = std::find(segments.begin(), segments.end(), "wiki");
  if (wiki == segments.end()) return std::nullopt;
  std::string page;
  for (auto it = wiki + 1; it != segments.end(); ++it) page += (page.empty() ? "" : "/") + *it;
  if (page.empty()) page = "index";
  std::string subreddit;
  auto r = std::find(segments.begin(), segments.end(), "r");
  if (r != segments.end() && r + 1 != segments.end()) subreddit = *(r + 1);
  return std::make_pair(subreddit, page);
}

bool is_reddit_post_link(std::string_view link, std::string_view web_root) {
  if (!is_reddit_link(link, web_root)) return false;
  const LinkParts parts = split_link(link);
  // Any link on the short host counts, whatever its path.
  if (on_host(parts.host, short_link_host())) return true;
  const std::string path = text::lower(parts.path);
  return path.find("/comments/") != std::string::npos || path.find("/s/") != std::string::npos;
}

// The host decides only between the two layouts; it is not checked to be the site's, which is
// is_reddit_post_link()'s job. After an "s" segment the value returned is the share code from the
// link.
std::optional<std::string> linked_post_id(std::string_view link) {
  const LinkParts parts = split_link(link);
  const std::vector<std::string> segments = parts.segments();
  if (on_host(parts.host, short_link_host())) {
    if (segments.empty()) return std::nullopt;
    return segments.back();
  }
  for (const char* marker : {"comments", "s"}) {
    auto at = std::find(segments.begin(), segments.end(), marker);
    if (at != segments.end()) {
      // A marker with nothing after it ends the search with no id.
      if (at + 1 == segments.end()) return std::nullopt;
      return *(at + 1);
    }
  }
  return std::nullopt;
}

std::optional<std::pair<std::string, std::string>> share_link(std::string_view link) {
  const std::vector<std::string> segments = split_link(link).segments();
  // Starting at 2 and stopping one short of the end keeps i - 2 and i + 1 in range. "/r/a/s/X"
  // matches at i = 2 and gives "a" and "X".
  for (size_t i = 2; i + 1 < segments.size(); ++i)
    if (segments[i] == "s" && segments[i - 2] == "r")
      return std::make_pair(segments[i - 1], segments[i + 1]);
  return std::nullopt;
}

bool is_mail_link(std::string_view link) {
  auto first = link.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return false;
  // "mailto:" has seven characters; a shorter link yields a shorter piece and simply does not
  // match.
  return text::lower(std::string(link.substr(first, 7))) == "mailto:";
}

}  // namespace post
