// The spoken-style text of an HTML fragment that the formatters build. Internal to the text
// library.
#pragma once

#include <string>

namespace text::detail {

std::string render_spoken(const std::string& html);

}  // namespace text::detail
