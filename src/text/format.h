// One-line forms of posts and comments made from the user's templates, the author names and the
// detailed comment block they use, and small phrases (lists of names, yes or no).
//
// The functions read only what they are given (the item and a FormatSettings), so rows may be
// formatted on worker threads. An item is a thing of the Reddit client, or its JSON as the service
// sends it, either the whole {"kind": ..., "data": {...}} object or its data alone, as
// nlohmann::json or nlohmann::ordered_json. Award ids are read in the service's order where the
// item keeps it (a client thing, ordered JSON). Missing or mistyped fields read as empty texts;
// nothing here throws on bad input.
#pragma once

#include <array>
#include <concepts>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reddit/forest.h"
#include "reddit/thing.h"

namespace text {

// A %-token of a line template with the label that the token menu shows for it.
struct FormatToken {
  std::string_view label;
  std::string_view token;
};

inline constexpr std::array<FormatToken, 10> POST_FORMAT_TOKENS{{
    {"Post title", "%title"},
    {"Author", "%author"},
    {"Author flair", "%aflair"},
    {"Post flair", "%flair"},
    {"Votes", "%votes"},
    {"Number of comments", "%numcomments"},
    {"Post date", "%postdate"},
    {"Status", "%status"},
    {"Distinguished status", "%distinguished"},
    {"Distinguished abbreviation", "%distinguished1"},
}};

inline constexpr std::array<FormatToken, 7> COMMENT_FORMAT_TOKENS{{
    {"Comment text", "%comment"},
    {"Author", "%author"},
    {"Author flair", "%aflair"},
    {"Votes", "%votes"},
    {"Number of replies", "%numreplies"},
    {"Distinguished status", "%distinguished"},
    {"Distinguished abbreviation", "%distinguished1"},
}};

// One entry of the award table: the award's display name and the id that keys `gildings`.
struct Award {
  std::string name;
  std::string id;
};

// The award table as table.json holds it: a list of entries whose element 0 is the name and
// element 1 the id. Entries of another shape are skipped.
std::vector<Award> awards_from_json(const nlohmann::json& table);

// A subreddit's own templates ("pf" and "cf" of its options record); unset falls back to the
// global template.
struct SubredditTemplates {
  std::optional<std::string> post_format;
  std::optional<std::string> comment_format;
};

// What the formatters read of the settings. The GUI fills one from its shared state and hands
// workers a copy (or a shared immutable one).
struct FormatSettings {
  std::string postformat = "%flair %title by %author";
  std::string comment_format = "%author - %comment";
  bool crawview = false;  // comment lines embed the detailed comment block
  std::vector<Award> table;
  // Per-subreddit templates by the subreddit's display name.
  std::map<std::string, SubredditTemplates, std::less<>> redditdict;

  // The template in force for an item of `subreddit`: its own one, else the global one.
  const std::string& post_format_for(std::string_view subreddit) const;
  const std::string& comment_format_for(std::string_view subreddit) const;
};

// The JSON types an item may come as.
template <class T>
concept JsonItem = std::same_as<T, nlohmann::json> || std::same_as<T, nlohmann::ordered_json>;

// The line of a post in a list. With `subreddit_prefix` the subreddit's name and ", " come first
// (the front page and the stream). A comment gets its comment line instead.
template <JsonItem Json>
std::string post_name(const Json& item, const FormatSettings& settings,
                      bool subreddit_prefix = false);
std::string post_name(const reddit::Thing& item, const FormatSettings& settings,
                      bool subreddit_prefix = false);

// The line of a comment in a tree. `craw` chooses the detailed block over the plain body for
// %comment (unset: settings.crawview); `author2` false leaves %author empty. %numreplies counts
// the entries of the comment's "replies" listing, or, for a node of a comment forest, the
// node's children (which include what "more" rows have brought).
template <JsonItem Json>
std::string format_comment(const Json& comment, const FormatSettings& settings,
                           std::optional<bool> craw = std::nullopt, bool author2 = true);
std::string format_comment(const reddit::Thing& comment, const FormatSettings& settings,
                           std::optional<bool> craw = std::nullopt, bool author2 = true);
std::string format_comment(const reddit::CommentNode& node, const FormatSettings& settings,
                           std::optional<bool> craw = std::nullopt, bool author2 = true);

// The name to show for a person of an item: its author, else (`mod`) the acting moderator, else
// (`too`) the recipient; a user record names itself. Never fails: "Deleted." when the name is
// gone, or the subreddit's name for a message that a subreddit sent.
template <JsonItem Json>
std::string format_author(const Json& item, bool mod = false, bool too = false);
std::string format_author(const reddit::Thing& item, bool mod = false, bool too = false);

// The HTML of the detailed comment block: awards, author, distinction, body, votes.
template <JsonItem Json>
std::string comment_block_html(const Json& comment, const FormatSettings& settings,
                               bool include_author = true);
std::string comment_block_html(const reddit::Thing& comment, const FormatSettings& settings,
                               bool include_author = true);

// The detailed comment block in the spoken style, whatever the display style.
template <JsonItem Json>
std::string format_body(const Json& comment, const FormatSettings& settings,
                        bool include_author = true);
std::string format_body(const reddit::Thing& comment, const FormatSettings& settings,
                        bool include_author = true);

// "None", "a", "a and b", "a, b and c".
std::string tostring(const std::vector<std::string>& ls);

// "yes" for true, "no" otherwise (a JSON null or a missing value included).
std::string yesno(bool se);
std::string yesno(const nlohmann::json& se);

}  // namespace text
