// What the detail screens of the moderator screen tell about a queue item, a log entry, a ban
// or a modmail conversation: their lines, the HTML their text is rendered from, and the rows
// of their actions. The requests they need come through ReportSources, so that the lines can
// be worked out without a window.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "moderation/logic/item_list.h"
#include "reddit/client.h"
#include "reddit/thing.h"

namespace moderation {

// One line of a detail text: plain text, escaped on its way into the HTML, or HTML as Reddit
// rendered it.
struct Line {
  std::string text;
  bool html = false;
  friend bool operator==(const Line&, const Line&) = default;
};

// The lines joined into one HTML text, each followed by "<br>".
std::string lines_html(const std::vector<Line>& lines);
// The texts of the lines, for tests and speech.
std::vector<std::string> texts_of(const std::vector<Line>& lines);

// What the item and ban texts ask Reddit, each one request on the calling thread.
struct ReportSources {
  // user/{name}/about/
  std::function<reddit::Redditor(const std::string& name)> profile;
  // The note line of the latest mod note about the author of `item` in `subreddit`: none or
  // one.
  std::function<std::vector<std::string>(const reddit::Thing& item, const std::string& subreddit)>
      notes;
  // api/info/ for one full name; an invalid thing when Reddit has none.
  std::function<reddit::Thing(const std::string& fullname)> thing;
  // comments/{id}/ with limit 2048 and sort confidence: the post.
  std::function<reddit::Post(const std::string& id)> post;
};
// The sources as the client answers them; the notes come from `notes`.
ReportSources client_sources(
    reddit::Client& client,
    std::function<std::vector<std::string>(const reddit::Thing&, const std::string&)> notes);

// What a detail screen acts on, kept by the screen itself.
struct ReportTarget {
  RecordKind kind = RecordKind::LogEntry;  // Post, Comment, LogEntry or Ban
  reddit::Thing item;                      // the post, the comment or the ban record
  std::optional<reddit::Thing> post;       // the post to open; none when there is none
  std::string subreddit;
};

struct Report {
  std::vector<Line> lines;
  ReportTarget target;
  std::vector<std::string> actions;  // the rows of "Actions."
};

inline constexpr std::string_view kReportFailure = "An error occurred while fetching the report.";
inline constexpr std::string_view kBanFailure =
    "An error occurred while fetching the ban information.";
inline constexpr std::string_view kConversationFailure =
    "An error occurred while fetching the conversation.";
inline constexpr std::string_view kSeparator = "------------";

// A queue item (a post or a comment) or a log entry, by the record's kind. A failure outside
// the author block gives the one failure line; the actions are the same eight rows whatever
// the item.
Report item_report(const Record& record, const ReportSources& sources);
// The eight rows of the item screen.
std::vector<std::string> item_actions();
// The words of the moderator log for `code`; none for a code the log does not know.
std::optional<std::string> log_words(std::string_view code);
// "target_title" as the text reads it: "Target Title".
std::string field_title(std::string_view field);

// A ban of `subreddit`; the note names an attached post when it is a post link of `web_root`
// or of the site that post can be read from with a text body.
Report ban_report(const reddit::Thing& ban, const std::string& subreddit, std::string_view web_root,
                  const ReportSources& sources);
// The base-36 id of the post a ban note links: a permalink or short link of `web_root` (or of
// Reddit's short-link host), or a site-relative "/r/{sub}/comments/{id}/..."; none for any
// other text.
std::optional<std::string> note_post_id(std::string_view note, std::string_view web_root);

// The entries of a conversation after it was marked read: the subject, then per message its
// author with ":", its HTML body and the separator. `messages` reads them (the client fetches
// the whole conversation when the listing did not bring them all).
std::vector<Line> conversation_lines(const reddit::ModmailConversation& conversation,
                                     const std::vector<reddit::Thing>& messages);

}  // namespace moderation
