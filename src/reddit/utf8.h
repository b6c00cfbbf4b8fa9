// UTF-8 encoding of one code point, for the client's own texts and for text rendering.
#pragma once

#include <string>

namespace reddit {

// Appends code point `c` to `out` as UTF-8; a value past U+10FFFF becomes U+FFFD.
void append_utf8(std::string& out, char32_t c);

}  // namespace reddit
