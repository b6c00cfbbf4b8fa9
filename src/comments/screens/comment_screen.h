// The comment screen: one comment of the post screen's tree with its information, its rendered
// text, its save button and "Close.".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/screen.h"

class RenderedText;
class wxButton;
namespace ui {
class ReportList;
}
namespace webhandler {
class parser;
}

class CommentScreen : public Screen {
 public:
  // `rows` are the information rows, `document` the comment's rendered text; `saved` chooses
  // the save button's label.
  CommentScreen(wxWindow* parent, const std::vector<std::string>& rows,
                std::shared_ptr<const webhandler::parser> document, bool saved);

  ui::ReportList* information{};  // "Comment Information."
  RenderedText* text{};           // "Comment."
  wxButton* save{};               // "Save." or "Unsave."
  wxButton* close{};              // "Close."

 private:
  void add_information(const std::vector<std::string>& rows);
  void add_text(std::shared_ptr<const webhandler::parser> document);
  void add_buttons(bool saved);

  wxSizer* row_{};
};
