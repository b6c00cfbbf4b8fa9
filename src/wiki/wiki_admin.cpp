// A moderator's work on the wiki's pages: the page list's menu, the public listing switch, and
// a page's revisions with the revert.
#include "wiki/logic/wiki_admin.h"

#include <wx/menu.h>

#include "core/g.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/discard.h"
#include "core/ui/keys.h"
#include "core/ui/popup_menu.h"
#include "core/ui/rendered_text.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "post/post_screens.h"
#include "reddit/api.h"
#include "text/webhandler.h"
#include "wiki/screens/wiki_revision_screen.h"
#include "wiki/screens/wiki_revisions_screen.h"
#include "wiki/wiki_screens.h"

void WikiScreens::wikiadmin(long row) {
  MainWindow* w = &window();
  // "New Page.", "Back." and no row at all stand for no page.
  if (row < 0 || row >= static_cast<long>(g.pages.size())) return;
  cur_page = g.pages[static_cast<size_t>(row)];
  bool listed = false;
  try {
    listed = reddit::wiki_settings(client(), cur_page->subreddit(), cur_page->name()).listed();
  } catch (const std::exception& e) {
    send_error2(e, "An error occurred while fetching the wiki.");
    return;
  }
  wxMenu menu;
  auto add = [&](const char* command, const std::string& label, void (WikiScreens::*run)()) {
    const int id = ui::command_id("wiki page menu", command);
    menu.Append(id, ui::wx(label));
    menu.Bind(
        wxEVT_MENU, [this, run](wxCommandEvent&) { (this->*run)(); }, id);
  };
  add("edit", "Edit page.", &WikiScreens::editwpage);
  add("revisions", "Revisions.", &WikiScreens::revisionsp);
  add("editors", "Contributors.", &WikiScreens::editorsw);
  add("listing", wiki::listing_row(listed), &WikiScreens::togglepagew);
  ui::popup_menu(w, menu);
}

void WikiScreens::editwpage() { editwikipage(kEditFromPageList); }

void WikiScreens::togglepagew() {
  if (!cur_page) return;
  constexpr const char* kFailed = "An error cropped up while updating the settings of this page.";
  // Read again: a change made elsewhere since the menu opened counts.
  std::optional<reddit::WikiPageSettings> settings;
  try {
    settings = reddit::wiki_settings(client(), cur_page->subreddit(), cur_page->name());
  } catch (const std::exception& e) {
    send_error2(e, kFailed);
    return;
  }
  try {
    // Who may edit the page stays as it was.
    reddit::update_wiki_settings(client(), cur_page->subreddit(), cur_page->name(),
                                 !settings->listed(), settings->permlevel());
    show_dialog("Setting updated!", "Right Oh.", wxOK | wxICON_INFORMATION);
  } catch (const std::exception& e) {
    send_error2(e, kFailed);
  }
}

void WikiScreens::revisionsp() {
  MainWindow* w = &window();
  if (!cur_page) return;
  if (pagespanel) pagespanel->Hide();
  discard_screen(ewpanel);
  auto* screen = new WikiRevisionsScreen(*w);
  ewpanel = screen;
  editors = screen->revisions;
  ids.clear();
  try {
    for (const reddit::Thing& record :
         reddit::wiki_revisions(client(), cur_page->subreddit(), cur_page->name())) {
      // A row and its id go in together, so that a row's index finds its revision.
      const std::string row = wiki::revision_row(record);
      ids.push_back(record.str("id"));
      editors->Append(ui::wx(row));
    }
  } catch (const std::exception& e) {
    send_error2(e, "An error occurred while fetching the revisions.");
  }
  editors->Append("Back.");
  editors->SetCurrent(0);
  w->showpanel(screen);
  editors->SetFocus();
}

void WikiScreens::reditors(long row) {
  if (row < 0 || !cur_page) return;
  if (row >= static_cast<long>(ids.size())) {
    discard_screen(ewpanel);
    ewpanel = nullptr;
    editors = nullptr;
    back_to_page_list();
    return;
  }
  view_revision(std::make_shared<reddit::LazyWikiPage>(
      g.reddit, cur_page->subreddit(), cur_page->name(), ids[static_cast<size_t>(row)]));
}

void WikiScreens::view_revision(std::shared_ptr<reddit::LazyWikiPage> revision_page) {
  MainWindow* w = &window();
  if (ewpanel) ewpanel->Hide();
  std::string html;
  try {
    html = revision_page->content_html();
  } catch (const std::exception&) {
    html = "Unable to retrieve page.";
  }
  PostScreens::of(*w).web = std::make_shared<const webhandler::parser>(html);
  discard_screen(rewpanel);
  auto* screen = new WikiRevisionScreen(*w, *PostScreens::of(*w).web);
  rewpanel = screen;
  w->link_text(*screen->text);
  // No document or source of its own: its keys follow the main window's, as a generic text.
  screen->text->window_document = [w] { return PostScreens::of(*w).web; };
  w->t1 = screen->text;
  w->showpanel(screen);
  screen->text->SetDocumentCaret(0);
  screen->text->SetFocus();
  revision = std::move(revision_page);
}

void WikiScreens::revert() {
  if (!revision) return;
  // Asked in a box of its own even where information boxes are spoken.
  if (show_dialog("Are you sure you wish to revert the page to this version?", "Confirmation",
                  wxYES_NO | wxICON_QUESTION) != wxYES)
    return;
  try {
    reddit::wiki_revert(client(), revision->subreddit(), revision->name(), revision->revision());
    cur_page = revision;
    show_dialog("I have successfully reverted the page.", "Awesome", wxOK | wxICON_INFORMATION);
  } catch (const std::exception& e) {
    send_error2(e, "an error occurred while reverting the selected wiki page.");
  }
}

void WikiScreens::closerevert() {
  MainWindow* w = &window();
  discard_screen(rewpanel);
  rewpanel = nullptr;
  if (ewpanel) {
    w->showpanel(ewpanel);
    if (editors) editors->SetFocus();
    return;
  }
  back_to_page_list();
}
