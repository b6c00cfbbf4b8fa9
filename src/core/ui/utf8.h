// Text crossing between the toolkit's strings and the program's own, which are UTF-8.
#pragma once

#include <wx/string.h>

#include <string>
#include <string_view>

#include "text/strings.h"

namespace ui {

inline std::string utf8(const wxString& s) { return s.utf8_string(); }

// The toolkit reads text that is not UTF-8 as empty: a file name or setting with one bad byte
// would vanish from the screen, so the bad bytes are shown as U+FFFD instead.
inline wxString wx(std::string_view s) {
  wxString out = wxString::FromUTF8(s.data(), s.size());
  if (out.empty() && !s.empty()) {
    const std::string repaired = text::well_formed_utf8(s);
    out = wxString::FromUTF8(repaired.data(), repaired.size());
  }
  return out;
}

}  // namespace ui
