// Links to a social network's posts inside a text, replaced by the posts' authors and texts.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace services {

// A link found in a text: the prefix (the network's web address and a slash) and its tail.
struct PostLink {
  std::size_t at = std::string::npos;  // where the prefix starts; npos when there is no link
  std::string tail;  // up to the next prefix, the first blank or line break, query included
  std::string full;  // the prefix and the tail: the text that gets replaced
  std::string id;    // the tail's last "/"-separated segment, without the query
};

// The prefix of the links of the network whose public web host is `host`.
std::string post_link_prefix(std::string_view host);

// The first link at or after `from` in `text`; `at` is npos when there is none.
PostLink find_post_link(std::string_view text, std::string_view prefix, std::size_t from = 0);

// One fetched post: its author's user name and its rendered text.
struct LinkedPost {
  std::string user_name;
  std::string text;
};
// The replacement of a link to `post`: "<user name>: <text>".
std::string link_replacement(const LinkedPost& post);

// Fetches a post by id; nothing when the fetch failed or found no post.
using PostFetch = std::function<std::optional<LinkedPost>(const std::string& id)>;

// Never more fetches than this for one text: fetched texts may keep linking further posts.
inline constexpr int kMaxPostFetches = 20;

// `text` with each link replaced, every whole occurrence of it at once, by its post. A fetched
// text that links further posts is expanded in turn, but no id is fetched twice and no link
// replaced twice, so a post that links itself is written once; after kMaxPostFetches fetches
// the links left stay as they are. Nothing when a fetch fails: the text is to stay as it was.
std::optional<std::string> expand_post_links(std::string text, std::string_view prefix,
                                             const PostFetch& fetch,
                                             int max_fetches = kMaxPostFetches);

}  // namespace services
