/*
 * Builds the one-line texts for posts and comments by filling the user's templates with values
 * from their JSON. The public overloads turn each kind of input into an Item and pass it to
 * post_line or comment_line, which pick the subreddit's template and give fill a callback that
 * works out a value only when its token occurs. The callback receives an index, so the token enums
 * and the token arrays must keep the same order. Missing data mostly shows as empty text, and the
 * template's own characters around it remain.
 */
#include "text/format.h"

#include "text/dates.h"
#include "text/format_item.h"
#include "text/format_render.h"

namespace text {
namespace detail {
namespace {

// The first character (code point) of a UTF-8 text.
std::string_view first_character(std::string_view s) {
  if (s.empty()) return s;
  // The first byte is taken whatever it is, then the continuation bytes (10xxxxxx) that follow, so
  // a multi-byte character is never cut in half.
  size_t n = 1;
  while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
  return s.substr(0, n);
}

// Fills a template in one pass: each token found is replaced by value(its index in `tokens`),
// and the values themselves are never searched for tokens, so a title that contains "%votes"
// stays as written. `tokens` lists a token before any shorter token that is its prefix.
template <size_t N, class Value>
void fill(std::string& out, std::string_view tmpl, const std::array<std::string_view, N>& tokens,
          Value&& value) {
  // In "50% %title" the first percent sign starts no token, so it is copied and the search goes on
  // right after it; the second is replaced by the title. A token needs no blank after it:
  // "%flairs" gives the flair followed by "s".
  size_t i = 0;
  while (i < tmpl.size()) {
    size_t percent = tmpl.find('%', i);
    if (percent == std::string_view::npos) break;
    out.append(tmpl, i, percent - i);
    std::string_view rest = tmpl.substr(percent);
    size_t k = 0;
    while (k < N && !rest.starts_with(tokens[k])) ++k;
    if (k < N) {
      out += value(k);
      i = percent + tokens[k].size();
    } else {
      out += '%';
      i = percent + 1;
    }
  }
  // Copies what follows the last percent sign or token, or the whole template when it has none.
  out.append(tmpl.substr(std::min(i, tmpl.size())));
}

// The author's flair, for a post or comment whose author is still there.
template <class Json>
std::string author_flair(const Json& data) {
  std::string_view author = text_of(data, "author");
  if (author.empty() || author == "[deleted]") return {};
  return std::string(text_of(data, "author_flair_text"));
}

// The abbreviated form keeps just the first character: "moderator" becomes "m". Without a value
// both forms are empty.
template <class Json>
std::string distinguished_value(const Json& data, bool abbreviated) {
  std::string_view value = text_of(data, "distinguished");
  return std::string(abbreviated ? first_character(value) : value);
}

// Removes spaces only, at both ends; tabs and line breaks stay. A text of nothing but spaces
// becomes empty.
std::string_view trim_blanks(std::string_view s) {
  size_t begin = s.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  return s.substr(begin, s.find_last_not_of(' ') - begin + 1);
}

// Each value is the index of its token in kPostTokens, so a token is added at the same place in
// both.
enum PostToken {
  kTitle,
  kAuthor,
  kAflair,
  kFlair,
  kVotes,
  kNumcomments,
  kPostdate,
  kStatus,
  kDistinguished1,
  kDistinguished
};
// "%distinguished1" stands before "%distinguished" because the first match wins: the other way
// round it would be read as "%distinguished" followed by a plain "1".
constexpr std::array<std::string_view, 10> kPostTokens = {
    "%title",       "%author",   "%aflair", "%flair",          "%votes",
    "%numcomments", "%postdate", "%status", "%distinguished1", "%distinguished"};

// Indexes into kCommentTokens, under the same rule as the post tokens.
enum CommentToken {
  kCComment,
  kCAuthor,
  kCAflair,
  kCVotes,
  kCNumreplies,
  kCDistinguished1,
  kCDistinguished
};
constexpr std::array<std::string_view, 7> kCommentTokens = {
    "%comment", "%author", "%aflair", "%votes", "%numreplies", "%distinguished1", "%distinguished"};

// Entries of the comment's list of direct replies ("" when it has none), "more" rows included.
template <class Json>
size_t reply_count(const Json& data) {
  auto replies = data.find("replies");
  if (replies == data.end() || !replies->is_object()) return 0;
  // Takes the list either wrapped in "data" or bare: {"data": {"children": [a, b, c]}} and
  // {"children": [a, b, c]} both count 3. Any other shape counts 0.
  const Json* listing = &*replies;
  auto inner = replies->find("data");
  if (inner != replies->end() && inner->is_object()) listing = &*inner;
  auto children = listing->find("children");
  return children != listing->end() && children->is_array() ? children->size() : 0;
}

}  // namespace
}  // namespace detail

// A subreddit's own entry may set one format and leave the other to the general setting. A format
// that is set but empty still counts as set. The reference points into these settings, so it holds
// only while they are unchanged.
const std::string& FormatSettings::post_format_for(std::string_view subreddit) const {
  auto it = redditdict.find(subreddit);
  return it != redditdict.end() && it->second.post_format ? *it->second.post_format : postformat;
}

const std::string& FormatSettings::comment_format_for(std::string_view subreddit) const {
  auto it = redditdict.find(subreddit);
  return it != redditdict.end() && it->second.comment_format ? *it->second.comment_format
                                                             : comment_format;
}

// Reads an array of pairs of strings. Entries of another shape are skipped, not reported; elements
// after the second are ignored, and a table that is no array gives an empty list.
std::vector<Award> awards_from_json(const nlohmann::json& table) {
  std::vector<Award> awards;
  if (!table.is_array()) return awards;
  for (const auto& entry : table) {
    if (!entry.is_array() || entry.size() < 2 || !entry[0].is_string() || !entry[1].is_string()) {
      continue;
    }
    awards.push_back({entry[0].get<std::string>(), entry[1].get<std::string>()});
  }
  return awards;
}

namespace detail {

template <class Json>
std::string post_line(const Item<Json>& item, const FormatSettings& settings,
                      bool subreddit_prefix) {
  // Lists can mix posts and comments, so a comment is passed on with the settings' own choice of
  // view and with its author. The subreddit prefix is not added to it.
  if (item.kind == Kind::Comment) return comment_line(item, settings, std::nullopt, true);
  const Json& post = *item.data;
  std::string_view subreddit = subreddit_of(post);

  std::string line;
  // The prefix is written straight into the line and not through the template, so a percent sign
  // in it would not be taken for a token.
  if (subreddit_prefix) {
    line += subreddit;
    line += ", ";
  }
  fill(line, settings.post_format_for(subreddit), kPostTokens, [&](size_t token) -> std::string {
    switch (token) {
      case kTitle:
        return std::string(text_of(post, "title"));
      case kAuthor:
        return author_name(item, false, false);
      case kAflair:
        return author_flair(post);
      case kFlair:
        return std::string(text_of(post, "link_flair_text"));
      case kVotes:
        return number_of(post, "score");
      case kNumcomments:
        return number_of(post, "num_comments");
      case kPostdate: {
        // A missing date, or one that is not a number, leaves the token empty instead of throwing
        // from get<double>().
        auto created = post.find("created_utc");
        return created != post.end() && created->is_number()
                   ? nice_date(created->template get<double>())
                   : std::string();
      }
      case kStatus:
        // A post both sticky and locked reads "Locked".
        return flag_of(post, "locked") ? "Locked" : flag_of(post, "stickied") ? "Sticky" : "";
      case kDistinguished1:
        return distinguished_value(post, true);
      default:
        return distinguished_value(post, false);
    }
  });
  // A token without a value leaves its neighbouring space behind: "%aflair %title" without a flair
  // would start with a blank. Only the ends are trimmed; doubled spaces inside remain.
  return std::string(trim_blanks(line));
}

// Unlike post_line, this returns the filled template untrimmed, so blanks and line breaks at the
// ends of the comment's text are kept.
template <class Json>
std::string comment_line(const Item<Json>& item, const FormatSettings& settings,
                         std::optional<bool> craw, bool author2) {
  // The caller's choice wins when given, even when it is false; otherwise the setting decides.
  const bool detailed = craw.value_or(settings.crawview);
  const Json& data = *item.data;
  std::string line;
  fill(line, settings.comment_format_for(subreddit_of(data)), kCommentTokens,
       [&](size_t token) -> std::string {
         switch (token) {
           case kCComment:
             // The detailed view renders a whole block for the comment, the plain one gives the
             // body just as it stands in the data.
             return detailed ? render_spoken(comment_block(item, settings, true))
                             : std::string(text_of(data, "body"));
           case kCAuthor:
             // The detailed block names the author itself.
             return detailed || !author2 ? std::string() : author_name(item, false, false);
           case kCAflair:
             return author_flair(data);
           case kCVotes:
             return number_of(data, "score");
           case kCNumreplies:
             // A count set by the caller comes before the one in the JSON, even when it is 0. It
             // is a count of direct replies, not of the whole thread below.
             return std::to_string(item.replies ? *item.replies : reply_count(data));
           case kCDistinguished1:
             return distinguished_value(data, true);
           default:
             return distinguished_value(data, false);
         }
       });
  return line;
}

// The template bodies are in this source file, so other files can link only to the JSON types
// instantiated here. A further type needs its own lines.
template std::string post_line(const Item<nlohmann::json>&, const FormatSettings&, bool);
template std::string post_line(const Item<nlohmann::ordered_json>&, const FormatSettings&, bool);
template std::string comment_line(const Item<nlohmann::json>&, const FormatSettings&,
                                  std::optional<bool>, bool);
template std::string comment_line(const Item<nlohmann::ordered_json>&, const FormatSettings&,
                                  std::optional<bool>, bool);

}  // namespace detail

template <JsonItem Json>
std::string post_name(const Json& item, const FormatSettings& settings, bool subreddit_prefix) {
  return detail::post_line(detail::item_of(item), settings, subreddit_prefix);
}

std::string post_name(const reddit::Thing& item, const FormatSettings& settings,
                      bool subreddit_prefix) {
  return detail::post_line(detail::item_of(item), settings, subreddit_prefix);
}

template <JsonItem Json>
std::string format_comment(const Json& comment, const FormatSettings& settings,
                           std::optional<bool> craw, bool author2) {
  return detail::comment_line(detail::item_of(comment), settings, craw, author2);
}

std::string format_comment(const reddit::Thing& comment, const FormatSettings& settings,
                           std::optional<bool> craw, bool author2) {
  return detail::comment_line(detail::item_of(comment), settings, craw, author2);
}

std::string format_comment(const reddit::CommentNode& node, const FormatSettings& settings,
                           std::optional<bool> craw, bool author2) {
  auto item = detail::item_of(node.thing);
  // In a tree the replies are the node's children, so their number is used and the "replies" field
  // of the node's data is not consulted.
  item.replies = node.children.size();
  return detail::comment_line(item, settings, craw, author2);
}

// Joins names for reading aloud: {"a"} gives "a", {"a", "b"} gives "a and b", {"a", "b", "c"}
// gives "a, b and c". An empty list gives the word "None", not an empty string.
std::string tostring(const std::vector<std::string>& ls) {
  if (ls.empty()) return "None";
  std::string out = ls.front();
  for (size_t i = 1; i < ls.size(); ++i) {
    // i + 1 equals the size only at the last element, which is where " and " replaces the comma.
    out += i + 1 == ls.size() ? " and " : ", ";
    out += ls[i];
  }
  return out;
}

std::string yesno(bool se) { return se ? "yes" : "no"; }

// Only a real JSON true is "yes": null, the number 1 and the string "true" all give "no", and the
// type check first keeps get<bool>() from throwing.
std::string yesno(const nlohmann::json& se) {
  return se.is_boolean() && se.get<bool>() ? "yes" : "no";
}

// The public templates need the same explicit list as the internal ones; the Thing and CommentNode
// overloads are ordinary functions and need none.
template std::string post_name(const nlohmann::json&, const FormatSettings&, bool);
template std::string post_name(const nlohmann::ordered_json&, const FormatSettings&, bool);
template std::string format_comment(const nlohmann::json&, const FormatSettings&,
                                    std::optional<bool>, bool);
template std::string format_comment(const nlohmann::ordered_json&, const FormatSettings&,
                                    std::optional<bool>, bool);

}  // namespace text
