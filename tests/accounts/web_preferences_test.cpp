// The Reddit web preferences screen and the sound preview, opened from the home list.
#include <wx/button.h>

#include "accounts/screens/web_preferences_screen.h"
#include "core/ui/accessible.h"
#include "core/ui/report_list.h"
#include "settings_fixture.h"

namespace {

using nlohmann::json;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

class WebPreferencesTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // The third element decides the options: false gives True and False, true keeps the row out of
    // the list, a number gives steps up to it, and an array gives its own entries. Four rows
    // therefore make three list entries, and list row 1 is min_score, not x.
    g.prefs = json::parse(R"([
      ["over_18", "Adult", false],
      ["x", "X", true],
      ["min_score", "Score", 25],
      ["lang", "Lang", ["en", "de"]]
    ])");
    // 11 falls between two of the options offered for min_score, so no row matches it and the
    // first is selected; "de" is the second entry of its array and must open on index 1.
    g.user_prefs = {{"over_18", true}, {"min_score", 11}, {"lang", "de"}};
  }

  // The pointer is borrowed from the window and is null if the command opened no screen, so
  // callers check it before use.
  WebPreferencesScreen* open_prefs() {
    w->run_reddit("Web Preferences.");
    harness::pump();
    return w->prefspanel.get();
  }

  // The preference list's row `row`, as the arrow keys select it.
  void select(WebPreferencesScreen* s, long row) {
    s->preflist->SetFocus();
    // Real keys go to whatever holds the focus, so the keys below must wait for it. A failure here
    // leaves this helper alone; the calling test goes on.
    ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, s->preflist); }));
    const long from = s->preflist->GetFocusedItem();
    // At most one of the two loops runs: from row 2 to row 0 the first is skipped and the second
    // presses Up twice.
    for (long i = from; i < row; ++i) press_real_key(w, GDK_KEY_Down, GdkModifierType(0));
    for (long i = from; i > row; --i) press_real_key(w, GDK_KEY_Up, GdkModifierType(0));
    harness::pump();
  }

  std::vector<json> patches() {
    std::vector<json> sent;
    // The body is a form whose "json" field holds the document. Parsing it keeps the types apart,
    // so a sent false differs from a sent "False".
    for (const auto& r : server->requests_to("PATCH", "api/v1/me/prefs"))
      sent.push_back(json::parse(r.form_value("json")));
    return sent;
  }
};

TEST_F(WebPreferencesTest, OpensOnTheFirstPreferenceWithItsCurrentOption) {
  WebPreferencesScreen* s = open_prefs();
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(w->homepanel->IsShown());
  EXPECT_EQ(w->shown_panel.get(), s);
  EXPECT_THAT(harness::list_rows(s->preflist), ElementsAre("Adult", "Score", "Lang"))
      << "true is no choice";
  EXPECT_TRUE(focused_in(w, s->preflist));
  EXPECT_EQ(s->preflist->GetFocusedItem(), 0);
  EXPECT_THAT(harness::list_rows(s->preflist2), ElementsAre("True", "False"));
  EXPECT_EQ(s->preflist2->GetFocusedItem(), 0);
  EXPECT_TRUE(s->preflist2->IsSelected(0));
  EXPECT_EQ(s->preflist->GetColumnTitle(), "List of Preferences.");
  EXPECT_EQ(ui::accessible_name(s->preflist), "List of preferences.");

  // Moving on refills the options under the same heading, the current one selected.
  select(s, 1);
  // The options are the tenths of 25 with the fraction dropped: 25 * 1 / 10 gives 2, 25 * 3 / 10
  // gives 7, and 25 * 10 / 10 gives 25.
  EXPECT_THAT(harness::list_rows(s->preflist2),
              ElementsAre("2", "5", "7", "10", "12", "15", "17", "20", "22", "25"));
  EXPECT_EQ(s->preflist2->GetFocusedItem(), 0) << "11 is no option";
  EXPECT_EQ(s->preflist2->GetColumnTitle(), "Preference options.");
  select(s, 2);
  EXPECT_THAT(harness::list_rows(s->preflist2), ElementsAre("en", "de"));
  EXPECT_EQ(s->preflist2->GetFocusedItem(), 1);
  EXPECT_TRUE(focused_in(w, s->preflist)) << "the focus stays on the preferences";

  ASSERT_TRUE(press(w, 0, WXK_F1));
  EXPECT_THAT(harness::spoken(),
              ElementsAre(StartsWith("This screen affects your preferences as stored by Reddit.")));
  ASSERT_TRUE(press(w, 0, WXK_ESCAPE));
  EXPECT_EQ(w->shown_panel.get(), w->homepanel.get());
  EXPECT_TRUE(focused_in(w, w->homelist));
  // Browsing preferences and leaving the screen send nothing; a request takes Enter on an option.
  EXPECT_TRUE(patches().empty());
}

TEST_F(WebPreferencesTest, EnterSendsTheOptionAsItsKindAndKeepsIt) {
  g.msp = true;
  WebPreferencesScreen* s = open_prefs();
  ASSERT_NE(s, nullptr);
  enter_on(s->preflist2, 1);  // "False"
  EXPECT_THAT(patches(), ElementsAre(json{{"over_18", false}}));
  EXPECT_THAT(harness::spoken(), ElementsAre("Okay!: Preference updated!"));
  EXPECT_EQ(g.user_prefs["over_18"], false);
  // Going away and back makes the screen refill the options from the stored values, so index 1
  // below shows that the choice was kept and is not just a leftover selection.
  select(s, 1);
  select(s, 0);
  EXPECT_EQ(s->preflist2->GetFocusedItem(), 1) << "the value sent is the current one";

  select(s, 1);
  // Index 3 in 2, 5, 7, 10 is "10", which goes out as a number, while "en" below stays a string.
  // Each request carries the changed preference alone.
  enter_on(s->preflist2, 3);  // "10"
  select(s, 2);
  enter_on(s->preflist2, 0);  // "en"
  EXPECT_THAT(patches(),
              ElementsAre(json{{"over_18", false}}, json{{"min_score", 10}}, json{{"lang", "en"}}));
  EXPECT_EQ(server->with_world([](standin::World& world) { return world.prefs(); })["min_score"],
            10)
      << "Reddit keeps what it was sent";
}

TEST_F(WebPreferencesTest, AFailedUpdateIsExplainedAndChangesNothing) {
  server->fail("PATCH", "api/v1/me/prefs", {.status = 500});
  WebPreferencesScreen* s = open_prefs();
  ASSERT_NE(s, nullptr);
  // A full copy, so the later comparison covers every stored preference and not just the one being
  // changed.
  const json before = g.user_prefs;
  {
    harness::Dialogs d;
    d.message(wxOK, "An error cropped up and the update failed.");
    enter_on(s->preflist2, 1);
  }
  EXPECT_THAT(harness::shown_dialogs().back().message.utf8_string(),
              StartsWith("An error cropped up and the update failed."));
  EXPECT_EQ(g.user_prefs, before);
  EXPECT_EQ(w->prefspanel.get(), s);
}

TEST_F(WebPreferencesTest, AnEmptyTableGivesTwoEmptyLists) {
  g.prefs = json::array();
  WebPreferencesScreen* s = open_prefs();
  ASSERT_NE(s, nullptr);
  EXPECT_THAT(harness::list_rows(s->preflist), IsEmpty());
  EXPECT_THAT(harness::list_rows(s->preflist2), IsEmpty());
  // Called directly, because an empty list has no row on which Enter could be pressed.
  w->update_pref(0);
  EXPECT_TRUE(patches().empty());
}

using SoundPreviewTest = SettingsTest;

TEST_F(SoundPreviewTest, NoSoundsKeepsTheHomeScreen) {
  g.pack = "No sounds.";
  g.msp = true;
  w->run_reddit("Learn Sounds.");
  EXPECT_THAT(harness::spoken(),
              ElementsAre("Uh oh!: You have selected for no sounds to be played."));
  // The refusal comes before any screen is made, so the home screen has nothing to return from.
  EXPECT_FALSE(w->soundspanel);
  EXPECT_TRUE(w->homepanel->IsShown());
}

TEST_F(SoundPreviewTest, EachRowPlaysItsSoundFromThePackInUse) {
  w->run_reddit("Learn Sounds.");
  harness::pump();
  SoundPreviewScreen* s = w->soundspanel.get();
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(w->homepanel->IsShown());
  EXPECT_THAT(harness::list_rows(s->soundslist),
              ElementsAre("Misspelling", "clear vote", "up vote", "down vote", "new comment",
                          "new message", "new submission"));
  EXPECT_TRUE(focused_in(w, s->soundslist));
  EXPECT_EQ(s->soundslist->GetFocusedItem(), 0);
  EXPECT_EQ(ui::accessible_name(s->soundslist), "Sounds.");

  harness::audio().set_duration_ms(60000);  // still playing when the next row is chosen
  // Row labels and file names differ: row 6 plays new_submission.ogg, and row 0, "Misspelling",
  // plays badword.ogg.
  enter_on(s->soundslist, 6);
  enter_on(s->soundslist, 0);
  EXPECT_THAT(harness::played(), ElementsAre("sounds/packs/default/new_submission.ogg",
                                             "sounds/packs/default/badword.ogg"));
  std::vector<std::string> stops;
  for (const auto& e : harness::audio().events())
    if (e.what == "stop") stops.push_back(e.source);
  // One stop for two sounds: starting the second cuts off the first, and the second is still
  // playing when the events are read.
  EXPECT_THAT(stops, ElementsAre("sounds/packs/default/new_submission.ogg"));

  EXPECT_EQ(command_for(w, 0, WXK_ESCAPE), -1) << "Escape does nothing here";
  ASSERT_TRUE(press(w, 0, WXK_F1));
  EXPECT_EQ(harness::spoken().back(),
            "this is the learn sounds screen. Press enter on a sound in the list to hear its "
            "sound. to go back, go to the bottom of the list.");

  harness::click(s->close);
  harness::pump();
  EXPECT_EQ(w->shown_panel.get(), w->homepanel.get());
  EXPECT_TRUE(focused_in(w, w->homelist));
}

TEST_F(SoundPreviewTest, TheScreenReaderSeesTheSoundsList) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  w->run_reddit("Learn Sounds.");
  harness::pump(300);
  const std::string dump = harness::accessibility_dump();
  // Prints the whole dump with a failed expectation, which otherwise would show just the text
  // searched for.
  SCOPED_TRACE(dump);
  EXPECT_THAT(dump, testing::HasSubstr("table \"Sounds.\""));
  EXPECT_THAT(dump, testing::HasSubstr("table cell \"new submission\""));
  EXPECT_THAT(dump, testing::HasSubstr("push button \"Close.\""));
}

}  // namespace
