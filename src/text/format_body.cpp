/*
 * Builds the HTML block that details one comment, and its spoken rendering. The public overloads
 * wrap their input in an Item, from which comment_block assembles the HTML; format_body hands that
 * string on to render_spoken. Of the settings, only the award table is read here.
 */
#include "text/format.h"
#include "text/format_item.h"
#include "text/format_render.h"
#include "text/strings.h"

namespace text {
namespace detail {
namespace {

// "2 Silver, , 1 Gold.": each award id, in the service's order, gives its count and name, or
// nothing when the table does not know it, and a separator either way.
template <class Json>
std::string award_phrase(const std::vector<std::pair<std::string, const Json*>>& gildings,
                         const std::vector<Award>& table) {
  std::string phrase;
  for (const auto& [id, count] : gildings) {
    for (const Award& award : table) {
      if (award.id == id) {
        std::string number = number_text(*count);
        // number_text is empty for a value that is not a number, so such a count appears as its
        // JSON text, a null as "null".
        phrase += number.empty() ? count->dump() : number;
        phrase += ' ';
        phrase += escape_html(award.name, Quotes::kBoth);
        break;
      }
    }
    phrase += ", ";
  }
  // Drops the last ", ". This needs at least one entry, since the size would wrap around on an
  // empty phrase; comment_block calls only with a non-empty list.
  phrase.resize(phrase.size() - 2);
  return phrase + ".";
}

}  // namespace

template <class Json>
std::string comment_block(const Item<Json>& item, const FormatSettings& settings,
                          bool include_author) {
  const Json& data = *item.data;
  std::string html;
  if (include_author) {
    std::string author = escape_html(author_name(item, false, false), Quotes::kBoth);
    std::string_view flair = text_of(data, "author_flair_text");
    // Without flair the author gets a paragraph of its own; with the flair Helper, ann reads "ann,
    // Helper:".
    if (flair.empty()) {
      html += "<p>" + author + ":</p>";
    } else {
      html += author + ", " + escape_html(flair, Quotes::kBoth) + ":";
    }
    html += "<br/>";
  }
  std::string_view distinguished = text_of(data, "distinguished");
  if (!distinguished.empty()) {
    html += "Comment distinction: " + escape_html(distinguished, Quotes::kBoth) + "<br/>";
  }
  // Goes in as markup: escaping it like the plain text fields would show its tags as text.
  html += text_of(data, "body_html");
  html += "<br/>------------<br/>";
  // A missing or non-numeric count leaves the label with nothing after it.
  html += "Upvotes: " + number_of(data, "ups") + "<br/>";
  html += "Downvotes: " + number_of(data, "downs") + "<br/>";

  auto gildings = members_in_order(item, "gildings");
  if (!gildings.empty()) {
    // Put in front last, so the awards precede even the author.
    html = "Awarded: " + award_phrase(gildings, settings.table) + "<br>" + html;
  }
  return html;
}

// The template is defined in this source file, so other files can link only to the JSON types
// instantiated here.
template std::string comment_block(const Item<nlohmann::json>&, const FormatSettings&, bool);
template std::string comment_block(const Item<nlohmann::ordered_json>&, const FormatSettings&,
                                   bool);

}  // namespace detail

template <JsonItem Json>
std::string comment_block_html(const Json& comment, const FormatSettings& settings,
                               bool include_author) {
  return detail::comment_block(detail::item_of(comment), settings, include_author);
}

// The item keeps a pointer to the Thing, which then supplies the awards in its own order; plain
// nlohmann::json iterates its keys sorted.
std::string comment_block_html(const reddit::Thing& comment, const FormatSettings& settings,
                               bool include_author) {
  return detail::comment_block(detail::item_of(comment), settings, include_author);
}

template <JsonItem Json>
std::string format_body(const Json& comment, const FormatSettings& settings, bool include_author) {
  return detail::render_spoken(comment_block_html(comment, settings, include_author));
}

std::string format_body(const reddit::Thing& comment, const FormatSettings& settings,
                        bool include_author) {
  return detail::render_spoken(comment_block_html(comment, settings, include_author));
}

template std::string comment_block_html(const nlohmann::json&, const FormatSettings&, bool);
template std::string comment_block_html(const nlohmann::ordered_json&, const FormatSettings&, bool);
template std::string format_body(const nlohmann::json&, const FormatSettings&, bool);
template std::string format_body(const nlohmann::ordered_json&, const FormatSettings&, bool);

}  // namespace text
