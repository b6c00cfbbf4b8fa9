#include "comments/screens/comment_screen.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "core/g.h"
#include "core/ui/rendered_text.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "text/webhandler.h"

namespace {

constexpr const char* kHelp =
    "This is a comment. Press escape to close. Navigate the screen using the tab key. You can "
    "also press control 1 to control 7 to hear pieces of information about the comment.";

wxSizerFlags cell(int proportion) {
  return wxSizerFlags(proportion).Expand().Left().Border(wxALL, 5);
}

}  // namespace

CommentScreen::CommentScreen(wxWindow* parent, const std::vector<std::string>& rows,
                             std::shared_ptr<const webhandler::parser> document, bool saved)
    : Screen(parent, wxWANTS_CHARS) {
  help = kHelp;
  SetBackgroundColour("white");
  auto* column = new wxBoxSizer(wxVERTICAL);
  row_ = new wxBoxSizer(wxHORIZONTAL);
  column->Add(row_, 0, 0, 0);
  add_information(rows);
  add_text(std::move(document));
  add_buttons(saved);
  SetSizer(column);
}

void CommentScreen::add_information(const std::vector<std::string>& rows) {
  information = new ui::ReportList(this, wxID_ANY, "Post Information.", "Comment Information.");
  for (const auto& text : rows) information->Append(ui::wx(text));
  information->SetCurrent(0);
  row_->Add(information, cell(1));
}

void CommentScreen::add_text(std::shared_ptr<const webhandler::parser> document) {
  row_->Add(new wxStaticText(this, wxID_ANY, "Comment."), cell(0));
  // The view shows the document's own text, whose positions the document's navigation counts.
  text = new RenderedText(this, "Comment.", document->text(RenderedText::shown_mode()));
  text->SetMinSize(wxSize(700, 700));
  text->web_parser = std::move(document);
  row_->Add(text, cell(1));
}

void CommentScreen::add_buttons(bool saved) {
  save = new wxButton(this, wxID_ANY, saved ? "Unsave." : "Save.");
  row_->Add(save, cell(1));
  close = new wxButton(this, wxID_ANY, "Close.");
  row_->Add(close, cell(1));
}
