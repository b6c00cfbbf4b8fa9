// Text crossing between the toolkit's strings and the program's own, which are UTF-8.
#pragma once

#include <wx/string.h>

#include <string>
#include <string_view>

namespace ui {

inline std::string utf8(const wxString& s) { return s.utf8_string(); }

// The toolkit reads text that is not UTF-8 as empty.
inline wxString wx(std::string_view s) { return wxString::FromUTF8(s.data(), s.size()); }

}  // namespace ui
