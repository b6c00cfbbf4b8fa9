// The HTML tree under a rendered document: an HTML fragment parsed leniently, cleaned, and
// written back to markup by the program's own serialiser with the exact place of every node.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace webhandler::html {

// The tags that the renderers tell apart; every other name is kOther.
enum class Tag : std::uint8_t {
  kOther,
  kA,
  kB,
  kBlockquote,
  kBr,
  kEm,
  kH1,
  kH2,
  kH3,
  kH4,
  kH5,
  kH6,
  kH7,
  kHr,
  kI,
  kLi,
  kOl,
  kStrong,
  kUl,
};

Tag tag_of(std::string_view lower_case_name);
bool is_supported(Tag t);        // becomes an element of its own
bool is_inline_label(Tag t);     // b, em, i, strong
bool is_nested_semantic(Tag t);  // a, b, strong, i, em: kept again as hidden elements
bool is_heading(Tag t);          // h1 to h7
int heading_level(Tag t);        // 1 to 7, 0 for other tags

enum class Kind : std::uint8_t { kElement, kText, kComment };

struct Node {
  Kind kind = Kind::kText;
  Tag tag = Tag::kOther;
  std::string name;                                             // element: its lower-case name
  std::vector<std::pair<std::string, std::string>> attributes;  // in source order
  std::string text;  // text node: decoded text; comment: its text
  std::vector<std::uint32_t> children;
  // The node's serialised form in Tree::markup, in bytes and in code points. A text node's
  // serialised form is its text with "&", "<" and ">" written as character references.
  std::size_t byte_start = 0, byte_end = 0;
  long start = 0, end = 0;

  bool is_element() const { return kind == Kind::kElement; }
  std::string_view attribute(std::string_view attr_name, std::string_view fallback = {}) const;
};

struct Tree {
  std::vector<Node> nodes;
  std::vector<std::uint32_t> top;  // top-level nodes in document order
  std::string markup;              // filled by serialise()

  std::string_view serialised(std::uint32_t n) const {
    return std::string_view(markup).substr(nodes[n].byte_start,
                                           nodes[n].byte_end - nodes[n].byte_start);
  }
};

struct ParseOptions {
  bool keep_comments = false;
  bool drop_id_and_class = false;
};

// Parses `html` as a fragment inside a division: no html, head or body wrapper, names in lower
// case, character references decoded. The HTML5 rules decide the tree for malformed input; see
// the notes in the implementation.
Tree parse_fragment(std::string_view html, ParseOptions options = {});

// Writes the tree back to markup into tree.markup and records every node's place in it.
void serialise(Tree& tree);

// The text of all text nodes below `n`, in document order, comments left out.
std::string full_text(const Tree& tree, std::uint32_t n);
void append_full_text(const Tree& tree, std::uint32_t n, std::string& out);

}  // namespace webhandler::html
