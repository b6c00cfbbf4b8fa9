#include "text/webhandler_html.h"

#include <gumbo.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "text/strings.h"
#include "text/webhandler_utf.h"

// How the HTML5 rules of the parser shape the tree of malformed or loose markup, and so what
// the renderings show (well-formed Reddit HTML is not affected):
// - a start tag that cannot nest closes the open one: <p> inside <p>, <li> after an open <li>,
//   a heading inside a heading, <a> inside <a> (the inner link ends the outer one);
// - misnested inline tags (<b><i>x</b>y</i>) are repaired by reopening them, so the tree may
//   hold more b/i/em/strong elements than the source;
// - text and tags that stand directly in a table but outside a cell are moved in front of the
//   table, and a table row without a section gets a tbody around it;
// - an end tag without a start tag is dropped, except </br> and </p>, which make a line break
//   and an empty paragraph;
// - a line feed right after <pre> is dropped; CR LF and lone CR become LF, NUL characters are
//   dropped and broken UTF-8 becomes U+FFFD; unknown tags (h7 too) stay as elements.
namespace webhandler::html {
namespace {

// Below this depth the tree keeps only text: the renderers recurse once per level, and markup
// nested this deep is never real content.
constexpr int kMaxDepth = 256;

// The parser's memory for one parse. The parser makes a great many small allocations and frees
// few of them before the whole output goes (a few per cent of what it allocates), so taking
// them from large blocks and freeing only the blocks at the end saves most of the allocator's
// work. Like malloc, it gives null when memory runs out.
class Arena {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena() {
    for (void* block : blocks_) std::free(block);
  }

  void* allocate(std::size_t size) {
    size = (std::max<std::size_t>(size, 1) + kAlign - 1) & ~(kAlign - 1);
    if (size > left_) {
      if (size > kBlock / 4) return add_block(size);  // a large one gets a block of its own
      char* block = static_cast<char*>(add_block(kBlock));
      if (block == nullptr) return nullptr;
      next_ = block;
      left_ = kBlock;
    }
    void* p = next_;
    next_ += size;
    left_ -= size;
    return p;
  }

  static void* allocate(void* arena, std::size_t size) {
    return static_cast<Arena*>(arena)->allocate(size);
  }
  static void deallocate(void*, void*) {}

 private:
  static constexpr std::size_t kAlign = alignof(std::max_align_t);
  static constexpr std::size_t kBlock = std::size_t{256} << 10;

  void* add_block(std::size_t size) {
    void* block = std::malloc(size);
    if (block == nullptr) return nullptr;
    try {
      blocks_.push_back(block);
    } catch (const std::bad_alloc&) {
      std::free(block);
      return nullptr;
    }
    return block;
  }

  std::vector<void*> blocks_;
  char* next_ = nullptr;
  std::size_t left_ = 0;
};

std::string element_name(const GumboElement& e) {
  if (e.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(e.tag);
  GumboStringPiece piece = e.original_tag;
  gumbo_tag_from_original_text(&piece);
  return text::lower(std::string_view(piece.data, piece.length));
}

class Converter {
 public:
  Converter(Tree& tree, const ParseOptions& options) : tree_(tree), options_(options) {}

  void add_children(const GumboVector& children, std::uint32_t parent, bool top, int depth) {
    for (unsigned i = 0; i < children.length; ++i) {
      add(static_cast<const GumboNode*>(children.data[i]), parent, top, depth);
    }
  }

 private:
  void add(const GumboNode* g, std::uint32_t parent, bool top, int depth) {
    switch (g->type) {
      case GUMBO_NODE_TEXT:
      case GUMBO_NODE_WHITESPACE:
      case GUMBO_NODE_CDATA:
        new_node(Kind::kText, parent, top).text = g->v.text.text;
        return;
      case GUMBO_NODE_COMMENT:
        if (options_.keep_comments) new_node(Kind::kComment, parent, top).text = g->v.text.text;
        return;
      case GUMBO_NODE_ELEMENT:
      case GUMBO_NODE_TEMPLATE:
        if (depth >= kMaxDepth) {
          add_text_of(g, parent, top);
          return;
        }
        add_element(g->v.element, parent, top, depth);
        return;
      default:
        return;
    }
  }

  void add_element(const GumboElement& e, std::uint32_t parent, bool top, int depth) {
    const auto index = static_cast<std::uint32_t>(tree_.nodes.size());
    Node& node = new_node(Kind::kElement, parent, top);
    node.name = element_name(e);
    node.tag = tag_of(node.name);
    for (unsigned i = 0; i < e.attributes.length; ++i) {
      const auto* a = static_cast<const GumboAttribute*>(e.attributes.data[i]);
      std::string name = text::lower(a->name);
      if (options_.drop_id_and_class && (name == "id" || name == "class")) continue;
      node.attributes.emplace_back(std::move(name), a->value);
    }
    node.children.reserve(e.children.length);
    add_children(e.children, index, false, depth + 1);
  }

  // What stays of an element nested too deep: its text, as one text node.
  void add_text_of(const GumboNode* g, std::uint32_t parent, bool top) {
    std::string text;
    collect_text(g, text);
    if (!text.empty()) new_node(Kind::kText, parent, top).text = std::move(text);
  }

  static void collect_text(const GumboNode* g, std::string& out) {
    // Iterative: this runs exactly where the nesting is too deep for recursion.
    std::vector<std::pair<const GumboNode*, unsigned>> stack{{g, 0}};
    while (!stack.empty()) {
      auto& [n, next] = stack.back();
      if (n->type == GUMBO_NODE_TEXT || n->type == GUMBO_NODE_WHITESPACE ||
          n->type == GUMBO_NODE_CDATA) {
        out += n->v.text.text;
        stack.pop_back();
        continue;
      }
      if ((n->type != GUMBO_NODE_ELEMENT && n->type != GUMBO_NODE_TEMPLATE) ||
          next >= n->v.element.children.length) {
        stack.pop_back();
        continue;
      }
      const auto* child = static_cast<const GumboNode*>(n->v.element.children.data[next++]);
      stack.emplace_back(child, 0);
    }
  }

  // A node of `kind` made in place at the end of the tree and linked under its parent. The
  // reference holds until the next node is made.
  Node& new_node(Kind kind, std::uint32_t parent, bool top) {
    const auto index = static_cast<std::uint32_t>(tree_.nodes.size());
    tree_.nodes.emplace_back().kind = kind;
    if (top) {
      tree_.top.push_back(index);
    } else {
      tree_.nodes[parent].children.push_back(index);
    }
    return tree_.nodes.back();
  }

  Tree& tree_;
  const ParseOptions& options_;
};

bool is_void(std::string_view name) {
  static constexpr std::string_view kVoid[] = {
      "area", "base",  "basefont", "bgsound", "br",   "col",   "embed",  "frame", "hr",
      "img",  "input", "keygen",   "link",    "meta", "param", "source", "track", "wbr"};
  return std::find(std::begin(kVoid), std::end(kVoid), name) != std::end(kVoid);
}

// Whether any of the eight bytes at s[i] may need a character reference: "&", "<", ">" and,
// in an attribute, '"'. Text has few of them, so it is looked at a block at a time.
bool needs_reference(std::string_view s, std::size_t i, bool attribute) {
  std::uint64_t word = 0;
  std::memcpy(&word, s.data() + i, sizeof word);
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHigh = 0x8080808080808080;
  // Sets the high bit of a byte that equals `c` (and maybe of bytes above it: a false alarm).
  const auto has = [&](unsigned char c) {
    const std::uint64_t x = word ^ (kOnes * c);
    return ((x - kOnes) & ~x & kHigh) != 0;
  };
  return has('&') || has('<') || has('>') || (attribute && has('"'));
}

class Serialiser {
 public:
  explicit Serialiser(Tree& tree) : tree_(tree) {}

  void write(std::uint32_t n) {
    Node& node = tree_.nodes[n];
    node.byte_start = out().size();
    node.start = cps_;
    if (node.kind == Kind::kText) {
      escape(node.text, false);
    } else if (node.kind == Kind::kElement) {
      put_ascii("<");
      put(node.name);
      for (const auto& [name, value] : node.attributes) {
        put_ascii(" ");
        put(name);
        put_ascii("=\"");
        escape(value, true);
        put_ascii("\"");
      }
      if (is_void(node.name)) {
        put_ascii("/>");
      } else {
        put_ascii(">");
        for (std::size_t i = 0; i < tree_.nodes[n].children.size(); ++i) {
          write(tree_.nodes[n].children[i]);
        }
        put_ascii("</");
        put(tree_.nodes[n].name);
        put_ascii(">");
      }
    }
    // Comments write nothing: the document's markup never holds them.
    tree_.nodes[n].byte_end = out().size();
    tree_.nodes[n].end = cps_;
  }

 private:
  std::string& out() { return tree_.markup; }

  void put(std::string_view s) {
    out() += s;
    cps_ += utf::count_code_points(s);
  }
  // The serialiser's own punctuation: one code point a byte.
  void put_ascii(std::string_view s) {
    out() += s;
    cps_ += static_cast<long>(s.size());
  }

  // An attribute's value stands between double quotes, so only that quote needs a reference.
  // Written straight into the markup: this runs for every text of the document.
  void escape(std::string_view s, bool attribute) {
    std::string& o = out();
    const std::size_t from = o.size();
    std::size_t run = 0;  // start of the characters not yet written
    for (std::size_t i = 0; i < s.size(); ++i) {
      while (i + 8 <= s.size() && !needs_reference(s, i, attribute)) i += 8;
      if (i >= s.size()) break;
      std::string_view reference;
      switch (s[i]) {
        case '&':
          reference = "&amp;";
          break;
        case '<':
          reference = "&lt;";
          break;
        case '>':
          reference = "&gt;";
          break;
        case '"':
          if (attribute) reference = "&quot;";
          break;
        default:
          break;
      }
      if (reference.empty()) continue;
      o.append(s, run, i - run).append(reference);
      run = i + 1;
    }
    o.append(s, run);
    cps_ += utf::count_code_points(std::string_view(o).substr(from));
  }

  Tree& tree_;
  long cps_ = 0;
};

}  // namespace

Tag tag_of(std::string_view name) {
  static constexpr std::pair<std::string_view, Tag> kTags[] = {
      {"a", Tag::kA},   {"b", Tag::kB},           {"blockquote", Tag::kBlockquote},
      {"br", Tag::kBr}, {"em", Tag::kEm},         {"h1", Tag::kH1},
      {"h2", Tag::kH2}, {"h3", Tag::kH3},         {"h4", Tag::kH4},
      {"h5", Tag::kH5}, {"h6", Tag::kH6},         {"h7", Tag::kH7},
      {"hr", Tag::kHr}, {"i", Tag::kI},           {"li", Tag::kLi},
      {"ol", Tag::kOl}, {"strong", Tag::kStrong}, {"ul", Tag::kUl},
  };
  for (const auto& [n, t] : kTags) {
    if (n == name) return t;
  }
  return Tag::kOther;
}

bool is_supported(Tag t) { return t != Tag::kOther && t != Tag::kBr && t != Tag::kH7; }

bool is_inline_label(Tag t) {
  return t == Tag::kB || t == Tag::kEm || t == Tag::kI || t == Tag::kStrong;
}

bool is_nested_semantic(Tag t) { return t == Tag::kA || is_inline_label(t); }

bool is_heading(Tag t) { return heading_level(t) != 0; }

int heading_level(Tag t) {
  switch (t) {
    case Tag::kH1:
      return 1;
    case Tag::kH2:
      return 2;
    case Tag::kH3:
      return 3;
    case Tag::kH4:
      return 4;
    case Tag::kH5:
      return 5;
    case Tag::kH6:
      return 6;
    case Tag::kH7:
      return 7;
    default:
      return 0;
  }
}

std::string_view Node::attribute(std::string_view attr_name, std::string_view fallback) const {
  for (const auto& [n, v] : attributes) {
    if (n == attr_name) return v;
  }
  return fallback;
}

Tree parse_fragment(std::string_view html, ParseOptions options) {
  GumboOptions gumbo_options = kGumboDefaultOptions;
  gumbo_options.fragment_context = GUMBO_TAG_DIV;
  // Parse errors are of no use here, and recording them copies the stack of open elements
  // each time, which costs memory in proportion to the square of the nesting depth.
  gumbo_options.max_errors = 0;
  // The output lives in the arena and goes with it: it needs no gumbo_destroy_output.
  Arena arena;
  gumbo_options.allocator = &Arena::allocate;
  gumbo_options.deallocator = &Arena::deallocate;
  gumbo_options.userdata = &arena;
  const GumboOutput* out = gumbo_parse_with_options(&gumbo_options, html.data(), html.size());
  if (out == nullptr) throw std::runtime_error("the HTML parser ran out of memory");
  Tree tree;
  tree.nodes.reserve(html.size() / 16 + 4);
  Converter(tree, options).add_children(out->root->v.element.children, 0, true, 0);
  return tree;
}

void serialise(Tree& tree) {
  tree.markup.clear();
  Serialiser s(tree);
  for (const std::uint32_t n : tree.top) s.write(n);
}

void append_full_text(const Tree& tree, std::uint32_t n, std::string& out) {
  const Node& node = tree.nodes[n];
  if (node.kind == Kind::kText) {
    out += node.text;
  } else if (node.kind == Kind::kElement) {
    for (const std::uint32_t c : node.children) append_full_text(tree, c, out);
  }
}

std::string full_text(const Tree& tree, std::uint32_t n) {
  std::string out;
  append_full_text(tree, n, out);
  return out;
}

}  // namespace webhandler::html
