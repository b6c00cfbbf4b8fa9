// A signed-in main window on the home screen, talking to a stand-in Reddit.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wx/button.h>

#include <memory>
#include <string>
#include <vector>

#include "core/core_fixture.h"
#include "core/key_press.h"
#include "core/logic/sources.h"
#include "core/ui/accessible.h"
#include "listings/logic/listings_standin.h"

class ListingTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    server = std::make_unique<standin::Server>();
    g.reddit = standin::signed_in_client(*server);
    g.sort_preference = SortPreference::pair("new", std::nullopt);  // as log-in leaves it
    w = make_window();
    w->setup_main();
    harness::pump();
  }

  void TearDown() override {
    thread_pool.id1 = -1;
    CoreTest::TearDown();
    server.reset();
  }

  // Opens r/`name` as the subreddit list does, and waits for its first page.
  void open_subreddit(const std::string& name, int event = ListingScreens::kBackToHome) {
    w->homepanel->Hide();
    g.subr = std::make_shared<listings::SubredditSource>(g.reddit, name);
    w->browse_sub(event);
    wait_for_page();
  }

  // Waits until the page being loaded has ended with its "Load More." row.
  bool wait_for_page() {
    return harness::wait_until(
        [&] { return w->creddit && w->creddit->FindItem(0, listings::kLoadMore) >= 0; });
  }

  // A subreddit's link flairs come after its first page.
  bool wait_for_flairs() {
    return harness::wait_until([&] { return !w->flairs.empty(); });
  }

  std::vector<std::string> rows() const { return harness::list_rows(w->creddit); }

  // The labels of the listing screen's buttons, in their order.
  std::vector<std::string> buttons() const { return harness::button_labels(w->subredditpanel); }

  // Enter on a row of `list`, as the keyboard does it.
  void enter_on(ui::ReportList* list, long row) {
    list->SetCurrent(row);
    list->SetFocus();
    ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, list); }));
    press_real_key(w, GDK_KEY_Return, GdkModifierType(0));
    harness::pump();
  }

  std::vector<standin::Recorded> sent(const std::string& path) {
    return server->requests_to("GET", path);
  }

  std::unique_ptr<standin::Server> server;
  Mywin* w = nullptr;
};
