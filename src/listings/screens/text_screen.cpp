#include "listings/screens/text_screen.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "core/g.h"
#include "core/ui/rendered_text.h"

namespace {
const int kFlags = wxEXPAND | wxALIGN_LEFT | wxALL;
}  // namespace

TextScreen::TextScreen(wxWindow* parent, const wxString& label,
                       std::shared_ptr<const webhandler::parser> document)
    : Screen(parent, wxWANTS_CHARS) {
  SetBackgroundColour("white");
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  column->Add(row, 0, 0, 0);
  SetSizer(column);
  row->Add(new wxStaticText(this, wxID_ANY, label), 0, kFlags, 5);
  // The view shows the document's own text, whose positions the document's navigation counts.
  text = new RenderedText(this, label, document->text(g.mode ? "modified" : "markdown"));
  text->SetMinSize(wxSize(700, 700));
  text->web_parser = std::move(document);
  text->web_source = "generic";
  row->Add(text, 1, kFlags, 5);
  close = new wxButton(this, wxID_ANY, "Close.");
  row->Add(close, 1, kFlags, 5);
}
