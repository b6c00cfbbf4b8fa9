/*
 * Renders an HTML fragment as spoken text through the webhandler parser.
 */
#include "text/format_render.h"

#include "text/webhandler.h"

namespace text::detail {

std::string render_spoken(const std::string& html) { return webhandler::parser(html).modified(); }

}  // namespace text::detail
