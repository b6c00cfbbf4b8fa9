#include "core/ui/text_view.h"

#include <gtk/gtk.h>

#include "core/ui/accessible.h"
#include "core/ui/utf8.h"

namespace ui {

TextView::TextView(wxWindow* parent, wxWindowID id, const wxString& name,
                   std::string_view utf8_document)
    : wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                 wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL) {
  // The text goes in before the screen reader's object for the view exists, so no caret move
  // is reported for it.
  if (!utf8_document.empty()) SetDocument(utf8_document);
  set_accessible_name(this, name);
  // A read-only view still shows its caret: the screen reader follows it line by line.
  if (GtkWidget* view = GetConnectWidget(); view && GTK_IS_TEXT_VIEW(view)) {
    gtk_text_view_set_cursor_visible(GTK_TEXT_VIEW(view), TRUE);
    gtk_widget_set_can_focus(view, TRUE);
  }
}

void TextView::SetDocument(std::string_view utf8_document) {
  positions_ = text::ControlOffsets(utf8_document);
  const std::string& shown = positions_.control_text();
  ChangeValue(ui::wx(shown));
  SetInsertionPoint(0);
}

void TextView::SetDocument(const wxString& document) {
  wxScopedCharBuffer utf8 = document.utf8_str();
  SetDocument(std::string_view(utf8.data(), utf8.length()));
}

long TextView::GetDocumentCaret() const { return ToDocument(GetInsertionPoint()); }

void TextView::SetDocumentCaret(long document_pos) {
  long pos = ToControl(document_pos);
  SetInsertionPoint(pos);
  ShowPosition(pos);
}

}  // namespace ui
