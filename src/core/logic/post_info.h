// What the post screen shows of a post besides its comments: the "Post Information." rows,
// the HTML of its body with awards and distinction, its short link and live thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reddit/thing.h"
#include "text/format.h"

namespace post {

// Reddit's web site and its short-link address.
inline constexpr std::string_view kRedditSite = "https://www.reddit.com";
inline constexpr std::string_view kShortLinkSite = "https://redd.it";

// "https://redd.it/<id>".
std::string short_link(const reddit::Thing& post);

// The rows of "Post Information.", from "Author: " to "Short link: ", with "Author flair: "
// when the post carries a flair text (an empty one too) and "This is a crosspost." last for a
// crosspost.
std::vector<std::string> information_rows(const reddit::Thing& post);

// The post's body as HTML: "Awarded: " with the awards the table knows first, the text, then
// the distinction.
std::string body_html(const reddit::Thing& post, const std::vector<text::Award>& table);

// The id of the live thread the post links to (the text after the last "/"), when its address
// is a live-thread page of Reddit's site.
std::optional<std::string> live_thread_id(const reddit::Thing& post);

// The name of the post's subreddit, which Reddit gives as a name or as the subreddit's record;
// empty when the post names none.
std::string subreddit_of(const reddit::Thing& post);

// Whether the data is only a stand-in for a post known by its id (opened from a link or the
// history): its fields come with the comments.
bool is_stub(const reddit::Thing& post);
// The post a comment belongs to, as a stand-in known by its id; the post itself otherwise.
reddit::Thing post_of(const reddit::Thing& item);
// The id of the post a pasted link names: ".../comments/<id>/...", "redd.it/<id>", or a bare
// id; nullopt when the text names no post.
std::optional<std::string> post_id_from_link(std::string_view link);
// The subreddit a post link names (".../r/<name>/comments/<id>/..."); nullopt for a short link,
// a bare id or anything else.
std::optional<std::string> subreddit_from_link(std::string_view link);
// A stand-in for the post with id `id` ("abc" or "t3_abc").
reddit::Thing post_stub(std::string_view id, std::string_view title = {});

}  // namespace post
