/*
 * Builds single document elements: each constructor settles an element's plain text and its two
 * renderings, then measures them to set the end of its span in each. Plain text comes from markup
 * through a shortcut that skips the HTML parser when parsing would change nothing but line breaks.
 * Without a given markdown-style text, _mk parses the markup and shapes it by its first tag;
 * without a given spoken-style text, markdownform derives one from type and text. The link
 * constructors compute their label first and hand finished texts to the base class.
 */
#include <string>

#include "text/strings.h"
#include "text/webhandler.h"
#include "text/webhandler_html.h"
#include "text/webhandler_utf.h"

namespace webhandler {
namespace {

// The parser would turn a break tag into an element without text, and the text collectors would
// lose it. Replacing it with a line feed before parsing keeps the break.
std::string breaks_as_line_feeds(std::string_view html) {
  if (html.find("<br") == std::string_view::npos) return std::string(html);
  std::string s = text::replace_all(html, "<br>", "\n");
  s = text::replace_all(s, "<br/>", "\n");
  return text::replace_all(s, "<br />", "\n");
}

// Text that holds no markup, no character reference and no character that the parser replaces
// by U+FFFD (controls other than white space, noncharacters, broken UTF-8) comes out of the
// parser unchanged, its line breaks aside, which are normalised anyway; it needs no parse.
bool parses_to_itself(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      if (b == '<' || b == '&' || b == 0x7F ||
          (b < 0x20 && b != '\t' && b != '\n' && b != '\f' && b != '\r')) {
        return false;
      }
      ++i;
      continue;
    }
    const std::size_t at = i;
    const char32_t c = utf::next(s, i);
    if (c == 0xFFFD && s.substr(at, i - at) != "\xEF\xBF\xBD") return false;
    // The last test catches the final two code points of every plane: 0x1FFFF & 0xFFFE gives
    // 0xFFFE.
    if (c <= 0x9F || (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE) return false;
  }
  return true;
}

std::string all_text(const html::Tree& tree) {
  std::string out;
  for (const std::uint32_t n : tree.top) html::append_full_text(tree, n, out);
  return out;
}

// "\r\n" to "\n", then every run of "\n" to one.
std::string single_line_feeds(std::string_view s) {
  // The check looks at what was already written, so mixed breaks collapse too: "a\r\n\nb" becomes
  // "a\nb". A CR without a following LF is copied as it is.
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
      c = '\n';
      ++i;
    }
    if (c == '\n' && !out.empty() && out.back() == '\n') continue;
    out += c;
  }
  return out;
}

}  // namespace

long _utf16_len(std::string_view text) { return utf::utf16_length(text); }

std::string _normalise_breaks(std::string_view text) { return utf::normalise_breaks(text); }

std::string _plain_text_from_html(std::string_view html) {
  // Most texts are plain (every link label comes here): they are read without a copy.
  if (html.find("<br") == std::string_view::npos && parses_to_itself(html)) {
    return utf::normalise_breaks(html);
  }
  const std::string s = breaks_as_line_feeds(html);
  // Often the break tags were the only markup: "a<br>b" is now "a\nb" and needs no parse.
  if (parses_to_itself(s)) return utf::normalise_breaks(s);
  return utf::normalise_breaks(all_text(html::parse_fragment(s)));
}

hobject::hobject(std::string type_, std::string_view text_, long start_, long end_, long mpos,
                 long mopos, std::optional<std::string_view> markdown_,
                 std::optional<std::string_view> modified_, bool emit_)
    : type(std::move(type_)), text(utf::normalise_breaks(text_)), start(start_), end(end_) {
  // _mk also replaces `text` with the plain text, so it has to run before anything below reads
  // `text`.
  _markdown = markdown_ ? utf::normalise_breaks(*markdown_) : _mk(text);
  mstart = mpos;
  mend = mstart + len(_markdown);
  if (modified_) _modified = utf::normalise_breaks(*modified_);
  emit = emit_;
  mostart = mopos;
  // Comes last because markdownform reads `type`, `text` and _markdown, which must be final by
  // now.
  moend = mostart + (_modified ? len(*_modified) : len(markdownform()));
}

hobject::hobject(std::string type_, Texts texts, long start_, long end_, long mpos, long mopos,
                 bool emit_)
    : type(std::move(type_)),
      text(utf::normalise_breaks(std::move(texts.text))),
      start(start_),
      end(end_),
      _markdown(utf::normalise_breaks(std::move(texts.markdown))) {
  mstart = mpos;
  mend = mstart + len(_markdown);
  if (texts.modified) _modified = utf::normalise_breaks(std::move(*texts.modified));
  emit = emit_;
  mostart = mopos;
  moend = mostart + (_modified ? len(*_modified) : len(markdownform()));
}

std::string hobject::_mk(std::string_view element) {
  // This copy matters: the constructor passes a view of `text` itself, which is overwritten below.
  const std::string source = breaks_as_line_feeds(element);
  // Comments are kept so that one standing first counts as the first node: "<!--x--><b>y</b>" then
  // gives the plain "y", not "**y**".
  html::Tree tree = html::parse_fragment(source, {.keep_comments = true});
  if (tree.top.empty() || !tree.nodes[tree.top.front()].is_element()) {
    text = _plain_text_from_html(source);
    return text;
  }
  const std::uint32_t first = tree.top.front();
  const html::Node& tag = tree.nodes[first];
  const std::string body = utf::normalise_breaks(html::full_text(tree, first));
  text = body;
  const int level = html::heading_level(tag.tag);
  // Level 7 is left out and falls to the default case, giving the body without "#" marks.
  if (level >= 1 && level <= 6) return std::string(level, '#') + " " + body;
  switch (tag.tag) {
    case html::Tag::kBlockquote:
      // Relies on the CR LF breaks of `body` to mark every line: "a\r\nb" becomes "> a\r\n> b".
      return text::replace_all("> " + body, "\r\n", "\r\n> ");
    case html::Tag::kB:
    case html::Tag::kStrong:
      return "**" + body + "**";
    case html::Tag::kEm:
    case html::Tag::kI:
      return "*" + body + "*";
    case html::Tag::kA: {
      const std::string_view href = tag.attribute("href");
      return href.empty() ? body : "[" + body + "](" + std::string(href) + ")";
    }
    case html::Tag::kLi:
      return "\r\n- " + body;
    case html::Tag::kHr:
      return "------------";
    case html::Tag::kOl:
    case html::Tag::kUl: {
      std::string lines;
      int number = 0;
      for (const std::uint32_t c : tag.children) {
        const html::Node& item = tree.nodes[c];
        // White space between items is a child node too; skipping it keeps the numbering right.
        // Items "x" and "y" of an ordered list give "1. x\n2. y", whose break becomes CR LF on
        // return.
        if (!item.is_element() || item.tag != html::Tag::kLi) continue;
        if (number++ > 0) lines += '\n';
        lines += tag.tag == html::Tag::kOl ? std::to_string(number) + "." : "-";
        lines += ' ';
        html::append_full_text(tree, c, lines);
      }
      return utf::normalise_breaks(lines);
    }
    default:
      return body;
  }
}

std::string hobject::markdownform() const {
  // A stored rendering is returned with its CR LF breaks, while a derived one ends up with single
  // line feeds; the span lengths differ accordingly.
  if (_modified) return *_modified;
  // Text is by far the most common element, and matches none of the tags below.
  if (type == "text") return single_line_feeds(_markdown);
  std::string derived;
  if (in_set(HEADING_TAGS, type)) {
    // The digit comes from the tag name: "h2" with text "News" gives "\nHeading Level 2 News".
    derived = "\nHeading Level " + type.substr(1, 1) + " " + text;
  } else if (type == "blockquote") {
    derived = "\r\nBlock Quote Starts:\r\n" + text + "\r\nEnd of Block Quote.\r\n";
  } else if (type == "b") {
    derived = "Bold(" + text + ")";
  } else if (type == "strong") {
    derived = "Strong(" + text + ")";
  } else if (type == "i") {
    derived = "Italic(" + text + ")";
  } else if (type == "em") {
    derived = "Emphasis(" + text + ")";
  } else if (type == "li") {
    derived = "\n\xE2\x80\xA2" + text;
  } else if (type == "a") {
    derived = "Link(" + text + ")";
  } else if (type == "hr") {
    derived = "------------";
  } else if (type == "text") {
    return single_line_feeds(_markdown);
  } else {
    // Lists end here and use `text`, so the numbers and dashes that _mk puts in _markdown don't
    // appear.
    return single_line_feeds(text);
  }
  return single_line_feeds(derived);
}

namespace {

std::string link_markdown(const std::string& label, std::string_view target) {
  if (target.empty()) return label;
  return "[" + label + "](" + std::string(target) + ")";
}

}  // namespace

hlink::hlink(std::string_view text_, std::string_view target_, long start_, long end_, long mpos,
             std::optional<std::string_view> text2_, long mopos)
    : hlink(Label{_plain_text_from_html(text_)}, text_, target_, start_, end_, mpos, text2_,
            mopos) {}

// Passing the markdown along keeps the base class from reading the decoded label as markup again:
// a label written "&lt;b&gt;" is now "<b>" and would be parsed as a tag. Without `text2_`, the
// label's markup is kept in its place.
hlink::hlink(Label label, std::string_view text_, std::string_view target_, long start_, long end_,
             long mpos, std::optional<std::string_view> text2_, long mopos)
    : hobject("a", label.text, start_, end_, mpos, mopos, link_markdown(label.text, target_)),
      target(target_),
      text2(text2_ ? *text2_ : text_) {}

hlink::hlink(std::string label, std::string_view target_, long start_, long end_, long mpos,
             std::string text2_, long mopos, std::string modified)
    : hobject(
          "a",
          Texts{std::string(), link_markdown(label, target_), std::optional(std::move(modified))},
          start_, end_, mpos, mopos, true),
      target(target_),
      text2(std::move(text2_)) {
  // The label is needed for the markdown above, so it is moved only now. The spans are already
  // right, as they were measured from the two given renderings and not from `text`.
  text = utf::normalise_breaks(std::move(label));
}

}  // namespace webhandler
