/*
 * Shows a modmail conversation as one rendered text with a row of buttons beneath the same label.
 * The lines become HTML, a parser turns that into a document, and the text control both shows the
 * document's text and keeps the document. The buttons hand over to the screen parts of the main
 * window.
 */
#include "moderation/screens/conversation_screen.h"

#include <wx/sizer.h>

#include "core/main_window.h"
#include "core/ui/rendered_text.h"
#include "moderation/detail_screens.h"
#include "moderation/moderation_screens.h"
#include "text/webhandler.h"

ConversationScreen::ConversationScreen(MainWindow& win, std::string id,
                                       const std::vector<moderation::Line>& lines)
    : Screen(&win, wxWANTS_CHARS), conversation_id(std::move(id)) {
  help = kPlainKeysHelp;
  // The row must exist before the two calls below, since both add their controls to it; the text
  // is made first and so comes before the buttons in the Tab order.
  row_ = labelled_row("Conversation.");
  add_text(lines);
  add_buttons(win);
}

void ConversationScreen::add_text(const std::vector<moderation::Line>& lines) {
  auto document = std::make_shared<const webhandler::parser>(moderation::lines_html(lines));
  // The text is taken from the document before the pointer to it is moved into the control below.
  text = new RenderedText(this, "Conversation.", document->text(RenderedText::shown_mode()));
  text->SetMinSize(kTextSize);
  text->web_parser = std::move(document);
  text->SetInsertionPoint(0);
  row_->Add(text, 1, kRowFlags, 5);
}

void ConversationScreen::add_buttons(MainWindow& win) {
  // The window is captured by reference; it is this screen's parent and so outlives the buttons.
  reply = add_button(row_, "Reply.", [&win] { ModDetailScreens::of(win).replymod(); });
  archive = add_button(row_, "Archive.", [&win] { ModDetailScreens::of(win).archivemod(); });
  close = add_button(row_, "Close.", [&win] { ModerationScreens::of(win).endmod2(); });
}
