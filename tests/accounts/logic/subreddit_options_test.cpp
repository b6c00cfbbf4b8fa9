// The per-subreddit options without windows: the look-up, the values a screen opens with, and
// what a save stores.
#include "core/logic/subreddit_options.h"

#include <gmock/gmock.h>

#include "accounts/logic/subreddit_options_form.h"

namespace {

// Checks how one subreddit's options are looked up, opened and saved on top of the global
// settings. A look-up takes a key from the subreddit's entry if it is set there and the global
// value otherwise, and the opening values are a full set built by the same rule. On a save,
// chosen_options lays the form over a set of values, and store_options writes the result to the
// dictionary only if it differs from the global set passed with it. The helper gives Settings
// whose sort is already a pair.
Settings globals() {
  Settings s;
  s.sort_preference = SortPreference::pair("new", std::nullopt);
  return s;
}

TEST(SubredditOptions, TheLookUpIsExactAndFallsBackKeyByKey) {
  Settings s = globals();
  // The entry gets just two keys, so its template must still come from the global settings. The
  // look-up for ass passes true as the fallback, so a stored false must not be mistaken for a
  // missing key.
  s.redditdict["python"].sp = SortPreference::pair("top", "week");
  s.redditdict["python"].ass = false;
  struct Case {
    const char* name;
    const char* pf;
    bool ass;
    const char* sort;
  } const cases[] = {
      {"python", "%flair %title by %author", false, "top"},  // a key the entry lacks: global
      {"PYTHON", "%flair %title by %author", true, "new"},   // letter case counts
      {"", "%flair %title by %author", true, "new"},         // no name of its own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(options::option_or(s.redditdict, c.name, &SubredditOptions::pf, s.postformat), c.pf);
    EXPECT_EQ(options::option_or(s.redditdict, c.name, &SubredditOptions::ass, true), c.ass);
    EXPECT_EQ(
        options::option_or(s.redditdict, c.name, &SubredditOptions::sp, s.sort_preference).sort,
        c.sort);
  }
}

TEST(SubredditOptions, TheScreenOpensWithEveryKeyAndTheSortAsAPair) {
  Settings s;  // before log-in the sort is the text "new"
  s.limit = 75;
  s.redditdict["books"].cs = "old";
  const SubredditOptions opened = options::effective_options(s, "books");
  EXPECT_EQ(opened.pf, s.postformat);
  EXPECT_EQ(opened.cf, s.comment_format);
  EXPECT_EQ(opened.cs, "old");
  // Neither the entry nor this test sets this key; it opens as true.
  EXPECT_EQ(opened.ass, true);
  EXPECT_EQ(opened.sp, SortPreference::pair("new", std::nullopt));
  EXPECT_EQ(opened.limit, 75);
}

TEST(SubredditOptions, ASaveStoresAllSixOnlyWhenSomethingDiffers) {
  const Settings s = globals();
  const SubredditOptions global = options::global_options(s);
  // This form repeats the global values in its own terms, such as the limit as the text "50", so
  // the first save has nothing to store.
  accounts::SubredditOptionsForm form{.pf = s.postformat,
                                      .cf = s.comment_format,
                                      .commentsort = "confidence",
                                      .ast = true,
                                      .sorter = "new",
                                      .limits = "50"};
  options::Dict dict;
  EXPECT_FALSE(
      accounts::store_options(dict, "python", accounts::chosen_options(form, global), global));
  // A refused save must not leave even an empty entry behind.
  EXPECT_TRUE(dict.empty());
  // Equal to a global sort that is still a plain text: the same sort.
  Settings before_login;
  EXPECT_FALSE(accounts::store_options(dict, "python", accounts::chosen_options(form, global),
                                       options::global_options(before_login)));

  form.sorter = "top weekly";
  EXPECT_TRUE(
      accounts::store_options(dict, "python", accounts::chosen_options(form, global), global));
  // The entry is now a full copy. Since look-ups prefer the entry's keys, later changes to the
  // global values no longer reach "python", even for the five options that were left as they were.
  const SubredditOptions& stored = dict.at("python");
  EXPECT_EQ(stored.sp, SortPreference::pair("top", "week"));
  EXPECT_EQ(stored.pf, s.postformat);
  EXPECT_EQ(stored.cf, s.comment_format);
  EXPECT_EQ(stored.cs, "confidence");
  EXPECT_EQ(stored.ass, true);
  EXPECT_EQ(stored.limit, 50);
}

TEST(SubredditOptions, AListWithoutAChosenRowKeepsTheOpeningValue) {
  SubredditOptions opened;
  opened.pf = "%title";
  opened.cf = "%comment";
  opened.cs = "q&a";
  opened.ass = true;
  opened.sp = SortPreference::pair("controversial", std::nullopt);
  opened.limit = 75;
  // The three list fields are left out and so mean no chosen row. The templates and the check box
  // have no such state: ast replaces the opening true with false.
  accounts::SubredditOptionsForm form{.pf = "%votes %title", .cf = "%comment", .ast = false};
  SubredditOptions chosen = accounts::chosen_options(form, opened);
  EXPECT_EQ(chosen.pf, "%votes %title");
  EXPECT_EQ(chosen.cs, "q&a");
  EXPECT_EQ(chosen.ass, false);
  EXPECT_EQ(chosen.sp, opened.sp);
  EXPECT_EQ(chosen.limit, 75);

  form.limits = "100";
  form.commentsort = "top";
  form.sorter = "controversial daily";
  // The opening values are passed again, not the earlier result, so each call stands on its own.
  chosen = accounts::chosen_options(form, opened);
  EXPECT_EQ(chosen.limit, 100);
  EXPECT_EQ(chosen.cs, "top");
  EXPECT_EQ(chosen.sp, SortPreference::pair("controversial", "day"));
}

}  // namespace
