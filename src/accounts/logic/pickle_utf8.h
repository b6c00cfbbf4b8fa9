// UTF-8 checks and encoding shared by the pickle reader and writer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pickle {

// Appends one code point (surrogates included, as Python's "surrogatepass" does).
void append_utf8(std::string& out, std::uint32_t cp);

// True when `s` is UTF-8 in which lone surrogates are allowed, the text Python's pickle reads.
bool valid_utf8_surrogatepass(std::string_view s);

}  // namespace pickle
