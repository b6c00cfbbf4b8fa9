// Markdown source (a post after a refresh, a wiki page after an edit) rewritten for a text view.
#pragma once

#include <string>
#include <string_view>

namespace text {

// The markdown with "&nbsp;" turned into a rule line, each pair of line feeds reduced to one and
// every line break written as CR LF: what a text view shows when the spoken style is off.
std::string normalise_markdown(std::string_view markdown);

// With `spoken` false, normalise_markdown(). With `spoken` true, the normalised text rewritten in
// words: headings, links (their address dropped), bold text, code blocks, block quotes, rules and
// "* " bullet lists. Reads no state, so it may run on any thread.
std::string parse_markdown(std::string_view text2, bool spoken);

}  // namespace text
