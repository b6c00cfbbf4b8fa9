// Where a link in a rendered text leads: a subreddit wiki page, a Reddit post, or elsewhere.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace post {

// The parts of a link address that decide where it leads.
struct LinkParts {
  bool site_relative = false;  // "/r/x": a path on Reddit's own site
  std::string host;            // lower case, without user, port or brackets; empty for none
  std::string path;            // as written, without query and fragment
  std::vector<std::string> segments() const;  // the path split at "/", empty ones dropped
};
LinkParts split_link(std::string_view link);

// Whether the link stays on Reddit: site-relative, or on the host of `web_root` without its
// "www." (or one of its subdomains), or on the short-link host. Other sites may well have
// paths with "wiki" or "comments" in them; those are theirs.
bool is_reddit_link(std::string_view link, std::string_view web_root);

// (subreddit, page) of a Reddit link whose path has a segment "wiki": the page is what follows
// the first such segment ("index" when nothing does); the subreddit follows a segment "r" and
// is empty when there is none.
std::optional<std::pair<std::string, std::string>> parse_wiki_link(std::string_view link,
                                                                   std::string_view web_root);

// A Reddit link to a post: on the short-link host, or with "/comments/" or "/s/" in its path
// (in any letter case).
bool is_reddit_post_link(std::string_view link, std::string_view web_root);

// The post id the link's path names as it stands: the last segment on the short-link host,
// else the segment after "comments", else after "s" (exact segments); nullopt when there is
// none.
std::optional<std::string> linked_post_id(std::string_view link);

// (subreddit, code) of a share link ".../r/{subreddit}/s/{code}", which Reddit's site resolves
// with a redirect to the post.
std::optional<std::pair<std::string, std::string>> share_link(std::string_view link);

// Whether the link is a mail address ("mailto:"), which the desktop may open.
bool is_mail_link(std::string_view link);

}  // namespace post
