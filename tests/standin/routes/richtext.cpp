/*
 * Converts between a small markdown subset and rtjson, in both directions. Going in, the text is
 * cut into blocks at blank lines, each block is tried as media, heading and list before it falls
 * back to a paragraph, and inline_content turns its text into nodes. Coming back, elements are
 * written in order with a blank line between them, and inline_markdown puts the marks back. Both
 * directions share the [format, offset, length] ranges, counted in bytes of the node's text. The
 * trip is not symmetrical: media comes back as a link.
 */
#include "standin/routes/richtext.h"

#include <regex>
#include <sstream>
#include <vector>

namespace standin {
namespace {

using json = nlohmann::json;

// The first number of a format range. inline_markdown tests only for kBold and writes "*"
// otherwise, so a further format would need its own mark there as well as in kMarks.
constexpr int kBold = 1;
constexpr int kItalic = 2;

std::string trim(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t\r\n");
  // Text that is all whitespace must return here, as substr throws when its start is npos.
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// The inline content of a paragraph: text nodes with their format ranges, and links.
json inline_content(const std::string& text) {
  json out = json::array();
  // `plain` gathers text with the marks removed, and `formats` points into it: "a **b** c" gives
  // "a b c" with the range [1, 2, 1].
  std::string plain;
  json formats = json::array();
  // Closes the current text node. It has to run before a link is added, to keep the order, and it
  // clears both buffers because offsets start again at 0 in the next node.
  auto flush = [&] {
    if (plain.empty()) return;
    json node = {{"e", "text"}, {"t", plain}};
    if (!formats.empty()) node["f"] = formats;
    out.push_back(node);
    plain.clear();
    formats = json::array();
  };
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == '[') {
      const size_t close = text.find("](", at);
      const size_t end = close == std::string::npos ? close : text.find(')', close);
      // Without both "](" and a later ")" the bracket is ordinary text and falls through to the
      // end of the loop.
      if (end != std::string::npos) {
        flush();
        out.push_back({{"e", "link"},
                       {"t", text.substr(at + 1, close - at - 1)},
                       {"u", text.substr(close + 2, end - close - 2)}});
        at = end + 1;
        continue;
      }
    }
    // "**" comes first because "*" would also match at the start of a bold mark.
    static const std::pair<std::string, int> kMarks[] = {{"**", kBold}, {"*", kItalic}};
    bool marked = false;
    for (const auto& [mark, format] : kMarks) {
      if (text.compare(at, mark.size(), mark) != 0) continue;
      const size_t end = text.find(mark, at + mark.size());
      // An unclosed or empty pair is not a mark, so "2 * 3" and "****" keep their asterisks as
      // text.
      if (end == std::string::npos || end == at + mark.size()) continue;
      const std::string inner = text.substr(at + mark.size(), end - at - mark.size());
      // The offset is the length of `plain` before `inner` is added, so this line must stay ahead
      // of the append.
      formats.push_back({format, static_cast<int>(plain.size()), static_cast<int>(inner.size())});
      plain += inner;
      at = end + mark.size();
      marked = true;
      break;
    }
    if (!marked) plain += text[at++];
  }
  flush();
  return out;
}

json paragraph(const std::string& text) { return {{"e", "par"}, {"c", inline_content(text)}}; }

std::string inline_markdown(const json& content) {
  std::string out;
  if (!content.is_array()) return out;
  for (const auto& node : content) {
    const std::string e = node.value("e", "");
    if (e == "link") {
      out += "[" + node.value("t", "") + "](" + node.value("u", "") + ")";
      continue;
    }
    std::string t = node.value("t", "");
    // Marks inserted from the last range back, so earlier offsets stay right.
    json formats = node.value("f", json::array());
    for (auto it = formats.rbegin(); it != formats.rend(); ++it) {
      if (!it->is_array() || it->size() != 3) continue;
      const std::string mark = (*it)[0] == kBold ? "**" : "*";
      const size_t from = (*it)[1].get<size_t>();
      const size_t length = (*it)[2].get<size_t>();
      // A range reaching past the text is skipped, since inserting beyond the end would throw.
      if (from + length > t.size()) continue;
      // The closing mark goes in first, so `from` still holds: for "a b c" and [1, 2, 1], "a b**
      // c" and then "a **b** c".
      t.insert(from + length, mark);
      t.insert(from, mark);
    }
    out += t;
  }
  return out;
}

}  // namespace

json markdown_to_rtjson(const std::string& markdown) {
  // The "re" delimiter is needed because the pattern itself contains )" and would end a plain raw
  // string early.
  static const std::regex media(R"re(^!\[(img|gif|video)\]\(([A-Za-z0-9_-]+)(?: "([^"]*)")?\)$)re");
  static const std::regex heading(R"(^(#{1,6}) +(.*)$)");
  // A space must follow the marker, so a line opening with *italic* or **bold** is not a list.
  // Group 1 matches only for a number, which is how an ordered list is told apart.
  static const std::regex bullet(R"(^(?:[-*]|(\d+)\.) +(.*)$)");
  json document = json::array();
  std::string normalised = markdown;
  // Drops the '\r' of each pair, because "\r\n\r\n" holds no "\n\n" and blank lines would go
  // unseen.
  for (size_t at; (at = normalised.find("\r\n")) != std::string::npos;) normalised.erase(at, 1);
  std::vector<std::string> blocks;
  for (size_t start = 0;;) {
    const size_t end = normalised.find("\n\n", start);
    blocks.push_back(normalised.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  for (const std::string& raw : blocks) {
    const std::string block = trim(raw);
    if (block.empty()) continue;
    std::smatch m;
    if (std::regex_match(block, m, media)) {
      document.push_back({{"e", m[1].str()}, {"id", m[2].str()}, {"c", m[3].str()}});
      continue;
    }
    std::vector<std::string> lines;
    std::istringstream in(block);
    for (std::string line; std::getline(in, line);) lines.push_back(trim(line));
    // lines[0] exists because empty blocks were skipped above. A heading must be alone in its
    // block: "# A" with "b" on the next line becomes the paragraph "# A b".
    if (std::regex_match(lines[0], m, heading) && lines.size() == 1) {
      document.push_back({{"e", "h"},
                          {"l", static_cast<int>(m[1].length())},
                          {"c", inline_content(m[2].str())}});
      continue;
    }
    // The first line decides both that this is a list and its kind, so "1. a" followed by "- b" is
    // one ordered list of two items.
    if (std::regex_match(lines[0], m, bullet)) {
      json list = {{"e", "list"}, {"o", m[1].matched}, {"c", json::array()}};
      for (const auto& line : lines) {
        std::smatch item;
        if (std::regex_match(line, item, bullet)) {
          list["c"].push_back({{"e", "li"}, {"c", json::array({paragraph(item[2].str())})}});
        }
      }
      document.push_back(list);
      continue;
    }
    std::string joined;
    for (const auto& line : lines) joined += (joined.empty() ? "" : " ") + line;
    document.push_back(paragraph(joined));
  }
  return {{"document", document}};
}

// `markdown` is cleared but `media` is only added to. After a false return both may hold part of
// the document, so use them only on true.
bool rtjson_to_markdown(const json& document, std::string& markdown,
                        std::vector<std::pair<std::string, std::string>>& media) {
  if (!document.is_object() || !document.contains("document") || !document["document"].is_array())
    return false;
  markdown.clear();
  for (const auto& element : document["document"]) {
    if (!element.is_object()) return false;
    if (!markdown.empty()) markdown += "\n\n";
    const std::string e = element.value("e", "");
    if (e == "par") {
      markdown += inline_markdown(element.value("c", json::array()));
    } else if (e == "h") {
      markdown += std::string(static_cast<size_t>(element.value("l", 1)), '#') + " " +
                  inline_markdown(element.value("c", json::array()));
    } else if (e == "list") {
      // Items are numbered afresh from 1, so a list typed as 3 and 4 reads back as 1 and 2.
      int n = 0;
      for (const auto& item : element.value("c", json::array())) {
        if (n > 0) markdown += "\n";
        ++n;
        markdown += element.value("o", false) ? std::to_string(n) + ". " : std::string("- ");
        for (const auto& par : item.value("c", json::array()))
          markdown += inline_markdown(par.value("c", json::array()));
      }
    } else if (e == "img" || e == "gif" || e == "video") {
      const std::string id = element.value("id", "");
      media.emplace_back(e, id);
      markdown += "[" + element.value("c", std::string()) + "](https://i.redd.it/" + id + ")";
    } else {
      // An unknown element fails the whole document, so content is not dropped unnoticed.
      return false;
    }
  }
  return true;
}

}  // namespace standin
