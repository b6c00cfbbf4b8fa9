// The screen switch: which keys a shown screen gets, what F1 says, and going home.
#include <gmock/gmock.h>

#include "core/ui/keys.h"
#include "core_fixture.h"
#include "key_press.h"

namespace {

using testing::ElementsAre;

class ScreenSwitch : public CoreTest {};

// A screen that sets no accel_tbl gets the default table from showpanel. A result of -1 from
// command_for means that the key is not bound, as with Escape here.
TEST_F(ScreenSwitch, ScreenWithoutItsOwnKeysGetsCtrlHAndF1Only) {
  Mywin* w = make_window();
  auto* screen = new Screen(w);
  screen->help = "Help of this screen.";
  w->showpanel(screen);

  EXPECT_TRUE(w->IsShown());
  EXPECT_EQ(w->shown_panel.get(), screen);
  EXPECT_EQ(command_for(w, wxACCEL_NORMAL, WXK_ESCAPE), -1);
  EXPECT_TRUE(press(w, wxACCEL_NORMAL, WXK_F1));
  EXPECT_THAT(harness::spoken(), ElementsAre("Help of this screen."));
  EXPECT_TRUE(press(w, wxACCEL_CTRL, 'h'));
  EXPECT_FALSE(w->IsShown()) << "Ctrl+H hides the window";

  // Shown again, the same screen gets a working default table once more.
  w->showpanel(screen);
  EXPECT_TRUE(press(w, wxACCEL_NORMAL, WXK_F1));
  // The recorder still holds the sentence from the first F1, so two entries mean that this press
  // spoke once more and that Ctrl+H said nothing.
  EXPECT_EQ(harness::spoken().size(), 2u);
}

TEST_F(ScreenSwitch, OwnTableReplacesWhateverWasInstalled) {
  Mywin* w = make_window();
  auto* plain = new Screen(w);
  // Showing a screen without a table first puts the default keys in place. The two checks for -1
  // at the end then prove that they were removed, not merely never installed.
  w->showpanel(plain);
  plain->Hide();

  auto* own = new Screen(w);
  bool escaped = false;
  ui::KeyTable keys("test-own");
  keys.add(wxACCEL_NORMAL, WXK_ESCAPE, "back", [&](wxCommandEvent&) { escaped = true; });
  // The table has to be set before showpanel, which decides by it whether the default keys are
  // used.
  own->accel_tbl = keys.install(w);
  w->showpanel(own);

  EXPECT_TRUE(press(w, wxACCEL_NORMAL, WXK_ESCAPE));
  EXPECT_TRUE(escaped);
  EXPECT_EQ(command_for(w, wxACCEL_CTRL, 'h'), -1) << "a screen's own table has only its keys";
  EXPECT_EQ(command_for(w, wxACCEL_NORMAL, WXK_F1), -1);
}

TEST_F(ScreenSwitch, F1WithoutHelpSaysThereIsNone) {
  Mywin* w = make_window();
  // One screen has its help text left unset and the other is a bare wxPanel, which has no help
  // member at all. Both must lead to the same sentence.
  wxWindow* without_help[] = {new Screen(w), new wxPanel(w)};
  for (wxWindow* panel : without_help) {
    // Clears the sentence of the previous round, as the check below accepts exactly one.
    harness::reset_recorders();
    w->showpanel(panel);
    w->speakhelp();
    EXPECT_THAT(harness::spoken(), ElementsAre("There is no help available for this screen."));
    panel->Hide();
  }
}

// Pressed for real on GTK: Ctrl+H is written with the key code of the lower-case letter.
TEST_F(ScreenSwitch, RealKeysReachTheDefaultTable) {
  Mywin* w = make_window();
  auto* screen = new Screen(w);
  screen->help = "Help of this screen.";
  w->showpanel(screen);
  // Real key events go to the focused widget, so the focus change must be processed before the
  // first key is sent.
  screen->SetFocus();
  harness::pump();

  press_real_key(w, GDK_KEY_F1, GdkModifierType(0));
  harness::pump();
  EXPECT_THAT(harness::spoken(), ElementsAre("Help of this screen."));
  press_real_key(w, GDK_KEY_h, GDK_CONTROL_MASK);
  harness::pump();
  EXPECT_FALSE(w->IsShown());
}

TEST_F(ScreenSwitch, GoingHomeDestroysTheSimpleScreenAndFocusesTheHomeList) {
  Mywin* w = make_window();
  w->setup_main();
  w->homepanel->Hide();
  auto* simple = new Screen(w);
  // gohome works on the screen held in panel, so the simple screen is entered there as well as
  // shown.
  w->panel = simple;
  w->showpanel(simple);
  // Alt+1 is unbound while the simple screen is up, so finding it bound after gohome shows that
  // the home table was installed again.
  EXPECT_EQ(command_for(w, wxACCEL_ALT, '1'), -1);

  w->gohome();
  // Lets pending window and focus events run before the state is read.
  harness::pump();
  EXPECT_EQ(w->panel.get(), nullptr);
  EXPECT_EQ(w->shown_panel.get(), w->homepanel.get());
  EXPECT_TRUE(w->homepanel->IsShown());
  EXPECT_TRUE(focused_in(w, w->homelist));
  EXPECT_NE(command_for(w, wxACCEL_ALT, '1'), -1) << "the home screen's own keys are back";
}

}  // namespace
