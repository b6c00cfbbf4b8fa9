#include "core/logic/post_info.h"

#include <cctype>

#include "text/dates.h"
#include "text/strings.h"

namespace post {
namespace {

using json = nlohmann::json;

std::string decimal(const reddit::Thing& post, std::string_view key) {
  return std::to_string(post.integer(key));
}

// Accepts a plain name or an object with `display_name`; a missing field or one of another type
// gives an empty string.
std::string subreddit_name(const reddit::Thing& post) {
  const json* sub = post.field("subreddit");
  if (sub && sub->is_string()) return sub->get<std::string>();
  if (sub && sub->is_object()) return reddit::Thing(*sub).str("display_name");
  return {};
}

// Reddit's "edited" is false, or the time of the last edit.
bool edited(const reddit::Thing& post) {
  // A time other than 0 counts as edited, and so does a plain true. A missing, null or text value
  // counts as not edited.
  const json* e = post.field("edited");
  if (!e) return false;
  if (e->is_boolean()) return e->get<bool>();
  return e->is_number() && e->get<double>() != 0;
}

}  // namespace

std::string short_link(const reddit::Thing& post) {
  return std::string(kShortLinkSite) + "/" + post.id();
}

std::vector<std::string> information_rows(const reddit::Thing& post) {
  std::vector<std::string> rows;
  rows.push_back("Author: " + text::format_author(post));
  // The type test keeps a null flair from adding a row or reaching the string conversion, which
  // would throw.
  if (const json* flair = post.field("author_flair_text"); flair && flair->is_string())
    rows.push_back("Author flair: " + flair->get<std::string>());
  const double created = post.has("created") ? post.number("created") : post.created_utc();
  rows.push_back("Posted on: " + text::nice_date(created));
  rows.push_back("Comments: " + decimal(post, "num_comments"));
  rows.push_back("Permanent link: " + post.str("permalink"));
  rows.push_back("Upvotes: " + decimal(post, "ups"));
  rows.push_back("Downvotes: " + decimal(post, "downs"));
  rows.push_back("Title: " + post.str("title"));
  rows.push_back("Subreddit: " + subreddit_name(post));
  rows.push_back("Number of crossposts: " + decimal(post, "num_crossposts"));
  rows.push_back("Edited since creation: " + text::yesno(edited(post)));
  rows.push_back("Original content Tag: " + text::yesno(post.boolean("is_original_content")));
  rows.push_back("Locked: " + text::yesno(post.boolean("locked")));
  rows.push_back("NSFw: " + text::yesno(post.boolean("over_18")));
  rows.push_back("Spoiler: " + text::yesno(post.boolean("spoiler")));
  rows.push_back("Stickied: " + text::yesno(post.boolean("stickied")));
  rows.push_back("Short link: " + short_link(post));
  // Only the field's presence counts here; its value is not read.
  if (post.presence("crosspost_parent") != reddit::Presence::Absent)
    rows.push_back("This is a crosspost.");
  return rows;
}

// Awards follow the order of the post's `gildings`, and ids without a match in the table are left
// out. A count of 2 for an award named "Gold" puts "Awarded: 2 Gold.<br>" before the text. Award
// names and the distinction are escaped because they are inserted as plain text, while
// `selftext_html` is already markup.
std::string body_html(const reddit::Thing& post, const std::vector<text::Award>& table) {
  std::string html = post.str("selftext_html");
  std::string awards;
  for (const auto& [id, count] : post.ordered_members("gildings")) {
    for (const auto& award : table) {
      if (award.id != id) continue;
      // A fractional count is cut to its whole part, so 2.7 shows as 2; a missing or non-numeric
      // count shows as 0.
      std::string n = count && count->is_number_integer() ? std::to_string(count->get<long long>())
                      : count && count->is_number()
                          ? std::to_string(static_cast<long long>(count->get<double>()))
                          : "0";
      awards += (awards.empty() ? "" : ", ") + n + " " + text::escape_html(award.name);
    }
  }
  if (!awards.empty()) html = "Awarded: " + awards + ".<br>" + html;
  if (std::string d = post.str("distinguished"); !d.empty())
    html += "<br>Post distinction: " + text::escape_html(d);
  return html;
}

std::optional<std::string> live_thread_id(const reddit::Thing& post) {
  const std::string url = post.str("url");
  const std::string prefix = std::string(kRedditSite) + "/live/";
  // Matches only at the very start of the address, so a live link quoted further inside another
  // address does not count.
  if (url.rfind(prefix, 0) != 0) return std::nullopt;
  return url.substr(url.rfind('/') + 1);
}

std::string subreddit_of(const reddit::Thing& post) {
  const nlohmann::json* sub = post.field("subreddit");
  if (sub && sub->is_string()) return sub->get<std::string>();
  if (sub && sub->is_object()) return reddit::Thing(*sub).str("display_name");
  return {};
}

bool is_stub(const reddit::Thing& post) { return !post.has("title"); }

reddit::Thing post_of(const reddit::Thing& item) {
  if (item.kind() != "t1") return item;
  std::string link = item.str("link_id");
  // A comment of the inbox carries no link_id, only the address of its context.
  if (link.empty()) link = post_id_from_link(item.str("context")).value_or("");
  return post_stub(link, item.str("link_title"));
}

std::optional<std::string> post_id_from_link(std::string_view link) {
  auto trim = [](std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
  };
  link = trim(link);
  // Cutting the query and fragment first keeps a marker inside them from being taken for the path.
  // Without either, find_first_of gives npos and the minimum keeps the whole link.
  link = link.substr(0, std::min(link.find_first_of("?#"), link.size()));
  // An id is 1 to 16 ASCII letters or digits after an optional "t3_"; "t3_abc" gives "abc".
  auto valid = [](std::string_view id) -> std::optional<std::string> {
    if (id.rfind("t3_", 0) == 0) id.remove_prefix(3);
    if (id.empty() || id.size() > 16) return std::nullopt;
    for (char c : id)
      if (!std::isalnum(static_cast<unsigned char>(c))) return std::nullopt;
    return std::string(id);
  };
  auto segment_after = [&](std::string_view marker) -> std::optional<std::string> {
    size_t at = link.find(marker);
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view rest = link.substr(at + marker.size());
    return valid(rest.substr(0, std::min(rest.find('/'), rest.size())));
  };
  // Must precede the short-link test: in "redd.it/comments/abc" that test would accept "comments"
  // as the id.
  if (auto id = segment_after("/comments/")) return id;
  if (auto id = segment_after("redd.it/")) return id;
  // Text with a slash that matched neither marker is some other address, not a bare id.
  if (link.find('/') == std::string_view::npos) return valid(link);
  return std::nullopt;
}

std::optional<std::string> subreddit_from_link(std::string_view link) {
  // Requires a usable post id first, so a subreddit address without a post gives nothing.
  if (!post_id_from_link(link)) return std::nullopt;
  constexpr std::string_view kMarker = "/r/";
  size_t at = link.find(kMarker);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = link.substr(at + kMarker.size());
  size_t slash = rest.find('/');
  // The post path must follow the name directly: "/r/cpp/wiki/comments/abc" passes the id check
  // but is turned down here.
  if (slash == std::string_view::npos || rest.substr(slash).rfind("/comments/", 0) != 0)
    return std::nullopt;
  std::string_view name = rest.substr(0, slash);
  // Names of 1 to 21 characters pass, made of letters, digits and underscores.
  if (name.empty() || name.size() > 21) return std::nullopt;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return std::nullopt;
  return std::string(name);
}

reddit::Thing post_stub(std::string_view id, std::string_view title) {
  // Dropping the prefix makes "abc" and "t3_abc" give the same record, with id "abc" and name
  // "t3_abc".
  std::string bare(id.rfind("t3_", 0) == 0 ? id.substr(3) : id);
  json data = {{"id", bare}, {"name", "t3_" + bare}};
  // The title, when known, names the screen until the post itself has come.
  if (!title.empty()) data["link_title"] = std::string(title);
  return reddit::Thing(json{{"kind", "t3"}, {"data", std::move(data)}});
}

}  // namespace post
