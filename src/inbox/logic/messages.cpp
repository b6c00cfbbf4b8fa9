/*
 * Turns inbox items into tree rows and keeps the items themselves in MessageData under keys
 * counted up from its id, so a row's key leads back to its item. A conversation's opening message
 * is stored last, which puts it directly before the key that the next stored row takes. Paging
 * leans on that: load_more_row has to follow the page's last item at once, or load_more_anchor
 * finds something else one key back.
 */
#include "inbox/logic/messages.h"

#include <algorithm>

#include "reddit/inbox.h"
#include "text/format.h"

namespace inbox {

std::string category_key(std::string_view row) {
  std::string key(row);
  std::replace(key.begin(), key.end(), ' ', '_');
  return key;
}

void message_format(RedditItem& item) {
  const std::string subject = item.str("subject");
  if (subject != "post reply" && subject != "comment reply") return;
  const std::string first = subject.substr(0, subject.find(' '));
  item.set("subject", first + " reply to " + item.str("link_title"));
}

std::string row_text(const RedditItem& item) {
  return item.str("subject") + ", from " + text::format_author(item);
}

namespace {

MessageRow store(RedditItem item, MessageData& data, bool child) {
  message_format(item);
  const long key = data.id++;
  // The text is read after message_format and before the move below empties the item.
  MessageRow row{key, row_text(item), child};
  data.rows[key] = std::make_shared<RedditItem>(std::move(item));
  return row;
}

}  // namespace

std::vector<MessageRow> conversation_rows(const RedditItem& item, MessageData& data) {
  std::vector<reddit::Message> replies = reddit::message_replies(item);
  if (replies.empty()) return {store(item, data, false)};
  std::vector<MessageRow> rows;
  rows.push_back(store(replies.back(), data, false));
  // Replies r1, r2, r3 give r3 on top, then r2, r1 and the item as children.
  for (auto it = replies.rbegin() + 1; it != replies.rend(); ++it)
    rows.push_back(store(*it, data, true));
  rows.push_back(store(item, data, true));
  return rows;
}

MessageRow load_more_row(MessageData& data) {
  const long key = data.id++;
  data.rows[key] = nullptr;
  return {key, kLoadMore, false};
}

std::shared_ptr<RedditItem> load_more_anchor(const MessageData& data, long key) {
  auto it = data.rows.find(key - 1);
  return it == data.rows.end() ? nullptr : it->second;
}

std::string first_message_id(const RedditItem& item) {
  const std::string name = item.str("first_message_name");
  // A full name carries its kind and an underscore before the id ("t4_").
  const auto cut = name.find('_');
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

}  // namespace inbox
