// The moderator screen of r/olvo4reddit with one category shown, and the ways its lists are
// edited: Enter on a row, a menu row chosen, a dialog filled in and ended.
#pragma once

#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "compose/screens/ask.h"
#include "core/ui/popup_menu.h"
#include "harness/controls.h"
#include "harness/menus.h"
#include "moderation_fixture.h"

class ListEditingTest : public harness::AnsweredMenus<ModerationTest> {
 protected:
  void SetUp() override {
    AnsweredMenus::SetUp();
    open_moderation();
  }

  // Shows the rows of category `text`.
  void show(const std::string& text) {
    choose(text);
    ASSERT_TRUE(wait_for(*moderation::category_named(text))) << text;
  }
  // Waits for the category shown to be read again (a reload empties it first).
  bool reloaded() { return wait_for(*w->modrows.category()); }

  std::vector<std::string> items() const { return harness::list_rows(w->moditems); }
  // The row texts of the records behind the rows, as the model holds them.
  std::vector<std::string> record_texts(const char* field) const {
    std::vector<std::string> out;
    for (const auto& r : w->modrows.records()) out.push_back(r.thing.str(field));
    return out;
  }
  long row_of(const std::string& text) const {
    return w->moditems->FindItem(0, wxString::FromUTF8(text));
  }
  // Enter on the row `text`; the menu it may open chooses `menu_row`.
  void enter(const std::string& text, const std::string& menu_row = "") {
    const long row = row_of(text);
    ASSERT_GE(row, 0) << text;
    choice = menu_row;
    enter_on(w->moditems, row);
  }

  // Every request that changes something (no reads, no sign-in).
  std::vector<standin::Recorded> changes() const {
    std::vector<standin::Recorded> out;
    for (const auto& r : server->requests())
      if (r.api && r.method != "GET") out.push_back(r);
    return out;
  }
  std::vector<standin::Recorded> posted(const std::string& path) const {
    return server->requests_to("POST", path);
  }
  static bool has_field(const standin::Recorded& r, const std::string& name) {
    for (const auto& [key, value] : r.form)
      if (key == name) return true;
    return false;
  }

  // The dialog's OK, as a click sends it.
  static int press_ok(wxDialog& dialog) {
    wxWindow* ok = dialog.FindWindow(wxID_OK);
    EXPECT_TRUE(ok) << "no OK button";
    if (!ok) return wxID_NONE;
    wxCommandEvent event(wxEVT_BUTTON, wxID_OK);
    event.SetEventObject(ok);
    ok->HandleWindowEvent(event);
    return dialog.GetReturnCode();
  }
  // The close box: the toolkit's close request.
  static int close_box(wxDialog& dialog) {
    dialog.SetReturnCode(0);
    dialog.Close();
    return dialog.GetReturnCode();
  }
  // Escape as GTK delivers it to the shown dialog, with `control` focused.
  int real_escape(wxDialog& dialog, wxWindow* control) {
    dialog.SetReturnCode(0);
    dialog.Show();
    control->SetFocus();
    EXPECT_TRUE(harness::wait_until([&] { return focused_in(&dialog, control); }));
    press_real_key(&dialog, GDK_KEY_Escape, GdkModifierType(0));
    harness::wait_until([&] { return dialog.GetReturnCode() != 0; });
    dialog.Hide();
    // With no window manager nobody hands the toplevel focus back to the main window; without
    // it the main window's next key is lost.
    GdkEvent* focus = gdk_event_new(GDK_FOCUS_CHANGE);
    focus->focus_change.window =
        GDK_WINDOW(g_object_ref(gtk_widget_get_window(static_cast<GtkWidget*>(w->GetHandle()))));
    focus->focus_change.send_event = TRUE;
    focus->focus_change.in = TRUE;
    gtk_main_do_event(focus);
    gdk_event_free(focus);
    harness::pump();
    return dialog.GetReturnCode();
  }
  // The free-text prompt answered `answer` (empty: cancelled).
  static std::function<int(mkm&)> answer(const std::string& text) {
    return [text](mkm& m) {
      if (text.empty()) return int(wxID_CANCEL);
      m.SetValue(wxString::FromUTF8(text));
      return int(wxID_OK);
    };
  }
};
