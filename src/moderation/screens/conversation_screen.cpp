#include "moderation/screens/conversation_screen.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "core/ui/rendered_text.h"
#include "core/main_window.h"
#include "moderation/detail_screens.h"
#include "moderation/moderation_screens.h"
#include "text/webhandler.h"

namespace {

constexpr const char* kHelp =
    "There are no special keystrokes for this screen, only the standard arrow keys and tab key.";

}  // namespace

ConversationScreen::ConversationScreen(MainWindow& win, std::string id,
                                       const std::vector<moderation::Line>& lines)
    : Screen(&win, wxWANTS_CHARS), conversation_id(std::move(id)) {
  help = kHelp;
  row_ = labelled_row("Conversation.");
  add_text(lines);
  add_buttons(win);
}

void ConversationScreen::add_text(const std::vector<moderation::Line>& lines) {
  auto document = std::make_shared<const webhandler::parser>(moderation::lines_html(lines));
  text = new RenderedText(this, "Conversation.", document->text(RenderedText::shown_mode()));
  text->SetMinSize(wxSize(700, 700));
  text->web_parser = std::move(document);
  text->SetInsertionPoint(0);
  row_->Add(text, 1, kRowFlags, 5);
}

void ConversationScreen::add_buttons(MainWindow& win) {
  reply = new wxButton(this, wxID_ANY, "Reply.");
  reply->Bind(wxEVT_BUTTON, [&win](wxCommandEvent&) { ModDetailScreens::of(win).replymod(); });
  row_->Add(reply, 1, kRowFlags, 5);
  archive = new wxButton(this, wxID_ANY, "Archive.");
  archive->Bind(wxEVT_BUTTON, [&win](wxCommandEvent&) { ModDetailScreens::of(win).archivemod(); });
  row_->Add(archive, 1, kRowFlags, 5);
  close = new wxButton(this, wxID_ANY, "Close.");
  close->Bind(wxEVT_BUTTON, [&win](wxCommandEvent&) { ModerationScreens::of(win).endmod2(); });
  row_->Add(close, 1, kRowFlags, 5);
}
