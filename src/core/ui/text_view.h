// A read-only multi-line text that takes focus, for rendered posts, comments and pages.
#pragma once

#include <wx/textctrl.h>

#include <string_view>

#include "core/ui/text_positions.h"

namespace ui {

class TextView : public wxTextCtrl {
 public:
  // The accessible name is `name`.
  TextView(wxWindow* parent, wxWindowID id, const wxString& name,
           DocUnits units = DocUnits::kCodePoints);

  // Shows a document (UTF-8); breaks become single "\n".
  void SetDocument(std::string_view utf8_document);
  void SetDocument(const wxString& document);
  const TextPositions& Positions() const { return positions_; }

  long ToDocument(long control_pos) const { return positions_.to_document(control_pos); }
  long ToControl(long document_pos) const { return positions_.to_control(document_pos); }
  // The caret as a document position, and moving it to one (shown).
  long GetDocumentCaret() const;
  void SetDocumentCaret(long document_pos);

 private:
  DocUnits units_;
  TextPositions positions_;
};

}  // namespace ui
