/*
 * Turns a fact number and a post or comment into a pair of texts, one to speak and one to copy,
 * and judges from two time values whether a key press copies. The two functions share no state:
 * the caller keeps the time slot between presses.
 */
#include "core/logic/quick_info.h"

#include "text/dates.h"
#include "text/format.h"

namespace post {
namespace {

QuickInfo same(std::string text) { return {text, text}; }

std::string count(long long n) { return std::to_string(n); }

}  // namespace

QuickInfo quick_info(int n, const reddit::Thing& item) {
  const bool comment = item.kind() == "t1";
  switch (n) {
    case 1: {
      std::string author = text::format_author(item);
      // Only the author fact gives two different texts, so a paste holds the bare author text
      // without the label.
      return {"Author: " + author, author};
    }
    case 2:
      return same(text::nice_date(item.created_utc()));
    case 3:
      return same(count(item.integer("ups")) + " upvotes and " + count(item.integer("downs")) +
                  " downvotes.");
    case 4:
      if (comment) {
        // A comment read from a listing names its post by link_title.
        const reddit::Thing post = item.child("submission");
        return same("Submission: " + (post ? post.str("title") : item.str("link_title")));
      }
      return same(item.boolean("over_18") ? "Not safe for work." : "safe for work.");
    case 5:
      return same(item.boolean("locked") ? "Locked." : "Not locked.");
    case 6:
      return same(item.boolean("stickied") ? "Stickied." : "Not stickied.");
    case 7:
      if (comment) {
        // "replies" is a listing, or "" when the comment has none.
        const nlohmann::json* children = item.child("replies").field("children");
        // Counts only the entries directly under the comment, not replies nested deeper.
        const size_t n_replies = children && children->is_array() ? children->size() : 0;
        return same(count(static_cast<long long>(n_replies)) + " replies.");
      }
      return same(count(item.integer("num_comments")) + " comments.");
    default:
      return {};
  }
}

bool press_copies(double& slot, double now) {
  // Example: a press at 10.0 sets the slot to 11.0, one at 10.4 copies and resets it to 0, and one
  // at 10.6 arms it again. At exactly 11.0 the press no longer copies.
  if (slot > now) {
    slot = 0;
    return true;
  }
  slot = now + 1;
  return false;
}

}  // namespace post
