/*
 * Turns Reddit's JSON replies about a subreddit into menu rows, HTML texts and widget rows,
 * without sending requests. The two kinds of reply are treated differently: rules_document throws
 * on a wrong shape, while widget_rows skips what it cannot use and returns the rest. Widgets pass
 * from the layout's id lists through the items to add_rows, which appends to one shared vector, so
 * the order of the walk is the order of the rows.
 */
#include "listings/logic/subreddit_info.h"

#include <stdexcept>

#include "text/strings.h"

namespace listings {

// Each label travels with its command, so a row can be acted on without comparing label texts.
std::vector<SubredditMenuRow> subreddit_menu(bool subscriber) {
  return {
      {SubredditCommand::manage_sub, subscriber ? "Unsubscribe." : "Subscribe."},
      {SubredditCommand::description, "Description."},
      {SubredditCommand::moderators, "List The Moderators."},
      {SubredditCommand::message, "Send a message to The Moderators."},
      {SubredditCommand::wiki, "View Wiki."},
      {SubredditCommand::format_options, "Subreddit specific format options."},
  };
}

std::string description_document(const nlohmann::json* description_html) {
  if (!description_html || !description_html->is_string()) return kNoDescription;
  std::string html = description_html->get<std::string>();
  return html.empty() ? kNoDescription : html;
}

// The text is built locally and returned at the end, so one malformed rule makes the whole call
// throw and no partial text gets out. An empty rules array gives an empty string, not kNoRules.
std::string rules_document(const nlohmann::json& reply) {
  if (!reply.is_object()) throw std::runtime_error("The rules reply is no object.");
  auto rules = reply.find("rules");
  if (rules == reply.end() || !rules->is_array())
    throw std::runtime_error("The rules reply holds no rules.");
  std::string html;
  for (const auto& rule : *rules) {
    if (!rule.is_object()) throw std::runtime_error("A rule is no object.");
    auto name = rule.find("short_name");
    if (name == rule.end() || !name->is_string()) throw std::runtime_error("A rule has no name.");
    std::string description;
    auto d = rule.find("description_html");
    if (d != rule.end() && !d->is_null()) {
      if (!d->is_string()) throw std::runtime_error("A rule's description is no text.");
      description = d->get<std::string>();
    }
    // The name goes into markup the program builds: "<" in it is text, not a tag.
    html += "<h2>  " + text::escape_html(name->get<std::string>()) + "</h2><br>";
    // The description goes in unescaped because it is already HTML; escaping it would show its
    // tags as text.
    html += description + "<br>";
  }
  return html;
}

std::string WidgetRow::label() const {
  switch (kind) {
    case Kind::text:
      return "text, " + short_name;
    case Kind::button:
      return "button, " + short_name;
    case Kind::rules:
      return "subreddit-rules, " + short_name;
  }
  // Reached only when kind holds a value outside the enumerators; a new Kind needs its own case
  // above to get a prefix.
  return short_name;
}

namespace {

// A missing key and a value that is not a string both give "", so a text area without a shortName
// still becomes a row, with an empty name.
std::string text_of(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void add_rows(const nlohmann::json& widget, std::vector<WidgetRow>& rows) {
  if (!widget.is_object()) return;
  const std::string kind = text_of(widget, "kind");
  if (kind == "textarea") {
    rows.push_back(
        {WidgetRow::Kind::text, text_of(widget, "shortName"), text_of(widget, "text"), {}});
  } else if (kind == "button") {
    auto buttons = widget.find("buttons");
    if (buttons == widget.end() || !buttons->is_array()) return;
    for (const auto& button : *buttons) {
      // One bad or non-text button is skipped and the loop goes on: two text buttons and one image
      // button give two rows.
      if (!button.is_object() || text_of(button, "kind") != "text") continue;
      rows.push_back(
          {WidgetRow::Kind::button, text_of(button, "text"), {}, text_of(button, "url")});
    }
  } else if (kind == "subreddit-rules") {
    rows.push_back({WidgetRow::Kind::rules, text_of(widget, "shortName"), {}, {}});
  }
}

}  // namespace

std::vector<WidgetRow> widget_rows(const nlohmann::json& reply) {
  std::vector<WidgetRow> rows;
  if (!reply.is_object()) return rows;
  auto items = reply.find("items");
  auto layout = reply.find("layout");
  if (items == reply.end() || !items->is_object() || layout == reply.end() || !layout->is_object())
    return rows;
  // The ids in each bar's order decide what is shown. An item that no bar lists gives no row, and
  // an id listed twice is added twice: a top bar of a and a side bar of b, a give a, b, a.
  for (const char* bar : {"topbar", "sidebar"}) {
    auto b = layout->find(bar);
    if (b == layout->end() || !b->is_object()) continue;
    auto order = b->find("order");
    if (order == b->end() || !order->is_array()) continue;
    for (const auto& id : *order) {
      if (!id.is_string()) continue;
      auto item = items->find(id.get<std::string>());
      if (item != items->end()) add_rows(*item, rows);
    }
  }
  return rows;
}

std::optional<std::string> wiki_page_of(std::string_view url) {
  if (url.find("/wiki/") == std::string_view::npos) return std::nullopt;
  const size_t first = url.find_first_not_of('/');
  const size_t last = url.find_last_not_of('/');
  // The "/wiki/" found above contains letters, so both searches for a character other than "/"
  // succeed and the length cannot wrap around.
  std::string_view trimmed = url.substr(first, last - first + 1);
  // "/r/x/wiki/a/b/" is trimmed to "r/x/wiki/a/b" and gives "b". With no slash left, rfind returns
  // npos, and adding 1 wraps to 0, which takes the whole text.
  return std::string(trimmed.substr(trimmed.rfind('/') + 1));
}

}  // namespace listings
