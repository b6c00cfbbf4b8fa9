// Writing the wiki: the page editor and new pages.
#include <wx/textctrl.h>

#include <cctype>
#include <optional>

#include "compose/screens/ask.h"
#include "core/g.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/discard.h"
#include "core/ui/rendered_text.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "reddit/api.h"
#include "reddit/error.h"
#include "text/markdown.h"
#include "wiki/screens/new_wiki_page_screen.h"
#include "wiki/screens/wiki_editor_screen.h"
#include "wiki/screens/wiki_page_screen.h"
#include "wiki/screens/wiki_pages_screen.h"
#include "wiki/wiki_screens.h"

namespace {

// The name Reddit gives a page of that title: lower case, blanks as underscores.
std::string page_name(const wxString& title) {
  std::string name = ui::utf8(title.Lower());
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
}

// Page names are compared without regard to case, as Reddit keeps them in lower case.
std::string folded(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// The index in g.pages of the wiki's page named `name`, case ignored; none when it has none.
std::optional<size_t> page_named(const std::string& name) {
  for (size_t i = 0; i < g.pages.size(); ++i)
    if (g.pages[i] && folded(g.pages[i]->name()) == folded(name)) return i;
  return std::nullopt;
}

}  // namespace

void WikiScreens::edit_page() { editwikipage(kEditFromPage); }

void WikiScreens::editwikipage(int code) {
  MainWindow* w = &window();
  if (!cur_page) return;
  // Read anew: after a save the editor shows what was saved, not what was first fetched. A
  // source that cannot be read opens no editor: its "Save." would write the failure's words
  // over the page.
  std::string source;
  try {
    source = reddit::LazyWikiPage(g.reddit, cur_page->subreddit(), cur_page->name()).content_md();
  } catch (const std::exception& e) {
    send_error2(e, "Unable to retrieve page.");
    return;
  }
  num = code;
  if (num == kEditFromPage) {
    if (wppanel) wppanel->Hide();
  } else if (pagespanel) {
    pagespanel->Hide();
  }
  auto* screen = new WikiEditorScreen(*w, ui::wx(source));
  rewpanel = screen;
  nt1 = screen->text;
  w->showpanel(screen);
  nt1->SetInsertionPoint(0);
  nt1->SetFocus();
}

void WikiScreens::savewiki() {
  if (!nt1 || !cur_page) return;
  const wxString reason = ask("Please enter a reason for your edit. This may not be left blank.");
  if (reason.empty()) return;
  try {
    const std::string source = ui::utf8(nt1->GetValue());
    reddit::wiki_edit(client(), cur_page->subreddit(), cur_page->name(), source, ui::utf8(reason));
    auto* page = dynamic_cast<WikiPageScreen*>(wppanel.get());
    if (num == kEditFromPage && page) {
      // The page's document describes the page as it was opened: the new text goes without one,
      // so that no key jumps by the old positions.
      page->text->web_parser.reset();
      const std::string shown = text::parse_markdown(source, g.mode);
      page->text->SetDocument(std::string_view(shown));
      page->text->SetDocumentCaret(0);
    }
    show_dialog("Page saved!", "Awesome!", wxOK | wxICON_INFORMATION);
    goawaywiki();
  } catch (const std::exception& e) {
    send_error2(e, "An error cropped up while editing this page.");
  }
}

void WikiScreens::goawaywiki() {
  MainWindow* w = &window();
  discard_screen(rewpanel);
  rewpanel = nullptr;
  nt1 = nullptr;
  if (num == kEditFromPage && wppanel) {
    w->showpanel(wppanel);
    if (auto* page = dynamic_cast<WikiPageScreen*>(wppanel.get())) {
      w->t1 = page->text;
      page->text->SetFocus();
    }
    return;
  }
  if (pagespanel) {
    w->showpanel(pagespanel);
    if (pages) pages->SetFocus();
    return;
  }
  return_by_code(wikiactual.value_or(kWikiToListing));
}

void WikiScreens::newpage() {
  MainWindow* w = &window();
  if (pagespanel) pagespanel->Hide();
  auto* screen = new NewWikiPageScreen(*w);
  rewpanel = screen;
  nt2 = screen->title;
  nt1 = screen->body;
  nt3 = screen->reason;
  w->showpanel(screen);
  nt2->SetFocus();
}

void WikiScreens::savenewpage() {
  if (!nt1 || !nt2 || !nt3) return;
  if (nt1->IsEmpty()) {
    show_dialog("Body is required to create the page", "Oops.", wxOK | wxICON_INFORMATION);
    return;
  }
  if (nt2->IsEmpty()) {
    show_dialog("Title is required to create the page", "Oops.", wxOK | wxICON_INFORMATION);
    return;
  }
  const std::string name = page_name(nt2->GetValue());
  // Saving under the name of a page the wiki has replaces that page: only after a Yes, and its
  // row stays the one row of the page.
  const std::optional<size_t> existing = page_named(name);
  if (existing && show_dialog("A page named " + ui::wx(g.pages[*existing]->name()) +
                                  " already exists. Are you sure you wish to replace it?",
                              "Question.", wxYES_NO) != wxYES)
    return;
  try {
    reddit::wiki_edit(client(), wiki_subreddit, name, ui::utf8(nt1->GetValue()),
                      ui::utf8(nt3->GetValue()));
    auto created = std::make_shared<reddit::LazyWikiPage>(g.reddit, wiki_subreddit, name);
    if (existing) {
      g.pages[*existing] = std::move(created);  // a handle keeps the text it first read
    } else {
      // The new row and its page share one index, just above the command rows.
      if (pages && pages->GetItemCount() >= 2)
        pages->InsertItem(pages->GetItemCount() - 2, nt2->GetValue());
      g.pages.push_back(std::move(created));
    }
  } catch (const std::exception& e) {
    send_error2(e, "Error creating page.");
    return;
  }
  cancelnewpage();
}

void WikiScreens::cancelnewpage() {
  MainWindow* w = &window();
  discard_screen(rewpanel);
  rewpanel = nullptr;
  nt1 = nullptr;
  nt2 = nullptr;
  nt3 = nullptr;
  if (pagespanel) {
    w->showpanel(pagespanel);
    if (pages) pages->SetFocus();
    return;
  }
  return_by_code(wikiactual.value_or(kWikiToListing));
}
