/*
 * Writes the text shown for a queue item, log entry, ban or modmail conversation as a list of
 * Lines, which lines_html and texts_of turn into output. Outside data comes through the callbacks
 * of ReportSources, which client_sources binds to a Reddit client. item_report and ban_report fill
 * in the target and actions, then build the lines. Failures are caught in layers: a lost author
 * block or ban note costs only its own part, while other errors in building the lines replace them
 * all with one failure line.
 */
#include "moderation/logic/report.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "core/g.h"
#include "core/logic/content_links.h"
#include "reddit/api.h"
#include "reddit/listing.h"
#include "reddit/people.h"
#include "reddit/url.h"
#include "text/dates.h"
#include "text/format.h"
#include "text/strings.h"

namespace moderation {
namespace {

using reddit::Thing;

// Stops the author block: the author is gone.
struct NoAuthor : std::runtime_error {
  // Thrown and caught inside author_block, as a way out of its try block.
  NoAuthor() : std::runtime_error("The author's account has been deleted.") {}
};

bool author_gone(const Thing& item) {
  const std::string name = item.str("author");
  return name.empty() || name == "[deleted]";
}

// "Author: ", the note line when there is one, and the author's karma, e-mail and age. The
// first failure drops the rest of the block and leaves what was gathered.
void author_block(const Thing& item, const std::string& subreddit, const ReportSources& sources,
                  std::vector<Line>& lines) {
  // Stands outside the try block, so no failure in the reads below can remove the author line.
  lines.push_back({"Author: " + text::format_author(item)});
  try {
    // Tested before the callbacks, so neither notes nor a profile are asked for when the author is
    // gone.
    if (author_gone(item)) throw NoAuthor();
    // Notes are read before the profile: if they fail, the karma, e-mail and date lines are
    // missing too, but a failing profile leaves the notes in place.
    for (std::string& note : sources.notes(item, subreddit)) lines.push_back({std::move(note)});
    const reddit::Redditor who = sources.profile(item.str("author"));
    lines.push_back({"  Author Karma: " + std::to_string(who.total_karma())});
    lines.push_back({std::string("  Verified: ") + (who.has_verified_email() ? "True" : "False")});
    lines.push_back({"  Created: " + text::nice_date(who.created_utc())});
  } catch (const std::exception&) {
    // The block is left as far as it got.
  }
}

// The moderators' reports: "name: reason" each. Reports by users are not shown.
void mod_reports(const Thing& item, std::vector<Line>& lines) {
  const nlohmann::json* reports = item.field("mod_reports");
  if (!reports || !reports->is_array()) return;
  for (const auto& report : *reports) {
    // Both elements are read below, so an entry that is no array or is too short is passed over.
    if (!report.is_array() || report.size() < 2) continue;
    // Null becomes empty text and other values that are no string are written as JSON, so an odd
    // entry does not throw a type error.
    auto text = [](const nlohmann::json& v) {
      return v.is_string() ? v.get<std::string>() : v.is_null() ? std::string() : v.dump();
    };
    // The pair arrives with the reason first: ["spam", "alice"] reads "alice: spam".
    lines.push_back({text(report[1]) + ": " + text(report[0])});
  }
}

std::string count(const Thing& item, std::string_view key) {
  return std::to_string(item.integer(key));
}

std::vector<Line> post_lines(const Thing& post, const ReportSources& sources) {
  std::vector<Line> lines{{"Submission:"}, {"Subject: " + post.str("title")}};
  author_block(post, post.str("subreddit"), sources, lines);
  lines.push_back({"Upvotes: " + count(post, "ups")});
  lines.push_back({"Downvotes: " + count(post, "downs")});
  lines.push_back({"Reports:"});
  mod_reports(post, lines);
  lines.push_back({std::string(kSeparator)});
  lines.push_back({"Submission text:"});
  lines.push_back({post.str("selftext")});
  return lines;
}

std::string without_kind(std::string fullname) {
  // Removes a two-character kind and its underscore, so "t3_abc" becomes "abc"; an id without an
  // underscore in third place is returned unchanged.
  if (fullname.size() > 3 && fullname[2] == '_') fullname.erase(0, 3);
  return fullname;
}

// `post` is an output that is filled only when the comment answers the post itself. For a reply to
// another comment it stays empty, as just the parent comment is fetched. Errors here are not
// caught, unlike those in author_block, and reach item_report, which drops every line.
std::vector<Line> comment_lines(const Thing& comment, const ReportSources& sources,
                                std::optional<Thing>& post) {
  std::vector<Line> lines{{"Comment:"}};
  author_block(comment, comment.str("subreddit"), sources, lines);
  lines.push_back({"Upvotes: " + count(comment, "ups")});
  lines.push_back({"Downvotes: " + count(comment, "downs")});
  lines.push_back({"Comment: " + comment.str("body")});
  lines.push_back({std::string(kSeparator)});
  const std::string parent_id = comment.str("parent_id");
  if (parent_id.rfind("t1_", 0) == 0) {
    const Thing parent = sources.thing(parent_id);
    // The source made by client_sources answers with an empty Thing when Reddit finds nothing, so
    // the check has to be made here.
    if (!parent) throw std::runtime_error("Reddit gave no parent comment.");
    lines.push_back(
        {"Responding to " + text::format_author(parent) + "'s comment of " + parent.str("body")});
  } else {
    const std::string id = without_kind(comment.str("link_id"));
    if (id.empty()) throw std::runtime_error("The comment names no post.");
    post = sources.post(id);
    lines.push_back({"Responding to " + text::format_author(*post) + "'s submission titled " +
                     post->str("title")});
  }
  lines.push_back({"Reports:"});
  mod_reports(comment, lines);
  return lines;
}

constexpr std::array<std::string_view, 6> kLogFields = {
    "target_title", "target_permalink", "target_author", "target_body", "description", "details"};

std::vector<Line> log_lines(const Thing& entry) {
  const std::optional<std::string> words = log_words(entry.str("action"));
  // An action without words throws, and item_report then shows its failure line in place of the
  // whole entry.
  if (!words) throw std::out_of_range("The log has no words for " + entry.str("action") + ".");
  std::vector<Line> lines{{"Mod action: " + *words},
                          {"Moderator: " + text::format_author(entry, true)},
                          {"Action taken: " + text::nice_date(entry.created_utc())}};
  for (std::string_view field : kLogFields) {
    const nlohmann::json* value = entry.field(field);
    // Fields the entry lacks or has as null get no line, so the number of lines differs from entry
    // to entry.
    if (!value || value->is_null()) continue;
    lines.push_back({field_title(field) + ": " +
                     (value->is_string() ? value->get<std::string>() : value->dump())});
  }
  return lines;
}

// Only digits and lower-case letters pass, so "1abc9z" is accepted and "1ABC" is not. The unsigned
// char parameter matters because isdigit is undefined for negative values.
bool base36(std::string_view id) {
  return !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char c) {
    return std::isdigit(c) || (c >= 'a' && c <= 'z');
  });
}

}  // namespace

// Text is escaped unless its line has html set, so that flag belongs only on text that already is
// markup. A line break follows each line, the last one included.
std::string lines_html(const std::vector<Line>& lines) {
  std::string html;
  for (const Line& line : lines)
    html += (line.html ? line.text : text::escape_html(line.text)) + "<br>";
  return html;
}

std::vector<std::string> texts_of(const std::vector<Line>& lines) {
  std::vector<std::string> out;
  for (const Line& line : lines) out.push_back(line.text);
  return out;
}

// The callbacks hold the client by reference, so it must outlive the returned ReportSources and
// every copy of it.
ReportSources client_sources(
    reddit::Client& client,
    std::function<std::vector<std::string>(const reddit::Thing&, const std::string&)> notes) {
  ReportSources s;
  s.profile = [&client](const std::string& name) { return reddit::redditor_about(client, name); };
  s.notes = std::move(notes);
  s.thing = [&client](const std::string& fullname) {
    // Finding nothing is reported differently by the two lookups: this one gives an empty Thing,
    // while `post` below throws.
    std::vector<Thing> found = reddit::info(client, {fullname});
    return found.empty() ? Thing() : found.front();
  };
  s.post = [&client](const std::string& id) {
    const reddit::Page page = reddit::parse_listing(
        client.get_doc(reddit::path("comments", id), {{"limit", "2048"}, {"sort", "confidence"}}));
    if (page.items.empty()) throw std::runtime_error("Reddit gave no post.");
    return reddit::Post(page.items.front());
  };
  return s;
}

std::vector<std::string> item_actions() {
  return {"Approve",          "Remove", "Open submission", "ignore reports",
          "unignore reports", "lock",   "Ban author",      "add user note"};
}

std::optional<std::string> log_words(std::string_view code) {
  // The code must match a key exactly, and the first match wins.
  for (const auto& [key, words] : G::actions)
    if (key == code) return std::string(words);
  return std::nullopt;
}

// Underscores become blanks, and a letter after a blank or at the start is made upper case, the
// others lower case: "target_title" gives "Target Title".
std::string field_title(std::string_view field) {
  std::string out(field);
  bool start = true;
  for (char& c : out) {
    if (c == '_') c = ' ';
    c = start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
              : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Looks at c after the underscore was replaced, which is what makes the next letter start a
    // word.
    start = c == ' ';
  }
  return out;
}

// The target is filled before the lines are built, so after a failure the actions, item and
// subreddit are still there beside the failure line. A comment's post is the exception: it is
// copied only once comment_lines has returned.
Report item_report(const Record& record, const ReportSources& sources) {
  Report out;
  out.actions = item_actions();
  out.target.kind = record.kind;
  try {
    switch (record.kind) {
      case RecordKind::Post:
        out.target.item = record.thing;
        out.target.post = record.thing;
        out.target.subreddit = record.thing.str("subreddit");
        out.lines = post_lines(record.thing, sources);
        break;
      case RecordKind::Comment: {
        out.target.item = record.thing;
        out.target.subreddit = record.thing.str("subreddit");
        std::optional<Thing> post;
        out.lines = comment_lines(record.thing, sources, post);
        out.target.post = post;
        break;
      }
      // Every kind other than Post and Comment is treated as a log entry, and the target's kind is
      // set to match. Its item, post and subreddit are not filled in.
      default:
        out.target.kind = RecordKind::LogEntry;
        out.lines = log_lines(record.thing);
        break;
    }
  } catch (const std::exception&) {
    out.lines = {{std::string(kReportFailure)}};
  }
  return out;
}

std::optional<std::string> note_post_id(std::string_view note, std::string_view web_root) {
  // The note has to be a link and nothing else; a blank or line break anywhere in it means plain
  // text.
  if (note.empty() || note.find_first_of(" \t\r\n") != std::string_view::npos) return std::nullopt;
  if (!post::is_reddit_link(note, web_root)) return std::nullopt;
  const post::LinkParts parts = post::split_link(note);
  const std::vector<std::string> s = parts.segments();
  std::optional<std::string> id;
  // A path split into "r", "test", "comments", "abc123" gives "abc123", and further segments are
  // ignored. A site-relative link is accepted in this form only, as the two branches below refuse
  // it.
  if (s.size() >= 4 && s[0] == "r" && s[2] == "comments") {
    id = s[3];
  } else if (!parts.site_relative && s.size() >= 2 && s[0] == "comments") {
    id = s[1];
  } else if (!parts.site_relative && s.size() == 1 && post::is_reddit_post_link(note, web_root)) {
    id = s[0];  // a short link: its one segment is the id
  }
  // Catches a segment in the right place that cannot be a post id, before anyone requests it.
  if (!id || !base36(*id)) return std::nullopt;
  return id;
}

// Two try blocks separate what the report cannot do without from what it can. A missing name or
// date ends in the failure line, whereas a note that leads to no readable post is simply shown as
// text.
Report ban_report(const Thing& ban, const std::string& subreddit, std::string_view web_root,
                  const ReportSources& sources) {
  Report out;
  out.target.kind = RecordKind::Ban;
  out.target.item = ban;
  out.target.subreddit = subreddit;
  out.actions = {"Unban"};
  try {
    if (!ban.has("name") || !ban.has("date"))
      throw std::runtime_error("The ban record is incomplete.");
    out.lines = {{"User: " + ban.str("name")},
                 {"Date Banned: " + text::nice_date(ban.number("date"))}};
    const std::optional<long long> days = ban.opt_integer("days_left");
    // No days_left means a permanent ban, while a value of 0 still reads "0 days remaining."
    out.lines.push_back(
        {days ? "Status: " + std::to_string(*days) + " days remaining." : "Status: permanent."});
    const std::string note = ban.str("note");
    try {
      const std::optional<std::string> id = note_post_id(note, web_root);
      // An ordinary written note also takes this path: the throw leads to the catch below, which
      // prints it.
      if (!id) throw std::invalid_argument("The note is no post link.");
      out.lines.push_back({"Submission attached:"});
      const reddit::Post post = sources.post(*id);
      out.lines.push_back({"Title: " + post.title()});
      if (!post.has("selftext_html")) throw std::invalid_argument("The post has no text.");
      out.lines.push_back({"body: " + post.selftext_html(), true});
      // Set last, so the target has a post only when its title and body were both read. If the
      // post has no text, the "Submission attached:" and "Title: " lines stay and the note line
      // follows them.
      out.target.post = post;
    } catch (const std::exception&) {
      out.lines.push_back({"Note: " + note});
    }
  } catch (const std::exception&) {
    out.lines = {{std::string(kBanFailure)}};
    out.target.post.reset();
  }
  // Decided after both try blocks, so the two extra actions appear only when there is a post to
  // open.
  if (out.target.post) {
    out.actions.push_back("Open submission");
    out.actions.push_back("add user note");
  }
  return out;
}

// The subject comes first, then three lines per message: author, body and separator. Two messages
// give 1 + 2 * 3 = 7 lines, and with no messages the subject stands alone.
std::vector<Line> conversation_lines(const reddit::ModmailConversation& conversation,
                                     const std::vector<reddit::Thing>& messages) {
  std::vector<Line> lines{{conversation.subject()}};
  for (const Thing& message : messages) {
    lines.push_back({text::format_author(message) + ":"});
    lines.push_back({message.str("body"), true});
    lines.push_back({std::string(kSeparator)});
  }
  return lines;
}

}  // namespace moderation
