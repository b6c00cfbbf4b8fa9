// The wiki part of the main window: a subreddit's wiki page as navigable text with its own way
// back (Alt+Left), the list of the wiki's pages, and the ways out to where the wiki was entered.
#pragma once

#include <wx/weakref.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/mywin_part.h"

class Screen;
class wxTextCtrl;
class wxWindow;
namespace reddit {
class Client;
class LazyWikiPage;
}
namespace ui {
class ReportList;
}

class WikiScreens : public MywinPart<WikiScreens> {
 public:
  // Where a wiki's way out leads (wikiactual). A page reached from a post's text carries the
  // post screen's own code instead, and comes back through content_history.
  enum WikiReturn { kWikiToSubredditList = 1, kWikiToPageList = 2, kWikiToListing = 3 };

  // One step of the wiki's own way back: the wiki, the return code the page had, its name.
  struct HistoryEntry {
    std::string subreddit;
    int actual;
    std::string page;
  };

  // ---- Ways in ------------------------------------------------------------------------------
  // "View Wiki." of the subreddit list's menu: both ways back start empty; code 1.
  void view_wiki();
  // "Wiki." of the listing screen: the wiki of g.subr; code 3, both ways back kept.
  void view_wiki2();
  // Page `page` of r/`subreddit`'s wiki with return code `actual`. A page that cannot be read
  // opens the page list instead. `remember` records the page shown before in wiki_history,
  // `replace` destroys the page screen shown before; a page opened from another screen's link
  // does neither (that screen waits on content_history).
  void show_wiki_page(const std::string& subreddit, int actual, const std::string& page = "index",
                      bool remember = true, bool replace = true);
  // A page handle of the page list: shown even when its text cannot be read.
  void show_wiki_page(std::shared_ptr<reddit::LazyWikiPage> page, int actual, bool remember = true,
                      bool replace = true);

  // Keeps the wiki's handles as they are now and gives back a function that puts them back: a
  // screen left for a followed link comes back with the page it had.
  std::function<void()> set_wiki_aside();

  // ---- The page screen ----------------------------------------------------------------------
  // Alt+Left: the page shown before, or "No previous wiki page.".
  void previous_wiki_page();
  // "Close.": the screen a link left, else the page list, else the screen of wikiactual.
  void backwiki();

  // ---- The page list ------------------------------------------------------------------------
  // "Page list.", and a page that cannot be read: the wiki's pages, "New Page." and "Back.".
  void list_wiki();
  // Activation of row `row` of the page list.
  void swp(long row);

  // ---- Writing ------------------------------------------------------------------------------
  // Where the editor was opened from (num): the page screen's "Edit." or the page list's menu.
  enum EditFrom { kEditFromPage = 1, kEditFromPageList = 2 };
  // "Edit.": the editor on the page shown.
  void edit_page();
  // The editor on cur_page, its source read anew; `code` says where it returns.
  void editwikipage(int code);
  // "Save.": asks for a reason, then saves; a page screen it came from shows the new text.
  void savewiki();
  // "Cancel.", and the end of a save: back where the editor was opened from.
  void goawaywiki();
  // "New Page." of the page list: a title, a body and a reason.
  void newpage();
  // "Save." there: the page is made and gets its row above the command rows.
  void savenewpage();
  void cancelnewpage();

  // ---- Administration (moderators, from the page list's menu) -------------------------------
  // The context menu on row `row` of the page list: "Edit page.", "Revisions.", "Contributors."
  // and the public listing switch, for that row's page. Command rows and no row: no menu.
  void wikiadmin(long row);
  // "Edit page.": the editor on the menu's page, back to the page list.
  void editwpage();
  // The listing switch: the page in or out of the wiki's public page listing.
  void togglepagew();
  // "Revisions.": cur_page's revisions, each with its reason, date and author, then "Back.".
  void revisionsp();
  // Activation of row `row` there: that revision's text, or the page list for "Back.".
  void reditors(long row);
  // One revision's text with "Revert." and "Close.".
  void view_revision(std::shared_ptr<reddit::LazyWikiPage> revision_page);
  // "Revert.": after a Yes, the page goes back to the revision shown.
  void revert();
  // "Close." of the revision view: the revisions as they were.
  void closerevert();
  // "Contributors.": cur_page's editors, "Add." and "Back.".
  void editorsw();
  // (Re)fills the editors list from the page's settings, its first row focused.
  void refresh_weditors();
  // Activation of row `row` there: add an editor, remove one, or "Back.".
  void weditors(long row);

  // ---- Shared state -------------------------------------------------------------------------
  std::string wiki_subreddit;                      // the wiki being read (empty: none yet)
  std::shared_ptr<reddit::LazyWikiPage> cur_page;  // the page the wiki screens act on
  std::optional<int> wikiactual;                   // the return code; none before the first page
  std::vector<HistoryEntry> wiki_history;          // newest last
  wxWeakRef<wxWindow> wppanel;                     // the page screen
  wxWeakRef<Screen> pagespanel;                    // the page list
  wxWeakRef<ui::ReportList> pages;                 // its list
  int num = kEditFromPage;                         // where the editor returns
  wxWeakRef<Screen> rewpanel;                      // the editor or the new page
  wxWeakRef<wxTextCtrl> nt1;                       // the editor's text, or the new page's body
  wxWeakRef<wxTextCtrl> nt2;                       // the new page's title
  wxWeakRef<wxTextCtrl> nt3;                       // the new page's reason
  wxWeakRef<Screen> ewpanel;                       // the revisions or the editors
  wxWeakRef<ui::ReportList> editors;               // their list
  std::vector<std::string> ids;                    // the revisions' ids, in row order
  std::shared_ptr<reddit::LazyWikiPage> revision;  // the revision on view

 private:
  void open_page(std::shared_ptr<reddit::LazyWikiPage> page, bool remember, bool replace,
                 const std::optional<std::string>& old_wiki,
                 const std::shared_ptr<reddit::LazyWikiPage>& old_page, int old_code);
  // The screens the wiki takes the place of: the subreddit list and the listing.
  void hide_list_screens();
  // Whether the signed-in user moderates r/`subreddit`; a look-up that fails counts as no.
  static bool moderates(const std::string& subreddit);
  // The signed-in account's client; throws the client's error when no one is signed in.
  static reddit::Client& client();
  // Shows the page list again, its list focused.
  void back_to_page_list();
  // Destroys the page screen, unless a followed link left it on content_history.
  void discard_page_screen();
  // Leaves the wiki by `code` for the screen it names; when that screen is gone or the code
  // names none, for what content_history holds, else the listing, else the home screen.
  void return_by_code(int code);
};
