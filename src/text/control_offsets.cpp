#include "text/control_offsets.h"

#include <algorithm>

#include "text/webhandler_utf.h"

namespace text {

namespace {

// The bytes of the blank lines that open `text`: up to the last line break before its first
// character that is neither a blank, a tab nor a line break.
std::size_t blank_lines(std::string_view text) {
  std::size_t end = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {
      end = i + 1;
    } else if (c != ' ' && c != '\t') {
      break;
    }
  }
  return end;
}

}  // namespace

ControlOffsets::ControlOffsets(std::string_view document_text) {
  const std::size_t skipped = blank_lines(document_text);
  skipped_ = static_cast<long>(skipped);  // breaks, blanks and tabs: one byte each
  document_text.remove_prefix(skipped);
  control_text_.reserve(document_text.size());
  long position = 0;
  for (std::size_t i = 0; i < document_text.size();) {
    const char c = document_text[i];
    if (c == '\r') {
      if (i + 1 < document_text.size() && document_text[i + 1] == '\n') {
        joined_breaks_.push_back(position);
        ++i;
      }
      control_text_ += '\n';
      ++i;
    } else if (static_cast<unsigned char>(c) < 0x80) {
      control_text_ += c;
      ++i;
    } else {
      const std::size_t at = i;
      webhandler::utf::next(document_text, i);
      control_text_.append(document_text, at, i - at);
    }
    ++position;
  }
  last_position_ = position;
}

long ControlOffsets::document_offset(long control_position) const {
  const long p = std::clamp(control_position, 0L, last_position_);
  // Each joined break before p stands for two characters of the document.
  const auto before = std::lower_bound(joined_breaks_.begin(), joined_breaks_.end(), p);
  return skipped_ + p + static_cast<long>(before - joined_breaks_.begin());
}

long ControlOffsets::control_position(long offset) const {
  if (offset <= skipped_) return 0;
  long low = 0;
  long high = last_position_;
  while (low < high) {
    const long middle = low + (high - low) / 2;
    if (document_offset(middle) < offset) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

}  // namespace text
