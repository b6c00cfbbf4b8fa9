// The page list of the wiki being read.
#include "core/g.h"
#include "core/main_window.h"
#include "core/ui/discard.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "reddit/api.h"
#include "reddit/error.h"
#include "wiki/screens/wiki_pages_screen.h"
#include "wiki/wiki_screens.h"

void WikiScreens::list_wiki() {
  MainWindow* w = &window();
  hide_list_screens();
  discard_page_screen();
  wppanel = nullptr;
  // One page list at a time: a new one takes the place of any other.
  discard_screen(pagespanel);
  auto* screen = new WikiPagesScreen(*w);
  pagespanel = screen;
  pages = screen->pages;
  g.pages.clear();
  try {
    if (!g.reddit)
      throw reddit::ApiError(reddit::ErrorKind::ClientException, "No one is signed in.");
    for (const std::string& name : reddit::wiki_pages(*g.reddit, wiki_subreddit)) {
      pages->Append(ui::wx(name));
      g.pages.push_back(std::make_shared<reddit::LazyWikiPage>(g.reddit, wiki_subreddit, name));
    }
  } catch (const std::exception& e) {
    send_error2(e, "An error occurred while fetching the wiki.");
  }
  pages->Append("New Page.");
  pages->Append("Back.");
  pages->SetCurrent(0);
  // Only a moderator's list has the page menu; anyone else's context-menu key does nothing.
  if (moderates(wiki_subreddit))
    pages->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK,
                [w](wxListEvent& e) { WikiScreens::of(*w).wikiadmin(e.GetIndex()); });
  w->showpanel(screen);
  pages->SetFocus();
}

void WikiScreens::back_to_page_list() {
  MainWindow* w = &window();
  if (pagespanel) {
    w->showpanel(pagespanel);
    if (pages) pages->SetFocus();
    return;
  }
  return_by_code(wikiactual.value_or(kWikiToListing));
}

void WikiScreens::swp(long row) {
  MainWindow* w = &window();
  if (!pages || row < 0 || row >= pages->GetItemCount()) return;
  // The command rows go by their text, as a page of that name would too.
  const wxString text = pages->GetItemText(row);
  if (text == "New Page.") {
    newpage();
    return;
  }
  if (text == "Back.") {
    discard_screen(pagespanel);
    pagespanel = nullptr;
    if (wppanel && !wppanel->IsBeingDeleted()) {
      w->showpanel(wppanel);
      if (w->t1) w->t1->SetFocus();
      return;
    }
    // A page reached from another screen's link goes back there, whatever its code.
    if (w->restore_content_origin()) return;
    return_by_code(wikiactual.value_or(kWikiToListing));
    return;
  }
  if (row >= static_cast<long>(g.pages.size())) return;
  // Hidden, not gone: the page's "Close." comes back to it.
  pagespanel->Hide();
  show_wiki_page(g.pages[static_cast<size_t>(row)], kWikiToPageList);
}
