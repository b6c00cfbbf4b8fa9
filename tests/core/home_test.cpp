// The home screen: its two lists, the Alt keys over the home list, and closing after log-in.
#include <gmock/gmock.h>

#include "core_fixture.h"
#include "key_press.h"

namespace {

using testing::ElementsAre;

// Each test starts from signed_in(), which puts a layout into g and returns a window with the home
// screen already built from it.
class HomeScreen : public CoreTest {
 protected:
  // A signed-in state as far as the home screen needs one.
  Mywin* signed_in(std::vector<std::string> homelist) {
    // The layout must be in g before setup_main() runs, because the home list takes its rows from
    // there.
    g.homelist = std::move(homelist);
    Mywin* w = make_window();
    w->setup_main();
    harness::pump();
    return w;
  }
};

// "Learn Sounds." is at index 2, so Alt+3 and an Enter on row 2 both reach it. With five rows,
// Alt+9 and Alt+0 point past the end.
const std::vector<std::string> kFive = {"My Profile.", "Inbox.", "Learn Sounds.", "Drafts.",
                                        "Logout."};
constexpr const char* kNoSounds = "You have selected for no sounds to be played.";

TEST_F(HomeScreen, ShowsTheLayoutWithTheFirstRowCurrentAndAnEmptyStream) {
  Mywin* w = signed_in(kFive);
  EXPECT_THAT(harness::list_rows(w->homelist), testing::ElementsAreArray(kFive));
  EXPECT_EQ(w->homelist->GetFocusedItem(), 0);
  EXPECT_TRUE(w->homelist->IsSelected(0));
  EXPECT_EQ(w->homelist->GetName(), "Home.");
  EXPECT_EQ(w->homelist->GetColumnTitle(), "Home.");
  ASSERT_NE(w->stream, nullptr);
  EXPECT_EQ(w->stream->GetName(), "Stream.");
  EXPECT_EQ(w->stream->GetItemCount(), 0);
  EXPECT_TRUE(focused_in(w, w->homelist));
  EXPECT_FALSE(focused_in(w, w->stream));
  EXPECT_EQ(w->shown_panel.get(), w->homepanel.get());

  EXPECT_TRUE(press(w, wxACCEL_NORMAL, WXK_F1));
  ASSERT_EQ(harness::spoken().size(), 1u);
  EXPECT_THAT(harness::spoken()[0], testing::StartsWith("This is the home screen."));
  EXPECT_TRUE(press(w, wxACCEL_CTRL, 'h'));
  EXPECT_FALSE(w->IsShown());
}

TEST_F(HomeScreen, AltKeysRunEntriesOfTheLayoutWhereverTheFocusIs) {
  g.pack = "No sounds.";  // makes "Learn Sounds." answer with a box
  Mywin* w = signed_in(kFive);
  w->stream->SetFocus();
  {
    // The expectation lives in this inner block, so it is gone before the keys past the end are
    // pressed.
    harness::Dialogs expected;
    expected.message(wxOK, kNoSounds);
    EXPECT_TRUE(press(w, wxACCEL_ALT, '3'));
  }
  // Past the end of a shortened list nothing runs (an unexpected box would fail the test).
  EXPECT_TRUE(press(w, wxACCEL_ALT, '9'));
  // press() tells whether the key is in the table, not whether an entry ran. It is true here
  // although there is no tenth row.
  EXPECT_TRUE(press(w, wxACCEL_ALT, '0'));
  EXPECT_TRUE(harness::shown_dialogs().size() == 1);
}

TEST_F(HomeScreen, AltZeroRunsTheTenthEntry) {
  g.pack = "No sounds.";
  // Nine known entries put "Learn Sounds." at index 9, the row that Alt+0 stands for.
  std::vector<std::string> layout(G::homelistb.begin(), G::homelistb.begin() + 9);
  layout.push_back("Learn Sounds.");
  Mywin* w = signed_in(layout);
  harness::Dialogs expected;
  expected.message(wxOK, kNoSounds);
  EXPECT_TRUE(press(w, wxACCEL_ALT, '0'));
}

// The key goes through GTK with the focus in the other list, so this also shows that the stream
// list does not swallow Alt+3. press() would skip that path.
TEST_F(HomeScreen, RealAltKeyFromTheStreamList) {
  g.pack = "No sounds.";
  Mywin* w = signed_in(kFive);
  w->stream->SetFocus();
  harness::pump();
  harness::Dialogs expected;
  expected.message(wxOK, kNoSounds);
  press_real_key(w, GDK_KEY_3, GDK_MOD1_MASK);
  harness::pump();
}

TEST_F(HomeScreen, EnterRunsTheCommandNamedByTheRow) {
  g.pack = "No sounds.";
  Mywin* w = signed_in(kFive);
  harness::Dialogs expected;
  expected.message(wxOK, kNoSounds);
  wxListEvent enter(wxEVT_LIST_ITEM_ACTIVATED, w->homelist->GetId());
  // A hand-made event carries no row of its own, so both the index and the text are filled in as a
  // real activation would have them.
  enter.m_itemIndex = 2;
  enter.m_item.SetText(w->homelist->GetItemText(2));
  w->homelist->HandleWindowEvent(enter);
}

// The pack stays as the fixture left it. A text that names no command is ignored without a box.
TEST_F(HomeScreen, LearnSoundsWithAPackShowsNoBox) {
  Mywin* w = signed_in(kFive);
  w->run_reddit("Learn Sounds.");
  w->run_reddit("Something that is no command.");
  EXPECT_TRUE(harness::shown_dialogs().empty());
}

TEST_F(HomeScreen, ClosingTheWindowAfterLogInEndsTheProgram) {
  Mywin* w = signed_in(kFive);
  g.taskbaricon = new taskbar(w);
  w->Close();
  harness::pump();
  EXPECT_EQ(ended_with_, 1);
  EXPECT_EQ(break_thread.load(), 1) << "the background worker is told to stop";
  EXPECT_EQ(g.taskbaricon, nullptr);
  // The flag outlives this test, so it goes back to 0 before another test can see a stop request.
  break_thread = 0;
}

}  // namespace
