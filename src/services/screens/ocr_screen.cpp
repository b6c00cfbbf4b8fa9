/*
 * Builds the recognition screen's one row, a text view and a Close button, and puts each new text
 * into that view.
 */
#include "services/screens/ocr_screen.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "core/ui/text_view.h"

OcrScreen::OcrScreen(wxWindow* parent) : Screen(parent, wxWANTS_CHARS) {
  help =
      "This is the OCR screen. You can close it by pressing tab once the OCR process is "
      "finished.";
  add_controls();
}

void OcrScreen::add_controls() {
  wxSizer* r = labelled_row("Image text.");
  text = new ui::TextView(this, wxID_ANY, "Image information.");
  text->SetMinSize(kTextSize);
  r->Add(text, 1, kRowFlags, 5);
  close = add_button(r, "Close.");
  // Nothing in this class enables it again; that is left to whoever runs the recognition.
  close->Disable();
}

void OcrScreen::show(const std::string& shown) {
  // Line breaks of the service's words become the single "\n" the view counts by.
  text->SetDocument(std::string_view(shown));
  // Puts the caret at the start, so reading begins with the first word.
  text->SetInsertionPoint(0);
}
