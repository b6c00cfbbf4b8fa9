// Caret positions of a text control that shows a rendered text with "\n" line breaks, converted
// to and from offsets into the document's own text (code points, CR LF counting two).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace text {

class ControlOffsets {
 public:
  // `document_text` is what the document returns (markdown() or modified()), UTF-8.
  explicit ControlOffsets(std::string_view document_text);

  // The text to put into the control: every CR LF, and every lone CR, as "\n". Blank lines
  // before the first words are left out: a screen reader reads a text's first line as the text
  // gets the focus, and an empty one says nothing.
  const std::string& control_text() const { return control_text_; }
  // The control's last position: its text's length in code points.
  long last_position() const { return last_position_; }

  // The document offset of a control position: the characters of the document's text that
  // the control's text before that position stands for.
  long document_offset(long control_position) const;
  // The least control position whose preceding text stands for at least `offset` characters
  // of the document's text; a negative offset gives 0, one beyond the text the last position.
  long control_position(long offset) const;

 private:
  std::string control_text_;
  long last_position_ = 0;
  // Characters of the document's text before the control's first one.
  long skipped_ = 0;
  // Control positions of the "\n" that stand for a CR LF, in order.
  std::vector<long> joined_breaks_;
};

}  // namespace text
