#include "core/ui/text_positions.h"

#include <algorithm>

namespace ui {
namespace {
// Length of the UTF-8 sequence that starts with `lead`; a stray byte counts as one.
std::size_t sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}
}  // namespace

TextPositions::TextPositions(std::string_view doc, DocUnits units) {
  display_.reserve(doc.size());
  long control = 0, document = 0;
  for (std::size_t i = 0; i < doc.size();) {
    unsigned char c = static_cast<unsigned char>(doc[i]);
    if (c == '\r') {
      bool pair = i + 1 < doc.size() && doc[i + 1] == '\n';
      display_ += '\n';
      ++control;
      document += pair ? 2 : 1;
      i += pair ? 2 : 1;
      if (pair) marks_.push_back({control, document});
      continue;
    }
    std::size_t len = std::min(sequence_length(c), doc.size() - i);
    display_.append(doc.substr(i, len));
    ++control;
    // Characters beyond the basic plane take two UTF-16 units.
    bool astral = units == DocUnits::kUtf16 && len == 4;
    document += astral ? 2 : 1;
    i += len;
    if (astral) marks_.push_back({control, document});
  }
  control_length_ = control;
  document_length_ = document;
}

long TextPositions::to_document(long control_pos) const {
  control_pos = std::clamp(control_pos, 0L, control_length_);
  // The last mark at or before the position tells how far the document is ahead.
  auto it = std::upper_bound(marks_.begin(), marks_.end(), control_pos,
                             [](long pos, const Mark& m) { return pos < m.control; });
  if (it == marks_.begin()) return control_pos;
  --it;
  return control_pos + (it->document - it->control);
}

long TextPositions::to_control(long document_pos) const {
  document_pos = std::clamp(document_pos, 0L, document_length_);
  auto next = std::upper_bound(marks_.begin(), marks_.end(), document_pos,
                               [](long pos, const Mark& m) { return pos < m.document; });
  // Inside a pair that the control shows as one character: the start of that character.
  if (next != marks_.end() && document_pos == next->document - 1) return next->control - 1;
  if (next == marks_.begin()) return document_pos;
  auto last = next - 1;
  return document_pos - (last->document - last->control);
}

}  // namespace ui
