#include "text/format.h"
#include "text/format_item.h"
#include "text/format_render.h"

namespace text {
namespace {

// Names, flair and award names go into HTML that the program builds itself.
std::string escape_html(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// "2 Silver, , 1 Gold.": each award id in the map's order gives its count and name, or nothing
// when the table does not know it, and a separator either way.
template <class Json>
std::string award_phrase(const Json& gildings, const std::vector<Award>& table) {
  std::string phrase;
  for (auto it = gildings.begin(); it != gildings.end(); ++it) {
    for (const Award& award : table) {
      if (award.id == it.key()) {
        std::string count = detail::number_text(it.value());
        phrase += count.empty() ? it.value().dump() : count;
        phrase += ' ';
        phrase += escape_html(award.name);
        break;
      }
    }
    phrase += ", ";
  }
  phrase.resize(phrase.size() - 2);
  return phrase + ".";
}

}  // namespace

template <class Json>
std::string comment_block_html(const Json& comment, const FormatSettings& settings,
                               bool include_author) {
  const Json& data = *detail::thing_of(comment).data;
  std::string html;
  if (include_author) {
    std::string author = escape_html(format_author(comment));
    std::string_view flair = detail::text_of(data, "author_flair_text");
    if (flair.empty()) {
      html += "<p>" + author + ":</p>";
    } else {
      html += author + ", " + escape_html(flair) + ":";
    }
    html += "<br/>";
  }
  std::string_view distinguished = detail::text_of(data, "distinguished");
  if (!distinguished.empty()) {
    html += "Comment distinction: " + escape_html(distinguished) + "<br/>";
  }
  html += detail::text_of(data, "body_html");
  html += "<br/>------------<br/>";
  html += "Upvotes: " + detail::number_of(data, "ups") + "<br/>";
  html += "Downvotes: " + detail::number_of(data, "downs") + "<br/>";

  auto gildings = data.find("gildings");
  if (gildings != data.end() && gildings->is_object() && !gildings->empty()) {
    html = "Awarded: " + award_phrase(*gildings, settings.table) + "<br>" + html;
  }
  return html;
}

template <class Json>
std::string format_body(const Json& comment, const FormatSettings& settings, bool include_author) {
  return detail::render_spoken(comment_block_html(comment, settings, include_author));
}

template std::string comment_block_html(const nlohmann::json&, const FormatSettings&, bool);
template std::string comment_block_html(const nlohmann::ordered_json&, const FormatSettings&, bool);
template std::string format_body(const nlohmann::json&, const FormatSettings&, bool);
template std::string format_body(const nlohmann::ordered_json&, const FormatSettings&, bool);

}  // namespace text
