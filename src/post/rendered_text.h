// A read-only view of a rendered text that keeps its document, for the navigation and link keys
// of text views.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/ui/text_view.h"
#include "text/webhandler.h"

class RenderedText : public ui::TextView {
 public:
  RenderedText(wxWindow* parent, const wxString& name, std::string_view utf8_document = {})
      : ui::TextView(parent, wxID_ANY, name, utf8_document) {}
  std::shared_ptr<const webhandler::parser> web_parser;
  std::string web_source;  // "post", "wiki", ...
};
