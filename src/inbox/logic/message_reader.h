// The message reader without a window: the option rows an item offers, the HTML of its text,
// and where the walks through a private conversation lead.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/logic/reddit_types.h"

namespace inbox {

// Whether the item is a comment (a reply to the user's post or comment, or a mention) rather
// than a private message.
bool is_comment_item(const RedditItem& item);
// Whether a private message answers an earlier one of its conversation.
bool answers_earlier(const RedditItem& item);

// The reader's option rows, in order. `first` is the first message of the item's conversation
// as Reddit has it now, for a private message that answers an earlier one; without it such a
// message offers what a message that answers none does.
std::vector<std::string> message_options(const RedditItem& item,
                                         const std::optional<RedditItem>& first = std::nullopt);

// What the text shows after the message: for a post reply the post, for a comment reply the
// user's comment, for a mention the comment or post it was made in, for a private message the
// message it answers. Unset parts are left out.
struct MessageContext {
  std::optional<RedditItem> post;      // the post a post reply answers
  std::optional<RedditItem> parent;    // the comment or post a comment item answers
  std::optional<RedditItem> answered;  // the private message this one answers
};

// The reader's HTML. Names, the subject, titles and dates are escaped; only the items' own
// body_html and selftext_html go in as HTML.
std::string message_html(const RedditItem& item, const MessageContext& context);

// The message after or before `shown` in the conversation whose first message is `first` (its
// replies in conversation order); none when `shown` is not among them or nothing lies there.
std::optional<RedditItem> next_in_thread(const RedditItem& first, const RedditItem& shown);
std::optional<RedditItem> previous_in_thread(const RedditItem& first, const RedditItem& shown);

// The id (without "t3_") of the post a comment item belongs to, from its context link, else
// from a post it answers directly; "" when neither tells.
std::string post_id_of(const RedditItem& item);

}  // namespace inbox
