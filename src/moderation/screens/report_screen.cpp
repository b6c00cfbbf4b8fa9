/*
 * Builds the detail screen from a finished report: the lines become a text view, the action names
 * become list rows, and the target stays with the screen. Activated rows and the close button are
 * passed on to the window's moderation handlers, so no action is carried out here.
 */
#include "moderation/screens/report_screen.h"

#include <wx/sizer.h>

#include "core/main_window.h"
#include "core/ui/rendered_text.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "moderation/detail_screens.h"
#include "moderation/moderation_screens.h"
#include "text/webhandler.h"

// Only the target is moved out of `report`; its lines and actions are still needed in the body.
ReportScreen::ReportScreen(MainWindow& win, const wxString& label, moderation::Report report)
    : Screen(&win, wxWANTS_CHARS), target(std::move(report.target)) {
  help = kPlainKeysHelp;
  row_ = labelled_row(label);
  add_text(report.lines);
  add_actions(win, report.actions);
  add_buttons(win);
}

void ReportScreen::add_text(const std::vector<moderation::Line>& lines) {
  auto document = std::make_shared<const webhandler::parser>(moderation::lines_html(lines));
  // The view shows the document's own text, whose positions the document's navigation counts.
  text = new RenderedText(this, "The report.", document->text(RenderedText::shown_mode()));
  text->SetMinSize(kTextSize);
  // Handed over last, because the view's text is taken from the same document above.
  text->web_parser = std::move(document);
  text->SetInsertionPoint(0);
  row_->Add(text, 1, kRowFlags, 5);
}

void ReportScreen::add_actions(MainWindow& win, const std::vector<std::string>& rows) {
  // The handler gets just the row number, so the rows must keep the order of the report's actions.
  actions =
      add_list(row_, "Actions.", [&win](long i) { ModDetailScreens::of(win).takemodaction(i); });
  for (const std::string& r : rows) actions->Append(ui::wx(r));
  actions->SetCurrent(0);
}

void ReportScreen::add_buttons(MainWindow& win) {
  close = add_button(row_, "Close.", [&win] { ModerationScreens::of(win).endmod2(); });
}
