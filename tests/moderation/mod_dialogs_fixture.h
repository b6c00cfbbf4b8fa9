// A signed-in client over the stand-in with a post of a moderated subreddit, and the ways a
// moderator works the dialogs: a row chosen, a button clicked, a real key pressed.
#pragma once

#include <gmock/gmock.h>
#include <wx/button.h>
#include <wx/checkbox.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/core_fixture.h"
#include "core/key_press.h"
#include "harness/controls.h"
#include "reddit/api.h"
#include "reddit/standin_fixture.h"

class ModDialogsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    server = std::make_unique<standin::Server>();
    g.reddit = standin::signed_in_client(*server);
    server->with_world([](standin::World& w) {
      w.add_post({{"id", "abc"},
                  {"subreddit", "olvo4reddit"},
                  {"author", "friendly_fern"},
                  {"title", "Orca reads the moderator menu"}});
      return w.add_comment("t3_abc", {{"id", "cmt"}, {"author", "quiet_heron"}, {"body", "Yes"}});
    });
  }

  reddit::Thing thing(const std::string& fullname) {
    return reddit::info(*g.reddit, {fullname}).at(0);
  }
  std::vector<standin::Recorded> sent(const std::string& path) const {
    return server->requests_to("POST", path);
  }
  // Every API request but the reads (signing in is no change).
  size_t changes() const {
    size_t n = 0;
    for (const auto& r : server->requests()) n += r.api && r.method != "GET";
    return n;
  }

  // Moves to the row of `name` as the arrow keys do.
  static void choose(ui::ReportList* list, const wxString& name) {
    const long row = list->FindItem(0, name);
    ASSERT_GE(row, 0) << name;
    list->SetCurrent(row);
  }
  // Enter on the row of `name`.
  static void activate(ui::ReportList* list, const wxString& name) {
    choose(list, name);
    wxListEvent event(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
    event.SetEventObject(list);
    event.m_itemIndex = list->GetFocusedItem();
    list->HandleWindowEvent(event);
  }
  // A click on a check box: it flips, then tells its handler.
  static void tick(wxCheckBox* box) {
    box->SetValue(!box->GetValue());
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(box->GetValue());
    box->HandleWindowEvent(event);
  }
  // Escape as GTK delivers it to the shown dialog, with `control` focused; the code the dialog
  // then holds.
  static int real_escape(wxDialog* dialog, wxWindow* control) {
    dialog->SetReturnCode(0);
    dialog->Show();
    control->SetFocus();
    EXPECT_TRUE(harness::wait_until([&] { return focused_in(dialog, control); }));
    press_real_key(dialog, GDK_KEY_Escape, GdkModifierType(0));
    harness::wait_until([&] { return dialog->GetReturnCode() != 0; });
    dialog->Hide();
    return dialog->GetReturnCode();
  }
  // Answers the next dialog D by backing out of it `way`: its "Cancel." button, a real Escape
  // with `focus` focused, or the close box (which ends it as the toolkit's close request does).
  // `fill` types into it first; a button or key that backs out leaves it holding no value.
  template <class D, class Control>
  static void back_out(harness::Dialogs& d, const std::string& way, Control* D::*focus,
                       std::function<void(D&)> fill = {}) {
    d.dialog<D>([=](D& dlg) {
      if (fill) fill(dlg);
      if (way == "close box") return int(wxID_CANCEL);
      if (way == "Escape") {
        EXPECT_EQ(real_escape(&dlg, dlg.*focus), 1);
      } else {
        harness::click_button(&dlg, way);
      }
      EXPECT_FALSE(dlg.GetValue());
      return dlg.GetReturnCode();
    });
  }

  std::unique_ptr<standin::Server> server;
};
