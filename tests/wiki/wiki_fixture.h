// A signed-in main window on the stand-in, with the wiki's screens at hand.
#pragma once

#include <wx/stattext.h>

#include "core/ui/rendered_text.h"
#include "core/ui/report_list.h"
#include "listings/listing_fixture.h"
#include "reddit/api.h"
#include "wiki/screens/wiki_page_screen.h"
#include "wiki/screens/wiki_pages_screen.h"

class WikiTest : public ListingTest {
 protected:
  void TearDown() override {
    g.mode = true;
    ListingTest::TearDown();
  }

  // "My Subscriptions." (the front page, Blind, python, screenreaders, "Back."), then "View
  // Wiki." on row `row`.
  void view_wiki_of(long row) {
    w->run_reddit("My Subscriptions.");
    ASSERT_TRUE(w->subreddits);
    w->subreddits->SetCurrent(row);
    w->sevent = row;
    w->view_wiki();
    harness::pump();
  }

  WikiPageScreen* page() const {
    auto* screen = dynamic_cast<WikiPageScreen*>(w->wppanel.get());
    return screen && screen->IsShown() ? screen : nullptr;
  }
  // The page screen's label and buttons, in their order.
  std::vector<std::string> controls() const {
    std::vector<std::string> out;
    if (!page()) return out;
    for (wxWindow* child : page()->GetChildren()) {
      if (auto* label = dynamic_cast<wxStaticText*>(child))
        out.push_back(label->GetLabel().utf8_string());
      if (dynamic_cast<RenderedText*>(child)) out.push_back("(text)");
      if (auto* b = dynamic_cast<wxButton*>(child)) out.push_back(b->GetLabel().utf8_string());
    }
    return out;
  }
  std::string shown_page() const { return page() && w->cur_page ? w->cur_page->name() : ""; }
  std::vector<std::string> page_rows() const { return harness::list_rows(w->pages); }
  bool page_list_shown() const { return w->pagespanel && w->pagespanel->IsShown(); }
  void key(guint keyval, GdkModifierType state = GdkModifierType(0)) {
    press_real_key(w, keyval, state);
    harness::pump();
  }
  // A button of the page screen, as a click or the space bar presses it.
  void click(wxButton* b) {
    harness::click(b);
    harness::pump();
  }
  void click_on_page(wxButton* WikiPageScreen::*button) {
    ASSERT_TRUE(page());
    click(page()->*button);
  }
  void focus_text() {
    ASSERT_TRUE(page());
    page()->text->SetFocus();
    ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, page()->text); }));
  }
};
