// The per-subreddit options screen: what it opens with, what a save or a reset leaves in the
// settings and the account file, the way back to the subreddit list, and the listing, rows and
// posts of a subreddit that has options of its own.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <fstream>

#include "accounts/logic/account_files.h"
#include "accounts/logic/record.h"
#include "accounts/screens/subreddit_options_screen.h"
#include "core/format_settings.h"
#include "listings/listing_fixture.h"
#include "listings/logic/subreddit_lists.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

class SubredditOptionsTest : public ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    g.accountname = "olvo_tester";
  }

  fs::path account_file() const { return accounts::account_file(g.path, g.accountname); }

  // The subscriptions list with the focus on r/python, then its options screen.
  SubredditOptionsScreen* open_python() {
    w->run_reddit("My Subscriptions.");
    w->subreddits->SetCurrent(2);  // "python"
    w->redditformat("python");
    harness::pump();
    return w->subsetpanel.get();
  }

  void click(wxButton* button) {
    harness::click(button);
    harness::pump();
  }

  static std::string focused_text(ui::ReportList* list) {
    const long row = list->GetFocusedItem();
    return row < 0 ? "" : list->GetItemText(row).utf8_string();
  }

  // Back on the subreddit list, on the row it was left on.
  void expect_back_on_the_list(long row) {
    EXPECT_FALSE(w->subsetpanel);
    EXPECT_EQ(w->shown_panel.get(), w->subpanel.get());
    EXPECT_TRUE(w->subpanel->IsShown());
    EXPECT_TRUE(focused_in(w, w->subreddits));
    EXPECT_EQ(w->subreddits->GetFocusedItem(), row);
  }
};

TEST_F(SubredditOptionsTest, OpensWithTheValuesInForceForTheSubreddit) {
  g.comment_sort = "old";
  g.redditdict["python"].sp = SortPreference::pair("top", "week");
  g.redditdict["python"].limit = 75;
  g.redditdict["python"].ass = false;
  SubredditOptionsScreen* s = open_python();
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(w->subpanel->IsShown());
  EXPECT_EQ(w->shown_panel.get(), s);
  EXPECT_TRUE(focused_in(w, s->pf));
  EXPECT_EQ(s->pf->GetValue(), "%flair %title by %author");
  EXPECT_EQ(s->cf->GetValue(), "%author - %comment");
  EXPECT_EQ(focused_text(s->commentsort), "old");
  EXPECT_FALSE(s->ast->GetValue());
  EXPECT_EQ(focused_text(s->sorter), "top weekly");
  EXPECT_TRUE(s->sorter->IsSelected(s->sorter->GetFocusedItem()));
  EXPECT_EQ(focused_text(s->limits), "75");
  EXPECT_EQ(s->commentsort->GetItemCount(), 6);
  EXPECT_EQ(s->sorter->GetItemCount(), 15);
  EXPECT_EQ(s->limits->GetItemCount(), 12);

  ASSERT_TRUE(press(w, 0, WXK_F1));
  EXPECT_THAT(harness::spoken(),
              ElementsAre(testing::StartsWith("This is a subreddit specific settings screen.")));
}

// Only the sort changed: all six are stored and written; the subreddit's listing, rows and
// posts follow them, also once the global settings change.
TEST_F(SubredditOptionsTest, ASaveStoresAllSixAndTheSubredditFollowsThem) {
  SubredditOptionsScreen* s = open_python();
  ASSERT_NE(s, nullptr);
  s->sorter->SetCurrent(6);  // "top weekly"
  click(s->save);

  ASSERT_EQ(g.redditdict.count("python"), 1u);
  const SubredditOptions& stored = g.redditdict.at("python");
  EXPECT_EQ(stored.sp, SortPreference::pair("top", "week"));
  EXPECT_EQ(stored.pf, "%flair %title by %author");
  EXPECT_EQ(stored.cf, "%author - %comment");
  EXPECT_EQ(stored.cs, "confidence");
  EXPECT_EQ(stored.ass, true);
  EXPECT_EQ(stored.limit, 50);
  Settings saved;
  accounts::restore_record(accounts::read_account_file(account_file()), saved);
  EXPECT_EQ(saved.redditdict, g.redditdict);
  expect_back_on_the_list(2);

  // The lookup goes by the name the object holds, never by a caption.
  EXPECT_EQ(w->unique(w->front_page().get(), &SubredditOptions::limit, 10), 10);
  auto shouted = std::make_shared<listings::SubredditSource>(g.reddit, "PYTHON");
  EXPECT_EQ(w->unique(shouted.get(), &SubredditOptions::limit, 10), 10);
  EXPECT_EQ(w->unique(g.subs.subreddits[2].get(), &SubredditOptions::limit, 10), 50);

  g.postformat = "%votes";
  g.comment_sort = "new";
  g.limit = 10;
  share_format_settings();
  server->clear_requests();
  w->view_subreddit(2);
  ASSERT_TRUE(wait_for_page());
  const auto asked = sent("r/python/top");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].query_value("t"), "week");
  EXPECT_EQ(asked[0].query_value("limit"), "50");
  EXPECT_THAT(rows(), testing::Contains("Accessible GUIs in Python? by friendly_fern"));

  w->creddit->SetCurrent(0);
  w->pre_thread(0);
  ASSERT_TRUE(harness::wait_until([&] { return !sent("comments/p4py").empty(); }));
  EXPECT_EQ(sent("comments/p4py")[0].query_value("sort"), "confidence");
}

TEST_F(SubredditOptionsTest, TheGlobalValuesStoreNothingAndAnEntryStaysUntilReset) {
  SubredditOptionsScreen* s = open_python();
  ASSERT_NE(s, nullptr);
  click(s->save);
  EXPECT_TRUE(g.redditdict.empty());
  EXPECT_TRUE(fs::exists(account_file())) << "the save writes the account all the same";
  expect_back_on_the_list(2);

  SubredditOptions own;
  own.limit = 100;
  g.redditdict["python"] = own;
  s = open_python();
  ASSERT_NE(s, nullptr);
  s->limits->SetCurrent(5);  // "50", the global page size
  click(s->save);
  EXPECT_EQ(g.redditdict.at("python").limit, 100)
      << "values equal to the global ones store nothing: the old entry stays";

  // The reset writes no file: the entry goes from it at the next write.
  fs::remove(account_file());
  s = open_python();
  ASSERT_NE(s, nullptr);
  s->pf->SetValue("");  // the controls are not read
  click(s->reset);
  EXPECT_TRUE(g.redditdict.empty());
  EXPECT_FALSE(fs::exists(account_file()));
  expect_back_on_the_list(2);
  // Escape on the list is its "Back.": home, where the list came from.
  ASSERT_TRUE(press(w, 0, WXK_ESCAPE));
  harness::pump();
  EXPECT_EQ(w->shown_panel.get(), w->homepanel.get());
}

TEST_F(SubredditOptionsTest, EscapeSavesWithTheChecks) {
  g.msp = true;
  SubredditOptionsScreen* s = open_python();
  ASSERT_NE(s, nullptr);
  s->pf->SetValue("  ");
  s->sorter->SetCurrent(1);
  ASSERT_TRUE(press(w, 0, WXK_ESCAPE));
  harness::pump();
  EXPECT_THAT(harness::spoken(), ElementsAre("Uh oh!: Something for post format is required."));
  EXPECT_EQ(w->subsetpanel.get(), s);
  EXPECT_TRUE(g.redditdict.empty());
  EXPECT_FALSE(fs::exists(account_file()));

  s->pf->SetValue("%title");
  ASSERT_TRUE(press(w, 0, WXK_ESCAPE));
  harness::pump();
  ASSERT_EQ(g.redditdict.count("python"), 1u);
  EXPECT_EQ(g.redditdict.at("python").pf, "%title");
  EXPECT_EQ(g.redditdict.at("python").sp, SortPreference::pair("hot", std::nullopt));
  EXPECT_EQ(shared_format_settings()->post_format_for("python"), "%title");
  expect_back_on_the_list(2);
}

TEST_F(SubredditOptionsTest, AFileThatCannotBeWrittenKeepsTheScreenAndTheEntry) {
  // The data folder is a file: nothing can be written into it.
  const fs::path blocked = root_ / "blocked";
  std::ofstream(blocked) << "x";
  g.path = blocked.string();
  SubredditOptionsScreen* s = open_python();
  ASSERT_NE(s, nullptr);
  s->limits->SetCurrent(0);
  {
    harness::Dialogs d;
    d.message(wxOK, "I could not save settings! I can not write to the file.");
    click(s->save);
  }
  EXPECT_EQ(harness::shown_dialogs().back().title, "Uh oh!");
  EXPECT_EQ(w->subsetpanel.get(), s);
  EXPECT_EQ(g.redditdict.at("python").limit, 10);
}

// A list from the lookup menu: the menu, kept in Mywin::panel, outlives the options screen and
// the list's "Back." shows it.
TEST_F(SubredditOptionsTest, AListFromTheLookupMenuStillLeadsBackToTheMenu) {
  w->run_reddit("Subreddits.");
  ASSERT_TRUE(w->panel);
  wxWindow* menu = w->panel.get();
  w->run_rlist(static_cast<long>(listings::Lookup::default_subreddits));
  ASSERT_TRUE(harness::wait_until([&] { return w->subreddits->GetItemCount() == 3; }));
  w->subreddits->SetCurrent(1);
  w->redditformat(w->subreddits->GetItemText(1).utf8_string());
  harness::pump();
  ASSERT_TRUE(w->subsetpanel);
  EXPECT_EQ(w->panel.get(), menu);
  click(w->subsetpanel->reset);
  expect_back_on_the_list(1);

  ASSERT_TRUE(press(w, 0, WXK_ESCAPE));
  harness::pump();
  EXPECT_EQ(w->shown_panel.get(), menu);
  EXPECT_TRUE(focused_in(w, w->rlist));
}

TEST_F(SubredditOptionsTest, TheScreenReaderSeesTheFieldsAndLists) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  open_python();
  harness::pump(300);
  const std::string dump = harness::accessibility_dump();
  SCOPED_TRACE(dump);
  EXPECT_THAT(dump, HasSubstr("\"Post Name Format.\""));
  EXPECT_THAT(dump, HasSubstr("\"Comment Name Format.\""));
  for (const char* list : {"Comment sort order.", "Default sort mode for submissions.",
                           "Number of posts that should be fetched."})
    EXPECT_THAT(dump, HasSubstr("table \"" + std::string(list) + "\"")) << list;
  EXPECT_THAT(dump, HasSubstr("push button \"Reset settings to default.\""));
}

}  // namespace
