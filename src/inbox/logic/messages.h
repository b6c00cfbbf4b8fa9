// The inbox tree without a window: its categories, the text of a row, and how a page of items
// becomes rows (a conversation as its last reply with the earlier messages under it).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/logic/reddit_types.h"

namespace inbox {

// The category list's rows, in order.
inline constexpr std::array<const char*, 7> kCategories = {
    "unread", "all", "comment replies", "mentions", "messages", "sent", "submission replies"};
inline constexpr const char* kLoadMore = "Load More.";

// A category's key: its row text with each blank an underscore ("comment_replies").
std::string category_key(std::string_view row);

// "post reply" and "comment reply" become "post reply to " / "comment reply to " and the item's
// post title, on the item itself; every other subject stays.
void message_format(RedditItem& item);
// The subject, ", from " and the author's name.
std::string row_text(const RedditItem& item);

// One row of the tree: its key in the row map, its text, and whether it stands under the row
// before it that is no child (the conversation's top row).
struct MessageRow {
  long key = 0;
  std::string text;
  bool child = false;
};

// The rows of one item of a page, its messages (rewritten by message_format) stored in `data`
// under fresh keys: an item without replies is one row; an item with replies is a row for its
// last reply with, under it, the other replies from the second-last back and last the item.
std::vector<MessageRow> conversation_rows(const RedditItem& item, MessageData& data);
// Stores a "Load More." row under a fresh key and answers its row.
MessageRow load_more_row(MessageData& data);

// What "Load More." on the row of `key` pages after: the item stored under the key before it,
// or null when there is none (nothing was stored before the row, or that row is "Load More.").
std::shared_ptr<RedditItem> load_more_anchor(const MessageData& data, long key);
// The id of the first message of the item's conversation (its first_message_name without the
// kind prefix), or "" when the item is itself a first message.
std::string first_message_id(const RedditItem& item);

}  // namespace inbox
