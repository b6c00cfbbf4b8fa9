/*
 * Builds the window for one comment as a single row of controls: the list of information rows, the
 * rendered text, then the two buttons. The constructor takes row_ from the base class first, since
 * the three add_ methods put their controls into it. The buttons get their labels here but no
 * handlers.
 */
#include "comments/screens/comment_screen.h"

#include <wx/sizer.h>

#include "core/g.h"
#include "core/ui/rendered_text.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "text/webhandler.h"

namespace {

constexpr const char* kHelp =
    "This is a comment. Press escape to close. Navigate the screen using the tab key. You can "
    "also press control 1 to control 7 to hear pieces of information about the comment.";

}  // namespace

CommentScreen::CommentScreen(wxWindow* parent, const std::vector<std::string>& rows,
                             std::shared_ptr<const webhandler::parser> document, bool saved)
    : Screen(parent, wxWANTS_CHARS) {
  help = kHelp;
  row_ = row();
  add_information(rows);
  add_text(std::move(document));
  add_buttons(saved);
}

void CommentScreen::add_information(const std::vector<std::string>& rows) {
  information = add_list(row_, "Comment Information.");
  information->SetColumnTitle("Post Information.");
  for (const auto& text : rows) information->Append(ui::wx(text));
  information->SetCurrent(0);
}

void CommentScreen::add_text(std::shared_ptr<const webhandler::parser> document) {
  add_label(row_, "Comment.");
  // The view shows the document's own text, whose positions the document's navigation counts.
  text = new RenderedText(this, "Comment.", document->text(RenderedText::shown_mode()));
  text->SetMinSize(kTextSize);
  // The move has to come after document->text() has been read for the view, because a moved-from
  // shared_ptr is empty and must not be used again.
  text->web_parser = std::move(document);
  row_->Add(text, 1, kRowFlags, 5);
}

void CommentScreen::add_buttons(bool saved) {
  save = add_button(row_, saved ? "Unsave." : "Save.");
  close = add_button(row_, "Close.");
}
