// The listing of r/olvo4reddit, which the stand-in's user moderates, and its moderator screen.
#pragma once

#include "listings/listing_fixture.h"
#include "moderation/logic/categories.h"

class ModerationTest : public ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    g.msp = false;
    open_subreddit("olvo4reddit");
    // The listing asks for its flair choices after its rows; nothing of it is left to come.
    ASSERT_TRUE(harness::wait_until(
        [&] { return !server->requests_to("POST", "r/olvo4reddit/api/flairselector").empty(); }));
    harness::pump(50);
  }

  // Presses the listing's "Moderation." and waits for the screen with its conversations.
  void open_moderation() {
    click_listing_button("Moderation.");
    ASSERT_TRUE(w->modpanel);
    ASSERT_TRUE(wait_for(moderation::Category::Conversations));
  }

  void click_listing_button(const std::string& label) { click(w->subredditpanel, label); }

  void click(wxWindow* screen, const std::string& label) {
    harness::click_button(screen, wxString::FromUTF8(label));
    harness::pump();
  }

  // Moves to the category `text` in "Categories." with the arrow keys, each row passed over
  // selected on the way.
  void choose(const std::string& text) {
    const long row = w->cats->FindItem(0, wxString::FromUTF8(text));
    ASSERT_GE(row, 0) << text;
    w->cats->SetFocus();
    ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, w->cats); }));
    for (long at = w->cats->GetFocusedItem(); at != row; at = w->cats->GetFocusedItem()) {
      press_real_key(w, at < row ? GDK_KEY_Down : GDK_KEY_Up, GdkModifierType(0));
      harness::pump();
      ASSERT_NE(w->cats->GetFocusedItem(), at) << "the arrow key did not move";
    }
  }

  // Waits until the rows of `category` are shown.
  bool wait_for(moderation::Category category) {
    return harness::wait_until([&] { return w->modrows.category() == category; });
  }
};
