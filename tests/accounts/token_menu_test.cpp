// The format-token menu of the template fields: its rows, what a choice writes, and the
// toolkit's own edit menu that never appears there.
#include <gtk/gtk.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "core/ui/popup_menu.h"
#include "settings_fixture.h"

namespace {

using testing::ElementsAre;

class TokenMenuTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // Each menu asked for: its rows, and the row chosen (by index; -1 closes it unchosen).
    ui::set_menu_chooser([this](wxMenu& menu) {
      std::vector<std::string> texts;
      for (const wxMenuItem* item : menu.GetMenuItems())
        texts.push_back(item->GetItemLabelText().utf8_string());
      menus.push_back(texts);
      if (choose < 0) return static_cast<int>(wxID_NONE);
      return menu.FindItemByPosition(static_cast<std::size_t>(choose))->GetId();
    });
  }
  void TearDown() override {
    ui::set_menu_chooser({});
    SettingsTest::TearDown();
  }

  // Puts the focus in the field (GTK then selects its whole text).
  void focus(wxTextCtrl* field) {
    field->SetFocus();
    ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, field); }));
  }

  // Asks for the focused field's context menu as the menu key does.
  void menu_key() {
    press_real_key(w, GDK_KEY_Menu, GdkModifierType(0));
    harness::pump();
  }

  std::vector<std::vector<std::string>> menus;
  int choose = -1;
};

TEST_F(TokenMenuTest, RowsNameEachTokenAndAChoiceIsWrittenAtTheCaret) {
  SettingsScreen* s = open();
  ASSERT_NE(s, nullptr);
  s->pf->SetValue("%title by ");
  focus(s->pf);
  s->pf->SetInsertionPointEnd();
  choose = 1;  // "Author — %author"
  menu_key();
  ASSERT_EQ(menus.size(), 1u);
  ASSERT_EQ(menus[0].size(), 10u);
  EXPECT_EQ(menus[0][0], "Post title \u2014 %title");
  EXPECT_EQ(menus[0][9], "Distinguished abbreviation \u2014 %distinguished1");
  EXPECT_EQ(s->pf->GetValue(), "%title by %author");
  EXPECT_EQ(s->pf->GetInsertionPoint(), s->pf->GetLastPosition());
  EXPECT_TRUE(focused_in(w, s->pf));

  // The same row again, over a selection; then a menu closed unchosen changes nothing.
  s->pf->SetSelection(0, 6);  // "%title"
  menu_key();
  EXPECT_EQ(s->pf->GetValue(), "%author by %author");
  choose = -1;
  menu_key();
  EXPECT_EQ(s->pf->GetValue(), "%author by %author");

  choose = 0;
  s->cf->SetValue("");
  focus(s->cf);
  menu_key();
  ASSERT_EQ(menus.back().size(), 7u);
  EXPECT_EQ(menus.back()[0], "Comment text \u2014 %comment");
  EXPECT_EQ(s->cf->GetValue(), "%comment");
}

// Right button, menu key and Shift+F10 all bring the token menu, never GTK's edit menu.
TEST_F(TokenMenuTest, TheToolkitsEditMenuNeverAppears) {
  SettingsScreen* s = open();
  ASSERT_NE(s, nullptr);
  int edit_menus = 0;
  auto* entry = static_cast<GtkWidget*>(s->pf->GetHandle());
  g_signal_connect(entry, "populate-popup", G_CALLBACK(+[](GtkEntry*, GtkWidget*, gpointer count) {
                     ++*static_cast<int*>(count);
                   }),
                   &edit_menus);

  focus(s->pf);
  menu_key();
  press_real_key(w, GDK_KEY_F10, GDK_SHIFT_MASK);
  harness::pump();
  // The right button on the field's text area (the window GTK gives the entry's clicks).
  GdkWindow* window = gtk_widget_get_window(entry);
  for (GList* child = gdk_window_peek_children(window); child; child = child->next) {
    gpointer owner = nullptr;
    gdk_window_get_user_data(GDK_WINDOW(child->data), &owner);
    if (owner == entry) window = GDK_WINDOW(child->data);
  }
  GdkEvent* click = gdk_event_new(GDK_BUTTON_PRESS);
  click->button.window = GDK_WINDOW(g_object_ref(window));
  click->button.send_event = TRUE;
  click->button.time = GDK_CURRENT_TIME;
  click->button.button = GDK_BUTTON_SECONDARY;
  click->button.x = 5;
  click->button.y = 5;
  gdk_event_set_device(
      click, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(window))));
  gtk_main_do_event(click);
  gdk_event_free(click);
  harness::pump();

  EXPECT_EQ(menus.size(), 3u);
  EXPECT_EQ(edit_menus, 0);
}

}  // namespace
