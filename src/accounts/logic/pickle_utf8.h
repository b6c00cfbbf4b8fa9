// The UTF-8 check shared by the pickle reader and the account record.
#pragma once

#include <string_view>

namespace pickle {

// True when `s` is UTF-8 in which lone surrogates are allowed, the text Python's pickle reads.
bool valid_utf8_surrogatepass(std::string_view s);

}  // namespace pickle
