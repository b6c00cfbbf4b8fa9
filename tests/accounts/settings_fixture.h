// A signed-in main window on the home screen, its feed holding Blind and screenreaders, and the
// program settings screen opened from the home list.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "accounts/screens/settings_screen.h"
#include "core/core_fixture.h"
#include "core/key_press.h"
#include "reddit/api.h"
#include "standin/client_config.h"
#include "standin/server.h"

class SettingsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    server = std::make_unique<standin::Server>();
    g.reddit = standin::signed_in_client(*server);
    g.accountname = "olvo_tester";
    g.sort_preference = SortPreference::pair("new", std::nullopt);  // as log-in leaves it
    g.stream = reddit::multi(*g.reddit, "olvo_tester", "ZuvoRuzUvevavFeed");
    w = make_window();
    w->setup_main();
    harness::pump();
    server->clear_requests();
  }

  void TearDown() override {
    SettingsScreens::packs_folder = "sounds/packs";
    CoreTest::TearDown();
    server.reset();
  }

  // The home list's "Program Settings.", as Enter on its row runs it.
  SettingsScreen* open() {
    w->run_reddit("Program Settings.");
    harness::pump();
    return w->settingspanel.get();
  }

  // Enter on a row of `list`, as the keyboard does it.
  void enter_on(ui::ReportList* list, long row) {
    list->SetCurrent(row);
    list->SetFocus();
    ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, list); }));
    press_real_key(w, GDK_KEY_Return, GdkModifierType(0));
    harness::pump();
  }

  // A key with modifiers in `list`, through GTK's whole key path.
  void key_in(ui::ReportList* list, guint key, GdkModifierType state) {
    list->SetFocus();
    ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, list); }));
    press_real_key(w, key, state);
    harness::pump();
  }

  std::unique_ptr<standin::Server> server;
  Mywin* w = nullptr;
};
