// Conversion between positions in a text control and positions in the rendered document.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ui {

// How the document counts positions.
enum class DocUnits { kCodePoints, kUtf16 };

// The control shows the document with every line break ("\r\n", "\r", "\n") as one "\n" and
// counts code points; the document counts code points or UTF-16 units over its own text.
// A position inside a break pair or a surrogate pair maps to the start of that character.
class TextPositions {
 public:
  TextPositions() = default;
  TextPositions(std::string_view utf8_document, DocUnits units);

  // The text for the control (UTF-8, breaks normalised).
  const std::string& display() const { return display_; }
  long to_document(long control_pos) const;
  long to_control(long document_pos) const;
  long control_length() const { return control_length_; }
  long document_length() const { return document_length_; }

 private:
  struct Mark {  // just after a character that is longer in the document than in the control
    long control;
    long document;
  };
  std::string display_;
  std::vector<Mark> marks_;  // a mark at every character where the offsets start to differ
  long control_length_ = 0;
  long document_length_ = 0;
};

}  // namespace ui
