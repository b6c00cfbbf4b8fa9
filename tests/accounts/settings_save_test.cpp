// Leaving the program settings screen: the template checks, the settings taken, the
// automatic-login file, the account file and the home list rebuilt.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <optional>

#include "accounts/logic/account_files.h"
#include "accounts/logic/record.h"
#include "compose/spell_checker.h"
#include "core/format_settings.h"
#include "core/process_exit.h"
#include "core/ui/report_list.h"
#include "settings_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAreArray;

class SettingsSaveTest : public SettingsTest {
 protected:
  void click_save(SettingsScreen* s) {
    harness::click(s->save);
    harness::pump();
  }

  fs::path account_file() const { return accounts::account_file(g.path, g.accountname); }

  // The account file, once the save's worker has put it in place.
  Settings read_back() const {
    EXPECT_TRUE(harness::settle());
    Settings s;
    accounts::restore_record(accounts::read_account_file(account_file()), s);
    return s;
  }
};

TEST_F(SettingsSaveTest, FaultyTemplatesAreRefusedAndNothingIsTaken) {
  struct Case {
    const char* pf;
    const char* cf;
    const char* message;
  } const cases[] = {
      {"   ", "%comment", "Something for post format is required."},
      // Both faulty: the emptiness checks come before the "%" checks.
      {"title only", "", "Something for comment format is required."},
      {"\t", "%comment",
       "If you don't use any of the substitions in post format, you won't be able to tell what "
       "the post is."},
      {"%title", "x",
       "If you don't use any of the substitions in comment format, you won't be able to tell "
       "what the comment is."},
  };
  g.msp = true;
  SettingsScreen* s = open();
  ASSERT_NE(s, nullptr);
  s->markdown->SetValue(false);
  s->limits->SetCurrent(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    harness::speech().clear();
    s->pf->SetValue(c.pf);
    s->cf->SetValue(c.cf);
    click_save(s);
    EXPECT_THAT(harness::spoken(), ElementsAreArray({std::string("Uh oh!: ") + c.message}));
    EXPECT_EQ(w->settingspanel.get(), s) << "the screen stays";
    EXPECT_TRUE(g.mode);
    EXPECT_EQ(g.limit, 50);
    EXPECT_EQ(g.postformat, "%flair %title by %author");
  }
  EXPECT_FALSE(fs::exists(account_file()));
}

TEST_F(SettingsSaveTest, ASaveTakesEverySettingWritesTheFileAndReturnsHome) {
  accounts::write_autologin(g.path, "alice");
  SettingsScreen* s = open();
  ASSERT_NE(s, nullptr);
  // The layout acts at once; the save rebuilds the home list from it.
  s->hl->SetCurrent(0);
  key_in(s->hl, GDK_KEY_Down, GDK_CONTROL_MASK);
  s->pack->SetCurrent(1);  // "No sounds."
  s->sstream->SetCurrent(1);
  s->rorder->SetCurrent(0);
  s->limits->SetCurrent(11);  // "100"
  s->dicts->SetCurrent(5);    // "Russian"
  s->commentsort->SetCurrent(5);
  s->sorter->SetCurrent(9);  // "All time controversial"
  s->pf->SetValue(" %title ");
  s->cf->SetValue("%comment");
  s->markdown->SetValue(false);
  s->hasmore1->SetValue(true);
  s->shw->SetValue(true);
  s->msp->SetValue(true);
  const auto cue = w->playmore;
  click_save(s);

  EXPECT_EQ(w->settingspanel.get(), nullptr);
  EXPECT_EQ(w->shown_panel.get(), w->homepanel.get());
  EXPECT_TRUE(focused_in(w, w->homelist));
  const std::vector<std::string> home = harness::list_rows(w->homelist);
  EXPECT_EQ(home, g.homelist);
  EXPECT_EQ(home[0], "Inbox.");
  EXPECT_EQ(w->homelist->GetFocusedItem(), 0);
  EXPECT_TRUE(w->homelist->IsSelected(0));

  EXPECT_EQ(g.pack, "No sounds.");
  EXPECT_EQ(w->playmore, cue) << "a pack without the cue keeps the loaded one";
  EXPECT_EQ(g.speaksome, 1);
  EXPECT_EQ(g.streamorder, 0);
  EXPECT_EQ(g.limit, 100);
  EXPECT_EQ(g.dict, "ru");
  EXPECT_EQ(g.spellchecker->language(), "ru");
  EXPECT_EQ(g.comment_sort, "top");
  EXPECT_EQ(g.sort_preference, SortPreference::pair("controversial", std::nullopt));
  EXPECT_EQ(g.postformat, " %title ");
  EXPECT_EQ(shared_format_settings()->postformat, " %title ");
  EXPECT_FALSE(g.mode);

  const Settings saved = read_back();
  EXPECT_EQ(saved.pack, "No sounds.");
  EXPECT_EQ(saved.homelist, g.homelist);
  EXPECT_EQ(saved.limit, 100);
  EXPECT_EQ(saved.sort_preference, g.sort_preference);
  EXPECT_EQ(saved.postformat, " %title ");
  EXPECT_TRUE(saved.hasmore1);
  EXPECT_TRUE(saved.show_windows_notes);
  EXPECT_TRUE(saved.msp);
  EXPECT_FALSE(saved.autologin);
  // The box was clear, and the file names another account: it stays.
  EXPECT_EQ(accounts::read_autologin(g.path), "alice");
}

TEST_F(SettingsSaveTest, EscapeSavesAsTheButtonDoesAndTheBoxWritesTheAutomaticLogIn) {
  g.limit = 33;  // no row: kept
  SettingsScreen* s = open();
  ASSERT_NE(s, nullptr);
  s->autologin->SetValue(true);
  EXPECT_TRUE(press(w, wxACCEL_NORMAL, WXK_ESCAPE));
  harness::pump();
  EXPECT_EQ(w->settingspanel.get(), nullptr);
  EXPECT_EQ(g.limit, 33);
  EXPECT_EQ(read_back().limit, 33);
  EXPECT_EQ(harness::read_file((fs::path(g.path) / "autologin.dat").string()), "olvo_tester");

  // Clear again, with the file naming this account: it goes.
  s = open();
  ASSERT_NE(s, nullptr);
  s->autologin->SetValue(false);
  click_save(s);
  EXPECT_FALSE(fs::exists(fs::path(g.path) / "autologin.dat"));
}

// The disk's part of the save runs on a worker, but the program ending right after "Save and
// close." still leaves the new settings in the account file, whole.
TEST_F(SettingsSaveTest, TheProgramEndingRightAfterTheSaveKeepsTheNewSettings) {
  SettingsScreen* s = open();
  ASSERT_NE(s, nullptr);
  s->limits->SetCurrent(11);  // "100"
  std::optional<int> limit_on_disk;
  set_end_process([&](int) {
    Settings on_disk;
    accounts::restore_record(accounts::read_account_file(account_file()), on_disk);
    limit_on_disk = on_disk.limit;
  });
  wxCommandEvent click(wxEVT_BUTTON, s->save->GetId());
  click.SetEventObject(s->save);
  s->save->HandleWindowEvent(click);
  end_process(0);
  EXPECT_EQ(limit_on_disk, 100);
  EXPECT_TRUE(harness::settle());
  for (const auto& entry : fs::directory_iterator(g.path))
    EXPECT_NE(entry.path().filename().string().front(), '.') << "a temporary left behind";
}

// A file that cannot be written keeps the screen open: the automatic-login file before the
// second group is taken, the account file after every setting is in effect.
TEST_F(SettingsSaveTest, FilesThatCannotBeWrittenKeepTheScreenOpen) {
  SettingsScreen* s = open();
  ASSERT_NE(s, nullptr);
  s->limits->SetCurrent(0);
  s->commentsort->SetCurrent(2);  // "new"
  s->autologin->SetValue(true);
  // A folder where a file should be cannot be replaced by one.
  fs::create_directory(fs::path(g.path) / "autologin.dat");
  {
    harness::Dialogs answers;
    answers.message(wxOK, "I could not save the automatic login setting.");
    click_save(s);
  }
  EXPECT_EQ(w->settingspanel.get(), s);
  EXPECT_EQ(g.limit, 10) << "the first group is taken";
  EXPECT_EQ(g.comment_sort, "confidence") << "the second is not";

  fs::remove(fs::path(g.path) / "autologin.dat");
  fs::create_directory(account_file());
  {
    harness::Dialogs answers;
    answers.message(wxOK, "I could not save settings! I can not write to the file.");
    click_save(s);
  }
  EXPECT_EQ(w->settingspanel.get(), s);
  EXPECT_TRUE(s->IsShown());
  EXPECT_EQ(g.comment_sort, "new") << "every setting is taken and in effect";
}

}  // namespace
