#include "services/screens/ocr_screen.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "core/ui/text_view.h"

OcrScreen::OcrScreen(wxWindow* parent) : Screen(parent, wxWANTS_CHARS) {
  help =
      "This is the OCR screen. You can close it by pressing tab once the OCR process is "
      "finished.";
  SetBackgroundColour("white");
  add_controls();
}

void OcrScreen::add_controls() {
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  column->Add(row, 0, 0, 0);
  SetSizer(column);
  row->Add(new wxStaticText(this, wxID_ANY, "Image text."), 0, kRowFlags, 5);
  text = new ui::TextView(this, wxID_ANY, "Image information.");
  text->SetMinSize(wxSize(700, 700));
  row->Add(text, 1, kRowFlags, 5);
  close = new wxButton(this, wxID_ANY, "Close.");
  close->Disable();
  row->Add(close, 1, kRowFlags, 5);
}

void OcrScreen::show(const std::string& shown) {
  // Line breaks of the service's words become the single "\n" the view counts by.
  text->SetDocument(std::string_view(shown));
  text->SetInsertionPoint(0);
}
