#include "listings/screens/text_screen.h"

#include <wx/sizer.h>

#include "core/g.h"
#include "core/ui/rendered_text.h"

TextScreen::TextScreen(wxWindow* parent, const wxString& label,
                       std::shared_ptr<const webhandler::parser> document)
    : Screen(parent, wxWANTS_CHARS) {
  wxSizer* row = labelled_row(label);
  // The view shows the document's own text, whose positions the document's navigation counts.
  text = new RenderedText(this, label, document->text(g.mode ? "modified" : "markdown"));
  text->SetMinSize(kTextSize);
  text->web_parser = std::move(document);
  text->web_source = "generic";
  row->Add(text, 1, kRowFlags, 5);
  close = add_button(row, "Close.");
}
