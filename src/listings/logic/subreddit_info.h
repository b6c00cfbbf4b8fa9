// What the subreddit menu and the information screens of a subreddit show: the menu's rows, the
// description, the moderators' names, the rules as one HTML text, and the widget rows of its
// top bar and side bar.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace listings {

// The subreddit menu's commands, in the menu's order.
enum class SubredditCommand { manage_sub, description, moderators, message, wiki, format_options };

struct SubredditMenuRow {
  SubredditCommand command;
  std::string label;
};

// The menu of a subreddit whose record says `subscriber` (the subscription row's label follows
// it as the record held it when the list was fetched).
std::vector<SubredditMenuRow> subreddit_menu(bool subscriber);

inline constexpr const char* kNoDescription = "Unable to retrieve description.";
inline constexpr const char* kNoRules = "Unable to retrieve rules.";

// The HTML the description screen renders: the record's description_html, or the notice when
// there is none (absent, null, not a text, or empty).
std::string description_document(const nlohmann::json* description_html);

// The rules reply (r/{sr}/about/rules) as one HTML text: per rule "<h2>  NAME</h2><br>" with
// the name HTML-escaped, then its description_html and "<br>". A null or absent description
// counts as the empty text (Reddit leaves it out when the description is empty). Throws
// std::runtime_error for a reply of another shape or a rule without a name.
std::string rules_document(const nlohmann::json& reply);

// One row of the Widgets screen.
struct WidgetRow {
  enum class Kind { text, button, rules };
  Kind kind;
  std::string short_name;
  std::string text;  // a text area's markdown source
  std::string url;   // a button's link
  // "text, NAME", "button, NAME" or "subreddit-rules, NAME".
  std::string label() const;
};

// The rows of a widgets reply (r/{sr}/api/widgets): the top bar's widgets, then the side bar's,
// each bar in its layout order over the items: a text area gives one text row, a button widget
// one row per text button (image buttons none, its own name none), a rules widget one rules
// row; any other kind, an id without an item, and a reply of another shape give nothing.
std::vector<WidgetRow> widget_rows(const nlohmann::json& reply);

// The wiki page a button's link opens in the current subreddit's wiki: the last piece of the
// link, its leading and trailing "/" taken off, when it contains "/wiki/" anywhere; none for
// any other link.
std::optional<std::string> wiki_page_of(std::string_view url);

}  // namespace listings
