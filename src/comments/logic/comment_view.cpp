/*
 * Works out what is shown for one comment: its information rows, its HTML, its saved state and its
 * context menu. Each function reads the fields of the comment it is given, together with facts
 * from the caller such as the reply count, the award table or the user's name. No state is kept
 * between calls, so the results are only as fresh as those arguments. Menu rows pair a command
 * with a label, and building them carries nothing out.
 */
#include "comments/logic/comment_view.h"

#include <algorithm>

#include "text/dates.h"
#include "text/strings.h"

namespace comments {
namespace {

using json = nlohmann::json;

// The author's name; empty for a deleted account.
std::string author_of(const reddit::Thing& comment) {
  const std::string author = comment.str("author");
  return author == "[deleted]" ? std::string() : author;
}

// Reddit's "edited" is false, or the time of the last edit.
bool edited(const reddit::Thing& comment) {
  // A missing field counts as not edited, and so does a value that is neither boolean nor number.
  // A time such as 1700000000 gives true, 0 gives false.
  const json* e = comment.field("edited");
  if (!e) return false;
  if (e->is_boolean()) return e->get<bool>();
  return e->is_number() && e->get<double>() != 0;
}

// A fractional number loses its fraction, so 2.0 reads "2". A missing count or one of another type
// reads "0".
std::string count_text(const json* count) {
  if (count && count->is_number_integer()) return std::to_string(count->get<long long>());
  if (count && count->is_number()) return std::to_string(static_cast<long long>(count->get<double>()));
  return "0";
}

}  // namespace

std::vector<std::string> information_rows(const reddit::Thing& comment, std::size_t replies) {
  std::vector<std::string> rows;
  rows.push_back("Author: " + text::format_author(comment));
  // Without a flair the row is left out, not shown empty, so the rows after it move up by one:
  // "Posted on" is at index 2 with a flair and at 1 without.
  if (const std::string flair = comment.str("author_flair_text"); !flair.empty())
    rows.push_back("Author flair: " + flair);
  rows.push_back("Posted on: " + text::nice_date(comment.created_utc()));
  rows.push_back("Replies: " + std::to_string(replies));
  rows.push_back("Permanent link: " + comment.str("permalink"));
  rows.push_back("Upvotes: " + std::to_string(comment.integer("ups")));
  rows.push_back("Downvotes: " + std::to_string(comment.integer("downs")));
  rows.push_back("Subreddit: " + comment.str("subreddit"));
  rows.push_back("Edited since creation: " + text::yesno(edited(comment)));
  rows.push_back("Stickied: " + text::yesno(comment.boolean("stickied")));
  return rows;
}

std::string comment_html(const reddit::Thing& comment, const std::vector<text::Award>& table) {
  // The block without its awards: an award the table does not know leaves no trace here.
  reddit::Thing plain = comment;
  plain.set("gildings", json::object());
  const std::string html = text::comment_block_html(plain, text::FormatSettings{});
  std::string awards;
  // The awards are read from the comment itself, since the copy's were emptied above. Counts 2 and
  // 1 of known awards A and B put "Awarded: 2 A, 1 B.<br>" before the block; when none is known,
  // the block stands alone.
  for (const auto& [id, count] : comment.ordered_members("gildings")) {
    auto known = std::find_if(table.begin(), table.end(),
                              [&id](const text::Award& award) { return award.id == id; });
    if (known == table.end()) continue;
    awards += (awards.empty() ? "" : ", ") + count_text(count) + " " +
              text::escape_html(known->name);
  }
  return awards.empty() ? html : "Awarded: " + awards + ".<br>" + html;
}

// The comment's own value wins even when it is false and the list holds the id. The list is
// compared by exact text, so its ids must have the same form as the comment's id().
bool is_saved(const reddit::Thing& comment, const std::vector<std::string>& saved_ids) {
  if (const std::optional<bool> saved = comment.opt_bool("saved")) return *saved;
  return std::find(saved_ids.begin(), saved_ids.end(), comment.id()) != saved_ids.end();
}

std::vector<CommentMenuRow> comment_menu(const reddit::Thing& comment,
                                         const CommentMenuFacts& facts) {
  using C = CommentCommand;
  const std::string author = author_of(comment);
  const bool has_author = !author.empty();
  std::vector<CommentMenuRow> rows;
  if (has_author) rows.push_back({C::view_author, "View Comment Author."});
  // The flair rows need an author, and then either a moderator or the user's own comment. One of
  // the two is added, depending on whether a flair is set now.
  if (has_author && (facts.moderator || (facts.user && author == *facts.user))) {
    if (!comment.str("author_flair_text").empty()) {
      rows.push_back({C::delete_flair, "Delete user flair."});
    } else {
      rows.push_back({C::assign_flair, "Assign user flair."});
    }
  }
  rows.push_back({C::edit, "Edit comment."});
  // Without an author or the user's name the comment is nobody's own.
  if (!has_author || !facts.user) {
    rows.push_back({C::award, "Award comment."});
  } else if (text::lower(author) == text::lower(*facts.user)) {
    rows.push_back({C::delete_comment, "Delete comment."});
  } else {
    rows.push_back({C::award, "Award Comment."});
  }
  rows.push_back({C::report, "Report Comment."});
  rows.push_back({C::enable_inbox, "Enable inbox notifications."});
  rows.push_back({C::disable_inbox, "Disable inbox notifications."});
  if (facts.moderator) {
    // Both labels carry the same command, as do those of the lock row below. Whoever runs the
    // command must look at the comment's state to know the direction.
    rows.push_back({C::distinguish,
                    comment.str("distinguished").empty() ? "Distinguish." : "Undistinguish."});
    rows.push_back({C::ignore_reports, "Ignore reports."});
    rows.push_back({C::unignore_reports, "Unignore reports."});
    rows.push_back({C::lock, comment.boolean("locked") ? "Unlock." : "Lock."});
    rows.push_back({C::remove, "Remove."});
  }
  return rows;
}

}  // namespace comments
