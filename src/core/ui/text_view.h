// A read-only multi-line text that takes focus, for rendered posts, comments and pages. It
// scrolls sideways rather than wrapping: one paragraph is one line for the screen reader.
#pragma once

#include <wx/textctrl.h>

#include <string_view>

#include "text/control_offsets.h"

namespace ui {

class TextView : public wxTextCtrl {
 public:
  // The accessible name is `name`. A view built to show one document gets it here: filled
  // later, its caret would go to the end and back, which the screen reader, once the view has
  // the focus, takes for the user's own caret moves and reads as single characters.
  TextView(wxWindow* parent, wxWindowID id, const wxString& name,
           std::string_view utf8_document = {});

  // Shows a document (UTF-8); breaks become single "\n".
  void SetDocument(std::string_view utf8_document);
  void SetDocument(const wxString& document);
  const text::ControlOffsets& Positions() const { return positions_; }

  long ToDocument(long control_pos) const { return positions_.document_offset(control_pos); }
  long ToControl(long document_pos) const { return positions_.control_position(document_pos); }
  // The caret as a document position, and moving it to one (shown).
  long GetDocumentCaret() const;
  void SetDocumentCaret(long document_pos);

 private:
  text::ControlOffsets positions_{""};
};

}  // namespace ui
