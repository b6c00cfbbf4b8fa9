/*
 * Builds what the message reader shows for an inbox item: its HTML, its option rows and its
 * neighbours in the conversation. The item's type decides which context is quoted and which
 * options appear. Items that are not comments are walked through the conversation's first message,
 * whose replies form the sequence. Nothing is fetched in these functions directly; callers pass in
 * the context and the first message.
 */
#include "inbox/logic/message_reader.h"

#include <algorithm>

#include "inbox/logic/messages.h"
#include "reddit/inbox.h"
#include "text/dates.h"
#include "text/format.h"
#include "text/strings.h"

namespace inbox {
namespace {

constexpr const char* kInvitation = "invitation to moderate /r/";
constexpr const char* kPostRemoved = "Post Removed.";

std::string escaped(const std::string& s) { return text::escape_html(s); }

// A post's own HTML, or "Post Removed." for a post without text (a link post, a removed one).
std::string post_text(const RedditItem& post) {
  const std::string html = post.str("selftext_html");
  return html.empty() ? kPostRemoved : html;
}

// The lines quoted below the message, chosen by type; when the matching part of the context is
// absent the result is empty and the message stands alone. Titles, authors and dates are escaped,
// while the body fields are already HTML and go in as they are.
std::vector<std::string> context_entries(const RedditItem& item, const MessageContext& context) {
  const std::string type = item.str("type");
  if (type == "post_reply") {
    if (!context.post) return {};
    return {"--- Original Post Begins below this line: ---", "  ",
            escaped(context.post->str("title")), post_text(*context.post)};
  }
  if (type == "comment_reply") {
    if (!context.parent) return {};
    return {"--- Your comment appears below: ---", context.parent->str("body_html")};
  }
  if (type == "username_mention") {
    if (!context.parent) return {};
    const RedditItem& p = *context.parent;
    const bool comment = p.kind() == "t1";
    return {comment ? "--- This was in response to a comment, which is shown below: ---"
                    : "--- This was in response to a submission, which is shown below: ---",
            "Author: " + escaped(text::format_author(p)),
            "Created: " + escaped(text::nice_date(p.number("created_utc"))),
            comment ? p.str("body_html") : post_text(p)};
  }
  // Every other type ends here, an empty one included.
  if (!context.answered) return {};
  return {"--- Message that this was in response to begins below: ---",
          context.answered->str("body_html")};
}

}  // namespace

// An empty type and "unknown" both mean the item is not a comment.
bool is_comment_item(const RedditItem& item) {
  const std::string type = item.str("type");
  return !type.empty() && type != "unknown";
}

bool answers_earlier(const RedditItem& item) {
  return !is_comment_item(item) && !first_message_id(item).empty();
}

// The order of the insertions decides the final rows, because each one shifts those below it.
// `first` is the conversation's opening message, empty when it could not be had.
std::vector<std::string> message_options(const RedditItem& item,
                                         const std::optional<RedditItem>& first) {
  std::vector<std::string> rows = {"Reply.", "View sender.", "Block sender.", "Mark as unread."};
  const bool comment = is_comment_item(item);
  if (!comment && item.str("subject").rfind(kInvitation, 0) == 0)
    rows.insert(rows.begin(), "Accept invite.");
  // A conversation Reddit no longer shows has no way back through it.
  if (answers_earlier(item) && first) {
    // Goes above "Accept invite." when that row is present, and "Next in thread." then takes index
    // 1, directly below this one.
    rows.insert(rows.begin(), "Previous in thread.");
    const std::vector<reddit::Message> replies = reddit::message_replies(*first);
    // The last reply has nothing after it, so it gets no "Next in thread.".
    if (!replies.empty() && replies.back().fullname() != item.fullname())
      rows.insert(rows.begin() + 1, "Next in thread.");
  } else if (!reddit::message_replies(item).empty()) {
    // Index 1 is below whichever row leads: "Reply.", "Next in thread.", "View sender." and so on,
    // or after "Accept invite." for an invitation.
    rows.insert(rows.begin() + 1, "Next in thread.");
  }
  if (comment) rows.push_back("View Submission.");
  return rows;
}

std::string message_html(const RedditItem& item, const MessageContext& context) {
  std::vector<std::string> entries = {
      "<p>From: " + escaped(text::format_author(item)) + "</br></p>",
      "To: " + escaped(text::format_author(item, false, true)) + "<br>",
      "Received on: " + escaped(text::nice_date(item.number("created"))) +
          "<br><br>Message:<br>" + item.str("body_html")};
  for (auto& entry : context_entries(item, context)) entries.push_back(std::move(entry));
  std::string html = "<br>";
  for (const auto& entry : entries) html += entry + "<br>";
  return html;
}

namespace {

// The index of `shown` among the replies, or -1.
long index_of(const std::vector<reddit::Message>& replies, const RedditItem& shown) {
  // Compared by fullname, so a separately fetched copy of the same message still matches.
  auto it = std::find_if(replies.begin(), replies.end(), [&](const reddit::Message& m) {
    return m.fullname() == shown.fullname();
  });
  return it == replies.end() ? -1 : static_cast<long>(it - replies.begin());
}

}  // namespace

// With replies a, b, c: the first message leads to a, a leads to b, and c leads to nothing.
std::optional<RedditItem> next_in_thread(const RedditItem& first, const RedditItem& shown) {
  const std::vector<reddit::Message> replies = reddit::message_replies(first);
  if (first.fullname() == shown.fullname()) {
    if (replies.empty()) return std::nullopt;
    return RedditItem(replies.front());
  }
  const long at = index_of(replies, shown);
  // Covers both a message not found among the replies and the last one.
  if (at < 0 || at + 1 >= static_cast<long>(replies.size())) return std::nullopt;
  return RedditItem(replies[static_cast<size_t>(at + 1)]);
}

std::optional<RedditItem> previous_in_thread(const RedditItem& first, const RedditItem& shown) {
  const std::vector<reddit::Message> replies = reddit::message_replies(first);
  const long at = index_of(replies, shown);
  if (at < 0) return std::nullopt;
  // The opening message is not looked for among the replies as a special case; it is simply what
  // comes before reply 0.
  if (at == 0) return first;
  return RedditItem(replies[static_cast<size_t>(at - 1)]);
}

// The id is the path segment after "/comments/": "/r/x/comments/abc12/title/" gives "abc12".
// Without one, a parent_id of "t3_abc12" gives the same id.
std::string post_id_of(const RedditItem& item) {
  const std::string context = item.str("context");
  const std::string marker = "/comments/";
  if (auto at = context.find(marker); at != std::string::npos) {
    const auto start = at + marker.size();
    const auto end = context.find('/', start);
    // With no closing slash, npos as the length takes the rest of the string.
    const std::string id = context.substr(start, end == std::string::npos ? end : end - start);
    if (!id.empty()) return id;
  }
  const std::string parent = item.str("parent_id");
  // Only a "t3_" parent is a post; any other prefix gives an empty string, which callers must
  // expect.
  return parent.rfind("t3_", 0) == 0 ? parent.substr(3) : std::string();
}

}  // namespace inbox
