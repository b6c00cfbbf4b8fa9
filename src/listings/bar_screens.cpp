// The screens of a subreddit's listing beside its posts: the rules and the top and side bar
// widgets, with the widget text viewer, and the way into the wiki.
#include "core/g.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/discard.h"
#include "core/ui/keys.h"
#include "core/ui/rendered_text.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "listings/listing_screens.h"
#include "listings/logic/subreddit_info.h"
#include "listings/screens/text_screen.h"
#include "listings/screens/widget_viewer.h"
#include "listings/screens/widgets_screen.h"
#include "platform/shell.h"
#include "post/post_screens.h"
#include "reddit/api.h"
#include "text/webhandler.h"
#include "wiki/wiki_screens.h"

namespace {

constexpr const char* kRulesHelp =
    "There are no special keystrokes for this screen, only the standard arrow keys and tab key.";

}  // namespace

// The rules are requested on the calling thread before the listing is hidden, so the listing stays
// in view until either the rules or the fallback text is ready.
void ListingScreens::show_rules() {
  MainWindow* w = &window();
  listings::SubredditSource* subreddit = g.subr ? g.subr->as_subreddit() : nullptr;
  std::string html;
  try {
    // Thrown inside the try so that a listing without a subreddit ends in the same fallback text
    // as a failed request.
    if (!subreddit) throw std::logic_error("This listing is no subreddit.");
    html =
        listings::rules_document(reddit::subreddit_rules(*subreddit->client(), subreddit->name()));
  } catch (const std::exception&) {
    // Whatever went wrong, the screen says so in its text and works as usual.
    html = std::string(listings::kNoRules) + "<br>";
  }
  if (window().subredditpanel) window().subredditpanel->Hide();
  auto document = std::make_shared<const webhandler::parser>(html);
  // Shares one parsed document with the screen. This assignment has to come before the next line,
  // which moves the pointer away.
  PostScreens::of(*w).web = document;
  auto* screen = new TextScreen(w, "Rules.", std::move(document));
  screen->help = kRulesHelp;
  screen->close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { closerules(); });
  ui::KeyTable keys("rules");
  keys.add(wxACCEL_NORMAL, WXK_ESCAPE, "close", [this](wxCommandEvent&) { closerules(); });
  keys.add(wxACCEL_NORMAL, WXK_F1, "help", [w](wxCommandEvent&) { w->speakhelp(); });
  screen->accel_tbl = keys.install(w);
  // closerules() discards whatever rpanel points to, so the button and escape handlers bound above
  // depend on this assignment.
  rpanel = screen;
  w->link_text(*screen->text);
  w->t1 = screen->text;
  w->showpanel(screen);
  screen->text->SetDocumentCaret(0);
  screen->text->SetFocus();
}

// Clears rpanel after discarding so that no pointer to the old screen remains. The listing was
// only hidden by show_rules(), so it can be shown again with its rows intact.
void ListingScreens::closerules() {
  MainWindow* w = &window();
  discard_screen(rpanel);
  rpanel = nullptr;
  if (!w->subredditpanel) return;
  w->showpanel(w->subredditpanel);
  if (w->creddit) w->creddit->SetFocus();
}

// Rebuilds vw and fills the list from it in the same order. activate_widget() relies on this: a
// list row is used directly as an index into vw.
void ListingScreens::topside() {
  MainWindow* w = &window();
  listings::SubredditSource* subreddit = g.subr ? g.subr->as_subreddit() : nullptr;
  // The listing fetched the widgets with its buttons; this screen asks Reddit nothing.
  vw = subreddit && subreddit->widgets ? listings::widget_rows(*subreddit->widgets)
                                       : std::vector<listings::WidgetRow>{};
  if (w->subredditpanel) w->subredditpanel->Hide();
  // Drops a widgets screen left from an earlier call before wpanel is pointed at the new one.
  discard_screen(wpanel);
  auto* screen = new WidgetsScreen(*w);
  wpanel = screen;
  widgets = screen->list;
  for (const auto& row : vw) widgets->Append(ui::wx(row.label()));
  // With no widgets there is no row 0 to select, yet the empty screen is still shown and focused.
  if (!vw.empty()) widgets->SetCurrent(0);
  w->showpanel(screen);
  widgets->SetFocus();
}

void ListingScreens::closewidgets() {
  MainWindow* w = &window();
  discard_screen(wpanel);
  wpanel = nullptr;
  if (!w->subredditpanel) return;
  w->showpanel(w->subredditpanel);
  if (w->creddit) w->creddit->SetFocus();
}

void ListingScreens::activate_widget(long row) {
  MainWindow* w = &window();
  // With three widgets, rows 0 to 2 pass; -1, for no row, and 3 are ignored.
  if (row < 0 || row >= static_cast<long>(vw.size())) return;
  // A copy, so the widget does not depend on vw staying unchanged while the modal viewer runs.
  const listings::WidgetRow widget = vw[static_cast<size_t>(row)];
  switch (widget.kind) {
    case listings::WidgetRow::Kind::button: {
      // A link to a wiki page opens in the program's own wiki screen; other links go on to the
      // browser. Without a subreddit to look the page up in, nothing happens and the widgets stay
      // open.
      if (std::optional<std::string> page = listings::wiki_page_of(widget.url)) {
        listings::SubredditSource* subreddit = g.subr ? g.subr->as_subreddit() : nullptr;
        if (!subreddit) return;
        discard_screen(wpanel);
        wpanel = nullptr;
        WikiScreens::of(*w).show_wiki_page(subreddit->name(), WikiScreens::kWikiToListing, *page);
        return;
      }
      // The moderators chose the link: only a web link reaches the browser, and a refusal
      // is spoken.
      const bool allowed = platform::checked_url(widget.url).has_value();
      // The message is limited to addresses that passed the check but still failed to open, so a
      // refused address does not also get this one.
      if (!platform::open_url(widget.url) && allowed) speak("The link could not be opened.");
      return;
    }
    case listings::WidgetRow::Kind::text: {
      datapro2 viewer(nullptr, "Widget information.", ui::wx(widget.text));
      viewer.ShowModal();
      if (widgets) widgets->SetFocus();
      return;
    }
    // The widgets screen is discarded first, so closing the rules leads to the listing and not
    // back to the widgets.
    case listings::WidgetRow::Kind::rules:
      discard_screen(wpanel);
      wpanel = nullptr;
      show_rules();
      return;
  }
}
