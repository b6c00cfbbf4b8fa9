// The main window with an English spell checker, and helpers to answer the editors' dialogs,
// menus and keys as the user does.
#pragma once

#include <gmock/gmock.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "compose/editor.h"
#include "compose/screens/correction_dlg.h"
#include "compose/spell_checker.h"
#include "core/core_fixture.h"
#include "core/ui/popup_menu.h"
#include "core/ui/report_list.h"
#include "errors/error_log.h"
#include "harness/menus.h"
#include "standin/client_config.h"
#include "standin/server.h"

class ComposeTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    make_window();
    g.dict = "en";
    g.spellchecker = SpellChecker::with_words(g.dict, g.added);
  }

  void TearDown() override {
    ui::set_menu_chooser({});
    CoreTest::TearDown();
  }

  // A key going down in `field`, as the toolkit reports it to the field's handlers.
  static void key_down(wxWindow* field, int key) {
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = key;
    event.SetEventObject(field);
    field->HandleWindowEvent(event);
  }

  // The next context menu records its rows in `menu_rows` and chooses `label` ("" chooses
  // nothing).
  void choose_in_menu(const wxString& label) {
    ui::set_menu_chooser([this, label](wxMenu& menu) {
      menu_rows.clear();
      return harness::read_menu(menu, label.utf8_string(), menu_rows);
    });
  }

  // Opens the context menu of `editor`'s body with the caret at `caret`, choosing `label`.
  void menu_at(compose::Editor& editor, long caret, const wxString& label) {
    choose_in_menu(label);
    editor.body->SetInsertionPoint(caret);
    wxContextMenuEvent event(wxEVT_CONTEXT_MENU, editor.body->GetId());
    event.SetEventObject(editor.body);
    editor.body->HandleWindowEvent(event);
  }

  // Answers the suggestion dialog by activating the suggestion `choice`, as Enter does.
  static int choose_suggestion(correction_dlg& d, const wxString& choice) {
    const long row = d.bmenu->FindItem(0, choice);
    EXPECT_GE(row, 0) << choice << " is not suggested for " << d.word;
    if (row < 0) return wxID_CANCEL;
    harness::activate_row(d.bmenu, row);
    return d.GetReturnCode();
  }

  std::vector<std::string> menu_rows;
};

// The compose dialogs against the stand-in Reddit, signed in as its user, with the error boxes'
// titles in a known order.
class OnlineComposeTest : public ComposeTest {
 protected:
  void SetUp() override {
    ComposeTest::SetUp();
    server = std::make_unique<standin::Server>();
    g.reddit = standin::signed_in_client(*server);
    seed_error_titles(1);
  }

  void TearDown() override {
    ComposeTest::TearDown();
    server.reset();
  }

  std::unique_ptr<standin::Server> server;
};
