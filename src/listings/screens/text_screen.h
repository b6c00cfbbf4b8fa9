// A subreddit's text on a screen of its own: a label, one rendered read-only text and "Close."
// (the description and the rules).
#pragma once

#include <memory>

#include "core/screen.h"

class RenderedText;
class wxButton;
namespace webhandler {
class parser;
}

class TextScreen : public Screen {
 public:
  // `label` is the label and the text's accessible name; `document` is shown in the rendering
  // g.mode chooses and kept as the text's web_parser.
  TextScreen(wxWindow* parent, const wxString& label,
             std::shared_ptr<const webhandler::parser> document);

  RenderedText* text{};
  wxButton* close{};
};
