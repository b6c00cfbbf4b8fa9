// The three tree renderers of the document builder: one HTML node with everything below it as
// plain text, markdown-style text and spoken-style text, optionally recording where the
// renderings of chosen nested nodes land in the result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text/webhandler_html.h"

namespace webhandler::render {

// The renderings with the tree's own LF line breaks.
std::string plain_text(const html::Tree& tree, std::uint32_t node);
std::string markdown(const html::Tree& tree, std::uint32_t node);
std::string modified(const html::Tree& tree, std::uint32_t node);

enum class Style { kPlain, kMarkdown, kSpoken };

struct Place {
  long start = -1;  // code points into the rendering; -1 when the node's rendering was left out
  long end = -1;
};

struct Placed {
  std::string text;           // line breaks normalised to CR LF
  std::vector<Place> places;  // by mark number
};

// Renders `node` in `style`, normalises its line breaks and records the place of every node n
// with marks[n] >= 0 under number marks[n]. `marks` is indexed by node and has `count`
// distinct numbers.
Placed render_placed(const html::Tree& tree, std::uint32_t node, Style style,
                     const std::vector<std::int32_t>& marks, std::size_t count);

}  // namespace webhandler::render
