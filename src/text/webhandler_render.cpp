#include "text/webhandler_render.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "text/webhandler_utf.h"

// Where a nested node's rendering lands is recorded in the rendering itself: its begin and end
// are marked by a byte that never occurs in UTF-8 (0xFE, 0xFF) followed by four continuation
// bytes holding its number. The steps that move text around (trimming, the quote prefix, line
// break normalisation) step over the marks, so the marks end up exactly around the node's
// text in the final rendering, whatever happened to it on the way.
namespace webhandler::render {
namespace {

using html::Kind;
using html::Node;
using html::Tag;
using html::Tree;

constexpr unsigned char kBegin = 0xFE;
constexpr unsigned char kEnd = 0xFF;
constexpr std::size_t kMarkSize = 5;
constexpr std::size_t kMaxMarks = std::size_t{1} << 24;

bool is_mark(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b == kBegin || b == kEnd;
}

void put_mark(std::string& out, unsigned char kind, std::uint32_t number) {
  out += static_cast<char>(kind);
  for (int shift = 18; shift >= 0; shift -= 6) {
    out += static_cast<char>(0x80 | ((number >> shift) & 0x3F));
  }
}

std::uint32_t mark_number(std::string_view s, std::size_t at) {
  std::uint32_t n = 0;
  for (std::size_t k = 1; k < kMarkSize; ++k)
    n = (n << 6) | (static_cast<unsigned char>(s[at + k]) & 0x3F);
  return n;
}

char32_t next_code_point(std::string_view s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    ++i;
    return b;
  }
  return utf::next(s, i);
}

// Keeps only the marks of out[from, to).
std::string marks_in(const std::string& out, std::size_t from, std::size_t to) {
  std::string marks;
  for (std::size_t i = from; i < to;) {
    if (is_mark(out[i])) {
      marks.append(out, i, kMarkSize);
      i += kMarkSize;
    } else {
      ++i;
    }
  }
  return marks;
}

std::uint64_t block_at(std::string_view s, std::size_t i) {
  std::uint64_t word = 0;
  std::memcpy(&word, s.data() + i, sizeof word);
  return word;
}

constexpr std::uint64_t kHigh = 0x8080808080808080;

// Whether the eight bytes at s[i] are ASCII from 0x0E up: no line break and no mark among them.
// Most text is, and goes over a block at a time.
bool plain_block(std::string_view s, std::size_t i) {
  const std::uint64_t word = block_at(s, i);
  // A byte below 0x0E borrows in the subtraction and so sets its high bit (bytes above the
  // first such one may too, which only sends the block the slow way).
  return ((word | (word - 0x0E0E0E0E0E0E0E0E)) & kHigh) == 0;
}

// Where the last character of out[first, end) that is not white space ends, stepping over marks;
// out[first] starts a character that is not white space. Text ends in a character or a mark, so
// this is looked for from the end; anything but ASCII and marks there is left to the full walk.
std::size_t end_of_content(const std::string& out, std::size_t first) {
  std::size_t j = out.size();
  while (j > first) {
    const auto b = static_cast<unsigned char>(out[j - 1]);
    if (b < 0x80) {
      if (!utf::is_space(b)) return j;
      --j;
      continue;
    }
    if (j - first < kMarkSize || !is_mark(out[j - kMarkSize])) break;
    bool payload = true;  // a mark's number is written in continuation bytes
    for (std::size_t k = j - kMarkSize + 1; k < j; ++k)
      payload = payload && (static_cast<unsigned char>(out[k]) & 0xC0) == 0x80;
    if (!payload) break;
    j -= kMarkSize;
  }
  std::size_t last_end = first;
  for (std::size_t i = first; i < out.size();) {
    if (is_mark(out[i])) {
      i += kMarkSize;
      continue;
    }
    if (!utf::is_space(next_code_point(out, i))) last_end = i;
  }
  return last_end;
}

// Removes the white space at both ends of out[from, end), stepping over marks.
void trim_from(std::string& out, std::size_t from) {
  std::size_t first = std::string::npos;
  for (std::size_t i = from; i < out.size();) {
    if (is_mark(out[i])) {
      i += kMarkSize;
      continue;
    }
    const std::size_t at = i;
    if (!utf::is_space(next_code_point(out, i))) {
      first = at;
      break;
    }
  }
  if (first == std::string::npos) {
    out.replace(from, std::string::npos, marks_in(out, from, out.size()));
    return;
  }
  const std::size_t last_end = end_of_content(out, first);
  if (first == from && last_end == out.size()) return;
  std::string rest = marks_in(out, from, first);
  rest.append(out, first, last_end - first);
  rest += marks_in(out, last_end, out.size());
  out.replace(from, std::string::npos, rest);
}

bool has_content(const std::string& out, std::size_t from) {
  for (std::size_t i = from; i < out.size(); i += kMarkSize) {
    if (!is_mark(out[i])) return true;
  }
  return false;
}

class Renderer {
 public:
  Renderer(const Tree& tree, const std::vector<std::int32_t>* marks) : tree_(tree), marks_(marks) {}

  void node(std::uint32_t n, Style style, std::string& out) {
    const Node& nd = tree_.nodes[n];
    if (nd.kind == Kind::kText) {
      out += nd.text;
      return;
    }
    if (nd.kind != Kind::kElement) return;
    const std::int32_t mark = marks_ != nullptr ? (*marks_)[n] : -1;
    const bool marked = mark >= 0 && static_cast<std::size_t>(mark) < kMaxMarks;
    if (marked) put_mark(out, kBegin, static_cast<std::uint32_t>(mark));
    element(nd, style, out);
    if (marked) put_mark(out, kEnd, static_cast<std::uint32_t>(mark));
  }

 private:
  void children(const Node& nd, Style style, std::string& out) {
    for (const std::uint32_t c : nd.children) node(c, style, out);
  }

  void trimmed_children(const Node& nd, Style style, std::string& out) {
    const std::size_t from = out.size();
    children(nd, style, out);
    trim_from(out, from);
  }

  void element(const Node& nd, Style style, std::string& out) {
    if (nd.tag == Tag::kBr) {
      out += '\n';
      return;
    }
    if (style == Style::kPlain) {
      if (nd.tag != Tag::kHr) children(nd, style, out);
      return;
    }
    const bool md = style == Style::kMarkdown;
    switch (nd.tag) {
      case Tag::kH1:
      case Tag::kH2:
      case Tag::kH3:
      case Tag::kH4:
      case Tag::kH5:
      case Tag::kH6:
      case Tag::kH7: {
        const int level = html::heading_level(nd.tag);
        if (md && level == 7) {
          children(nd, style, out);
        } else if (md) {
          out.append(level, '#');
          out += ' ';
          trimmed_children(nd, style, out);
        } else {
          out += "\nHeading Level ";
          out += static_cast<char>('0' + level);
          out += ' ';
          trimmed_children(nd, style, out);
          out += '\n';
        }
        return;
      }
      case Tag::kBlockquote:
        if (md) {
          const std::size_t from = out.size();
          trimmed_children(nd, style, out);
          std::string quoted = "> ";
          for (std::size_t i = from; i < out.size(); ++i) {
            quoted += out[i];
            if (out[i] == '\n') quoted += "> ";
          }
          out.replace(from, std::string::npos, quoted);
        } else {
          out += "\nBlock Quote Starts:\n";
          trimmed_children(nd, style, out);
          out += "\nEnd of Block Quote.\n";
        }
        return;
      case Tag::kB:
      case Tag::kStrong:
        out += md ? "**" : "Strong(";
        children(nd, style, out);
        out += md ? "**" : ")";
        return;
      case Tag::kEm:
      case Tag::kI:
        out += md ? "*" : "Emphasis(";
        children(nd, style, out);
        out += md ? "*" : ")";
        return;
      case Tag::kA:
        if (md) {
          link_markdown(nd, out);
        } else {
          out += "Link(";
          children(nd, style, out);
          out += ')';
        }
        return;
      case Tag::kHr:
        out += md ? "------------" : "\n------------\n";
        return;
      case Tag::kOl:
      case Tag::kUl:
        list(nd, style, out);
        return;
      case Tag::kLi:
        if (md) {
          out += "- ";
          trimmed_children(nd, style, out);
        } else {
          children(nd, style, out);
        }
        return;
      default:
        children(nd, style, out);
        return;
    }
  }

  void link_markdown(const Node& nd, std::string& out) {
    const std::string_view href = nd.attribute("href");
    const std::size_t from = out.size();
    children(nd, Style::kMarkdown, out);
    if (!has_content(out, from)) {
      out.resize(from);
      for (const std::uint32_t c : nd.children) html::append_full_text(tree_, c, out);
    }
    if (href.empty()) return;
    out.insert(from, 1, '[');
    out += "](";
    out += href;
    out += ')';
  }

  void list(const Node& nd, Style style, std::string& out) {
    const bool md = style == Style::kMarkdown;
    std::size_t count = 0;
    for (const std::uint32_t c : nd.children) {
      if (tree_.nodes[c].is_element() && tree_.nodes[c].tag == Tag::kLi) ++count;
    }
    if (!md) {
      out += "\nList with ";
      out += std::to_string(count);
      out += " items:\n";
    }
    std::size_t number = 0;
    for (const std::uint32_t c : nd.children) {
      const Node& item = tree_.nodes[c];
      if (!item.is_element() || item.tag != Tag::kLi) continue;
      if (number++ > 0) out += '\n';
      if (nd.tag == Tag::kOl) {
        out += std::to_string(number);
        out += '.';
      } else {
        out += md ? "-" : "\xE2\x80\xA2";
      }
      out += ' ';
      trimmed_children(item, style, out);
    }
    if (!md) out += "\nEnd of list.\n";
  }

  const Tree& tree_;
  const std::vector<std::int32_t>* marks_;
};

// Normalises the line breaks of a marked rendering, drops the marks and notes where they were.
Placed finish(std::string_view s, std::size_t count) {
  Placed p;
  p.places.assign(count, Place{});
  p.text.reserve(s.size() + s.size() / 16);
  long cp = 0;
  auto take_mark = [&](std::size_t at) {
    const std::uint32_t number = mark_number(s, at);
    if (number >= count) return;
    if (static_cast<unsigned char>(s[at]) == kBegin) {
      p.places[number].start = cp;
    } else {
      p.places[number].end = cp;
    }
  };
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (is_mark(s[i])) {
      take_mark(i);
      i += kMarkSize;
    } else if (b == '\r') {
      p.text += "\r\n";
      cp += 2;
      std::size_t j = ++i;
      while (j < s.size() && is_mark(s[j])) j += kMarkSize;
      if (j < s.size() && s[j] == '\n') {
        for (; i < j; i += kMarkSize) take_mark(i);
        i = j + 1;
      }
    } else if (b == '\n') {
      p.text += "\r\n";
      cp += 2;
      ++i;
    } else if (b < 0x80) {
      // A run of plain ASCII goes over in one piece.
      std::size_t end = i + 1;
      while (end + 8 <= s.size() && plain_block(s, end)) end += 8;
      while (end < s.size() && static_cast<unsigned char>(s[end]) < 0x80 && s[end] != '\r' &&
             s[end] != '\n') {
        ++end;
      }
      p.text.append(s, i, end - i);
      cp += static_cast<long>(end - i);
      i = end;
    } else {
      const std::size_t at = i;
      utf::next(s, i);
      p.text.append(s, at, i - at);
      ++cp;
    }
  }
  return p;
}

}  // namespace

std::string plain_text(const html::Tree& tree, std::uint32_t node) {
  std::string out;
  Renderer(tree, nullptr).node(node, Style::kPlain, out);
  return out;
}

std::string markdown(const html::Tree& tree, std::uint32_t node) {
  std::string out;
  Renderer(tree, nullptr).node(node, Style::kMarkdown, out);
  return out;
}

std::string modified(const html::Tree& tree, std::uint32_t node) {
  std::string out;
  Renderer(tree, nullptr).node(node, Style::kSpoken, out);
  return out;
}

Placed render_placed(const html::Tree& tree, std::uint32_t node, Style style,
                     const std::vector<std::int32_t>& marks, std::size_t count) {
  std::string out;
  out.reserve(tree.serialised(node).size() + 16);
  Renderer(tree, &marks).node(node, style, out);
  return finish(out, count);
}

}  // namespace webhandler::render
