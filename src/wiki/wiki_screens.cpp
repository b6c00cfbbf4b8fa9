// The wiki's page screen, its own way back and its ways out.
#include "wiki/wiki_screens.h"

#include <algorithm>

#include "core/g.h"
#include "core/logic/sources.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/discard.h"
#include "core/ui/rendered_text.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "reddit/api.h"
#include "reddit/error.h"
#include "text/webhandler.h"
#include "wiki/screens/wiki_page_screen.h"

namespace {

// Parsed like a page's HTML when the real content cannot be read, so the screen still opens and
// can be closed as usual.
constexpr const char* kUnreadable = "Unable to retrieve page.";

}  // namespace

// Throws instead of returning a null client, so callers call it inside their try blocks and a
// missing sign-in is reported like a failed request.
reddit::Client& WikiScreens::client() {
  if (!g.reddit) throw reddit::ApiError(reddit::ErrorKind::ClientException, "No one is signed in.");
  return *g.reddit;
}

// No client, a failed request and an answer without the moderator flag all count as false, so
// moderator controls appear only on a definite yes.
bool WikiScreens::moderates(const std::string& subreddit) {
  if (!g.reddit) return false;
  try {
    return reddit::subreddit_about(*g.reddit, subreddit).user_is_moderator().value_or(false);
  } catch (const std::exception&) {
    return false;
  }
}

// Opens the wiki of the subreddit selected in the subreddit list. This starts a fresh visit, so
// both histories are emptied before the page is shown.
void WikiScreens::view_wiki() {
  MainWindow* w = &window();
  const long row = w->sevent;
  if (row < 0 || row >= static_cast<long>(g.subs.subreddits.size())) return;
  listings::SubredditSource* subreddit =
      g.subs.subreddits[static_cast<size_t>(row)]->as_subreddit();
  if (!subreddit) return;
  wiki_history.clear();
  w->content_history.clear();
  // A page list left behind by an earlier visit is no way back for this one.
  discard_screen(pagespanel);
  pagespanel = nullptr;
  show_wiki_page(subreddit->name(), kWikiToSubredditList);
}

// Takes the subreddit from g.subr rather than from a list row, and uses kWikiToListing as the way
// back.
void WikiScreens::view_wiki2() {
  listings::SubredditSource* subreddit = g.subr ? g.subr->as_subreddit() : nullptr;
  if (!subreddit) return;
  discard_screen(pagespanel);
  pagespanel = nullptr;
  show_wiki_page(subreddit->name(), kWikiToListing);
}

// Opens a page by name. It is fetched before any screen is touched, so a failure can turn to the
// page list instead; cur_page and wiki_history are then unchanged.
void WikiScreens::show_wiki_page(const std::string& subreddit, int actual, const std::string& page,
                                 bool remember, bool replace) {
  // The old wiki, page and code are copied before the members are overwritten, as open_page needs
  // them for the history entry. On a first visit wikiactual is empty, and old_code falls back to
  // the new code.
  const std::optional<std::string> old_wiki =
      wiki_subreddit.empty() ? std::nullopt : std::optional(wiki_subreddit);
  const std::shared_ptr<reddit::LazyWikiPage> old_page = cur_page;
  const int old_code = wikiactual.value_or(actual);
  wikiactual = actual;
  // Set before the fetch because list_wiki reads it: after a failure it lists the requested wiki,
  // not the previous one.
  wiki_subreddit = subreddit;
  auto handle = std::make_shared<reddit::LazyWikiPage>(g.reddit, subreddit, page);
  try {
    handle->fetch();
  } catch (const std::exception&) {
    // No such page, no wiki, no access or no network: the wiki's pages instead.
    list_wiki();
    return;
  }
  open_page(std::move(handle), remember, replace, old_wiki, old_page, old_code);
}

// Opens a page whose handle already exists. There is no fetch beforehand, so unreadable content
// shows kUnreadable in the page screen rather than leading to the page list.
void WikiScreens::show_wiki_page(std::shared_ptr<reddit::LazyWikiPage> page, int actual,
                                 bool remember, bool replace) {
  const std::optional<std::string> old_wiki =
      wiki_subreddit.empty() ? std::nullopt : std::optional(wiki_subreddit);
  const std::shared_ptr<reddit::LazyWikiPage> old_page = cur_page;
  const int old_code = wikiactual.value_or(actual);
  wikiactual = actual;
  wiki_subreddit = page->subreddit();
  open_page(std::move(page), remember, replace, old_wiki, old_page, old_code);
}

// Common end of both show_wiki_page overloads: records the old page, clears the way, then builds
// and shows the new screen. For example, going from "index" to "rules" with remember set pushes
// "index" with its wiki and code, while reopening "index" from itself pushes nothing.
void WikiScreens::open_page(std::shared_ptr<reddit::LazyWikiPage> page, bool remember, bool replace,
                            const std::optional<std::string>& old_wiki,
                            const std::shared_ptr<reddit::LazyWikiPage>& old_page, int old_code) {
  MainWindow* w = &window();
  // Only names count: a page of the same name in another wiki records nothing.
  if (remember && old_page && old_wiki && old_page->name() != page->name())
    wiki_history.push_back({*old_wiki, old_code, old_page->name()});
  hide_list_screens();
  // Without replace the current page screen is not destroyed, although wppanel moves on to the new
  // one below.
  if (replace) discard_page_screen();
  std::string html;
  try {
    html = page->content_html();
  } catch (const std::exception&) {
    html = kUnreadable;
  }
  cur_page = page;
  auto document = std::make_shared<const webhandler::parser>(html);
  auto* screen =
      new WikiPageScreen(*w, ui::wx(page->name()), document, moderates(page->subreddit()));
  wppanel = screen;
  w->link_text(*screen->text);
  w->t1 = screen->text;
  w->showpanel(screen);
  screen->text->SetDocumentCaret(0);
  screen->text->SetFocus();
}

// Returns a function that puts back the wiki state as it is now. The four values are captured by
// copy, so later pages do not alter them; wiki_history and the page list are not included. The
// function uses this object and must not outlive it.
std::function<void()> WikiScreens::set_wiki_aside() {
  return [this, panel = wppanel, subreddit = wiki_subreddit, code = wikiactual, page = cur_page] {
    wppanel = panel.get();
    wiki_subreddit = subreddit;
    wikiactual = code;
    cur_page = page;
  };
}

void WikiScreens::previous_wiki_page() {
  if (wiki_history.empty()) {
    speak("No previous wiki page.");
    return;
  }
  // Copied, not referenced: pop_back destroys the entry, and show_wiki_page still needs its
  // strings.
  const HistoryEntry entry = wiki_history.back();
  wiki_history.pop_back();
  // With remember false the page being left is not pushed; otherwise repeated presses would swing
  // between two pages instead of going further back.
  show_wiki_page(entry.subreddit, entry.actual, entry.page, false);
}

// Closes the page and tries the ways back in order: the screen whose link led here, then the page
// list, then the screen wikiactual names.
void WikiScreens::backwiki() {
  MainWindow* w = &window();
  // Runs while wppanel still names the page, since that is what it compares and discards.
  discard_page_screen();
  wppanel = nullptr;
  if (w->restore_content_origin()) return;
  if (pagespanel) {
    w->showpanel(pagespanel);
    if (pages) pages->SetFocus();
    return;
  }
  return_by_code(wikiactual.value_or(kWikiToListing));
}

// The lists are only hidden, so that return_by_code can show them again.
void WikiScreens::hide_list_screens() {
  MainWindow* w = &window();
  if (w->subpanel) w->subpanel->Hide();
  if (w->subredditpanel) w->subredditpanel->Hide();
}

// Leaves wppanel itself unchanged; callers clear it or assign the new screen afterwards.
void WikiScreens::discard_page_screen() {
  const auto& origins = window().content_history;
  // A page screen a link left waits there for its way back; it is not this one to destroy.
  const bool waiting = std::any_of(origins.begin(), origins.end(), [this](const ContentOrigin& o) {
    // The first test keeps an origin without a panel from matching an empty wppanel, as two null
    // pointers compare equal.
    return o.panel && o.panel.get() == wppanel.get();
  });
  if (!waiting) discard_screen(wppanel);
}

// Shows the screen a code stands for and focuses its list. If kWikiToSubredditList is given but
// subpanel is gone, the link's origin is tried next, then the subreddit's listing, then the home
// screen.
void WikiScreens::return_by_code(int code) {
  MainWindow* w = &window();
  if (code == kWikiToSubredditList && w->subpanel) {
    w->showpanel(w->subpanel);
    if (w->subreddits) w->subreddits->SetFocus();
    return;
  }
  // kWikiToPageList leads to the listing too, because callers try an existing page list before
  // they come here.
  if ((code == kWikiToPageList || code == kWikiToListing) && w->subredditpanel) {
    w->showpanel(w->subredditpanel);
    if (w->creddit) w->creddit->SetFocus();
    return;
  }
  // The screen the code names is gone, or the code names none: never an empty window.
  if (w->restore_content_origin()) return;
  if (w->subredditpanel) {
    w->showpanel(w->subredditpanel);
    if (w->creddit) w->creddit->SetFocus();
    return;
  }
  if (w->homepanel) {
    w->showpanel(w->homepanel);
    if (w->homelist) w->homelist->SetFocus();
  }
}
