// The subscriptions list and the lookup menu against the stand-in Reddit: their rows, the lookups
// a worker fills in, opening a subreddit and the ways back.
#include <wx/gauge.h>

#include "compose/screens/ask.h"
#include "listing_fixture.h"
#include "reddit/api.h"

namespace {

using listings_test::seed_posts;
using testing::ElementsAre;
using testing::HasSubstr;

class SubredditListTest : public ListingTest {
 protected:
  std::vector<std::string> subreddit_rows() const { return harness::list_rows(w->subreddits); }

  // The callback must return something because with_world passes its result on. The 0 has no use
  // here.
  void subscribe(const std::vector<std::string>& names) {
    server->with_world([&](standin::World& world) {
      for (const auto& name : names) world.subscribe(name, true);
      return 0;
    });
  }

  // The lookup menu, then its row `row`, waiting for the list to hold `rows` rows.
  void look_up(listings::Lookup row, size_t rows) {
    // Leaving a lookup list brings back the same menu, so a second lookup in one test must use it
    // instead of opening another.
    if (!w->panel) w->run_reddit("Subreddits.");
    // The enumerator's number is the row's position in the menu, which is why it can be passed as
    // the row.
    w->run_rlist(static_cast<long>(row));
    ASSERT_TRUE(harness::wait_until([&] { return subreddit_rows().size() == rows; }))
        << testing::PrintToString(subreddit_rows());
  }

  // Answers the next prompt with `answer` (empty: Cancel).
  static void answer_prompt(harness::Dialogs& dialogs, const std::string& answer) {
    // The prompt opens later, inside the call under test, when this function has already returned.
    // The answer is therefore captured by copy.
    dialogs.dialog<mkm>([answer](mkm& d) {
      d.SetValue(wxString::FromUTF8(answer));
      return answer.empty() ? wxID_CANCEL : wxID_OK;
    });
  }

  // Visible is not enough: the menu's list must hold the focus, and shown_panel must name this
  // panel. The null checks come first because both windows may be gone.
  bool menu_shown() const {
    return w->panel && w->panel->IsShown() && w->rlist && focused_in(w, w->rlist) &&
           w->shown_panel.get() == w->panel.get();
  }
};

TEST_F(SubredditListTest, MySubscriptionsListsTheFrontPageThenTheSubscriptionsByName) {
  w->run_reddit("My Subscriptions.");
  // Nothing waits here, so run_reddit must have the subscriptions in the list by the time it
  // returns. The lookups further down are filled in later and need wait_until.
  EXPECT_THAT(subreddit_rows(),
              ElementsAre("Front Page.", "Blind", "python", "screenreaders", "Back."));
  EXPECT_EQ(w->subreddits->GetFocusedItem(), 0);
  EXPECT_TRUE(w->subreddits->IsSelected(0));
  EXPECT_TRUE(focused_in(w, w->subreddits));
  EXPECT_FALSE(w->homepanel->IsShown());
  EXPECT_EQ(ui::accessible_name(w->subreddits), "Subreddits.");
  EXPECT_EQ(w->subreddits->GetColumnTitle(), "Subreddits.");
  EXPECT_EQ(g.subs.origin, SubredditScreens::kFromSubscriptions);
  // Five rows but four records: the front page has one, "Back." has none.
  ASSERT_EQ(g.subs.subreddits.size(), 4u);
  EXPECT_EQ(g.subs.subreddits[0]->display_name, "Front Page.");
  std::vector<std::string> buttons;
  // Going through the panel's children shows that this is the one button there, which a search by
  // label could not tell.
  for (wxWindow* child : w->subpanel->GetChildren())
    if (auto* b = dynamic_cast<wxButton*>(child)) buttons.push_back(b->GetLabel().utf8_string());
  EXPECT_THAT(buttons, ElementsAre("Unsubscribe from all."));

  // Escape is "Back.": home, its list focused, and nothing of the list left.
  press_real_key(w, GDK_KEY_Escape, GdkModifierType(0));
  harness::pump();
  EXPECT_TRUE(w->homepanel->IsShown());
  EXPECT_TRUE(focused_in(w, w->homelist));
  EXPECT_EQ(w->shown_panel.get(), w->homepanel.get());
  // The hidden panel may outlive the pump above, so the test waits until the pointer to it has
  // become null.
  ASSERT_TRUE(harness::wait_until([&] { return !w->subpanel; }));

  // Names sort without regard to case; with the member counts on, subreddits carry theirs.
  subscribe({"cherry", "Apple", "banana"});
  // The setting is read when the list is built, so it has to be on before the list is opened
  // again.
  g.sml = true;
  w->run_reddit("My Subscriptions.");
  // Blind tells the two orders apart: sorted by bytes, its capital B would put it before banana,
  // while without regard to case "ba" comes before "bl".
  EXPECT_THAT(
      subreddit_rows(),
      ElementsAre("Front Page.", "Apple - 100 subscribers.", "banana - 100 subscribers.",
                  "Blind - 24811 subscribers.", "cherry - 100 subscribers.",
                  "python - 1200000 subscribers.", "screenreaders - 5120 subscribers.", "Back."));
}

TEST_F(SubredditListTest, EverySubscriptionIsListedOverSeveralPages) {
  std::vector<std::string> many;
  // Starting at 1000 gives every name four digits, sub1000 to sub1146, so none repeats. With the
  // three subscriptions already there that makes 150.
  for (int i = 0; i < 147; ++i) many.push_back("sub" + std::to_string(1000 + i));
  subscribe(many);
  w->run_reddit("My Subscriptions.");
  EXPECT_EQ(subreddit_rows().size(), 152u);  // the front page, 150, "Back."
  // Two requests for 150 subscriptions show that the second page is asked for and that nothing is
  // asked after the last one.
  EXPECT_EQ(sent("subreddits/mine/subscriber").size(), 2u);
}

TEST_F(SubredditListTest, SubscriptionsThatCannotBeFetchedAreExplainedAndOnlyBackIsListed) {
  server->fail("GET", "subreddits/mine/subscriber", {.status = 500});
  {
    harness::Dialogs expected;
    // The box opens inside run_reddit, so its answer has to be in place before the call.
    expected.message(wxOK, "An error occurred while fetching your subscriptions.");
    w->run_reddit("My Subscriptions.");
  }
  EXPECT_THAT(subreddit_rows(), ElementsAre("Back."));
  EXPECT_TRUE(focused_in(w, w->subreddits));
  // The front page record is missing as well: a failed fetch leaves no partial list behind.
  EXPECT_TRUE(g.subs.subreddits.empty());
}

TEST_F(SubredditListTest, TheLookupMenuOffersItsTenRowsAndEscapeLeadsHome) {
  w->run_reddit("Subreddits.");
  EXPECT_THAT(harness::list_rows(w->rlist),
              ElementsAre("Default", "Popular", "Premium", "Recommended", "Search", "Random.",
                          "Moderated by you.", "New subreddit.", "a specific subreddit.", "Back."));
  EXPECT_TRUE(menu_shown());
  EXPECT_EQ(w->rlist->GetFocusedItem(), 0);
  EXPECT_EQ(ui::accessible_name(w->rlist), "Subreddit lookup options.");
  EXPECT_FALSE(w->homepanel->IsShown());
  // press returns whether the window took the key. The ASSERT keeps the check of the spoken help
  // from running when F1 did nothing.
  ASSERT_TRUE(press(w, 0, WXK_F1));
  EXPECT_THAT(harness::spoken(), ElementsAre(HasSubstr("ways to look up a sbureddit")));
  press_real_key(w, GDK_KEY_Escape, GdkModifierType(0));
  harness::pump();
  EXPECT_TRUE(w->homepanel->IsShown());
  EXPECT_TRUE(focused_in(w, w->homelist));
  EXPECT_FALSE(w->panel);

  // Its own "Back." row does the same.
  w->run_reddit("Subreddits.");
  // Row 9 is the last of the ten, counted from 0.
  enter_on(w->rlist, 9);
  EXPECT_TRUE(w->homepanel->IsShown());
  EXPECT_TRUE(focused_in(w, w->homelist));
  EXPECT_TRUE(harness::wait_until([&] { return !w->panel; }));
}

TEST_F(SubredditListTest, EachLookupListsWhatRedditAnswersSortedWithoutRegardToCase) {
  // One lookup with the path it must request and the full list it must show, "Back." included. The
  // length of `rows` also tells look_up how many rows to wait for.
  struct Case {
    listings::Lookup row;
    const char* path;
    std::vector<std::string> rows;
  };
  // One lower-case and one capital name make the order visible: sorted by bytes, Banana and Blind
  // would both come before apple.
  server->with_world([](standin::World& world) {
    world.add_to_list("popular", "apple");
    world.add_to_list("popular", "Banana");
    return 0;
  });
  const Case cases[] = {
      {listings::Lookup::popular,
       "subreddits/popular",
       {"apple, 100 subscribers", "Banana, 100 subscribers", "Blind, 24811 subscribers",
        "python, 1200000 subscribers", "screenreaders, 5120 subscribers", "Back."}},
      {listings::Lookup::default_subreddits,
       "subreddits/default",
       {"Blind, 24811 subscribers", "python, 1200000 subscribers", "Back."}},
      {listings::Lookup::premium,
       "subreddits/premium",
       {"screenreaders, 5120 subscribers", "Back."}},
      {listings::Lookup::moderated,
       "subreddits/mine/moderator",
       {"olvo4reddit, 312 subscribers", "Back."}},
  };
  // In a lookup the count follows a comma, "apple, 100 subscribers", where the subscriptions list
  // writes "Apple - 100 subscribers.".
  g.sml = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    look_up(c.row, c.rows.size());
    EXPECT_EQ(subreddit_rows(), c.rows);
    EXPECT_EQ(w->subreddits->GetFocusedItem(), 0);
    // back() is the newest request to that path.
    EXPECT_EQ(sent(c.path).back().query_value("limit"), "100");
    EXPECT_EQ(g.subs.origin, SubredditScreens::kFromLookup);
    // One less than the rows, as "Back." has no record. For popular that is 6 rows and 5 records.
    EXPECT_EQ(g.subs.subreddits.size(), c.rows.size() - 1);
    EXPECT_TRUE(w->subpanel->GetChildren().size() == 2) << "a label and the list, no button";
    // Each round has to end on the menu, since the next look_up picks its row there.
    w->force_home();
    harness::pump();
    EXPECT_TRUE(menu_shown());
    // After the list is left, id1 must read -1 again before the next round starts its own lookup.
    EXPECT_EQ(thread_pool.id1.load(), -1);
  }
}

TEST_F(SubredditListTest, ALookupThatCannotBeFetchedIsExplainedAndOnlyBackIsListed) {
  server->fail("GET", "subreddits/premium", {.status = 500});
  // The failure is reported after run_rlist has returned, so the expected box is kept alive until
  // the end of the test, not just around the call.
  harness::Dialogs expected;
  expected.message(wxOK, "An error occurred while fetching your requested subreddit list.");
  w->run_reddit("Subreddits.");
  w->run_rlist(static_cast<long>(listings::Lookup::premium));
  // Waiting for the row count would prove nothing: "Back." is listed from the start of a lookup,
  // so one row is there before the answer comes. The box marks the end.
  ASSERT_TRUE(harness::wait_until([] { return !harness::shown_dialogs().empty(); }));
  EXPECT_THAT(subreddit_rows(), ElementsAre("Back."));
  EXPECT_TRUE(g.subs.subreddits.empty());
}

TEST_F(SubredditListTest, ASecondLookupDuringTheFirstShowsOnlyItsOwnRows) {
  // Only a delay is set, with no error status: the request gets its normal answer, 400 ms late.
  server->fail("GET", "subreddits/default", {.delay_ms = 400});
  w->run_reddit("Subreddits.");
  w->run_rlist(static_cast<long>(listings::Lookup::default_subreddits));
  // The second lookup must not start until the first request has reached the server, or the two
  // would not overlap.
  ASSERT_TRUE(harness::wait_until([&] { return !sent("subreddits/default").empty(); }));
  look_up(listings::Lookup::premium, 2);
  ASSERT_TRUE(harness::settle());  // the first lookup's answer has come by now
  EXPECT_THAT(subreddit_rows(), ElementsAre("screenreaders", "Back."));
  // The records are checked besides the rows: a late answer could add to g.subs without showing in
  // the list, and rows and records would no longer match.
  EXPECT_EQ(g.subs.subreddits.size(), 1u);
}

TEST_F(SubredditListTest, EscapeDuringALookupReturnsToTheMenuAndNoRowComesLater) {
  server->fail("GET", "subreddits/default", {.delay_ms = 400});
  w->run_reddit("Subreddits.");
  w->run_rlist(static_cast<long>(listings::Lookup::default_subreddits));
  // The list opens at once with just "Back.", so there is a way out before anything has been
  // fetched.
  EXPECT_THAT(subreddit_rows(), ElementsAre("Back."));
  // A real key goes to whatever has the focus, so Escape must wait until the list has it.
  ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, w->subreddits); }));
  press_real_key(w, GDK_KEY_Escape, GdkModifierType(0));
  harness::pump();
  EXPECT_TRUE(menu_shown());
  // Another list opens meanwhile: the late answer reaches neither it nor the one left.
  w->run_reddit("My Subscriptions.");
  // settle lets the delayed answer arrive. Checked earlier, the rows would be right even if the
  // answer spoiled them afterwards.
  ASSERT_TRUE(harness::settle());
  EXPECT_THAT(subreddit_rows(),
              ElementsAre("Front Page.", "Blind", "python", "screenreaders", "Back."));
  EXPECT_EQ(g.subs.subreddits.size(), 4u);
}

TEST_F(SubredditListTest, RandomAndANamedSubredditGiveOneRow) {
  // Two rows: the one subreddit found and "Back.".
  look_up(listings::Lookup::random, 2);
  EXPECT_THAT(subreddit_rows(), ElementsAre("Blind", "Back."));  // the redirect's subreddit
  EXPECT_EQ(sent("r/random").size(), 1u);
  // This returns to the menu, which look_up then uses again.
  w->force_home();

  {
    // The prompt for the name opens inside run_rlist, so the answer is queued before the lookup
    // starts.
    harness::Dialogs answers;
    answer_prompt(answers, "python");
    look_up(listings::Lookup::specific, 2);
  }
  EXPECT_THAT(subreddit_rows(), ElementsAre("python", "Back."));
  w->force_home();

  // An unknown name is explained, and the menu stays.
  {
    harness::Dialogs answers;
    answer_prompt(answers, "nosuchplace");
    answers.message(wxOK, "I couldn't find a subreddit by that name.");
    // look_up would not do here: no list opens, and it would wait for rows that never come.
    w->run_rlist(static_cast<long>(listings::Lookup::specific));
  }
  EXPECT_TRUE(menu_shown());
  EXPECT_FALSE(w->subpanel);
}

TEST_F(SubredditListTest, ANameNobodyHasOrARateLimitIsExplainedInWordsAndNotReported) {
  // The closing sentence of both boxes below. It starts with a space because it follows directly
  // on the error's own words.
  const std::string kNoNeed =
      " The developer probably doesn't need to know about this, though feel free to let him know "
      "if it's troubling you!";
  w->run_reddit("Subreddits.");
  // Reddit redirects a name nobody has to its subreddit search.
  {
    harness::Dialogs answers;
    answer_prompt(answers, "nosuchplace");
    answers.message(wxOK, "I couldn't find a subreddit by that name.");
    w->run_rlist(static_cast<long>(listings::Lookup::specific));
  }
  // The expectation above holds only the opening words of the box. Comparing the whole text proves
  // that the cause and the closing sentence are there and nothing else.
  EXPECT_EQ(harness::shown_dialogs().back().message.utf8_string(),
            "I couldn't find a subreddit by that name. Extra information: Not found. Has this "
            "been deleted?" +
                kNoNeed);

  // Asked too often, Reddit answers a whole web page: the box has its words, no markup.
  server->rate_limit("GET", "r/python/about");
  {
    harness::Dialogs answers;
    answer_prompt(answers, "python");
    answers.message(wxOK, "I couldn't find a subreddit by that name.");
    w->run_rlist(static_cast<long>(listings::Lookup::specific));
  }
  // The page's words are long, so only the two ends are compared, and the search for brackets and
  // braces covers everything between them.
  const std::string box = harness::shown_dialogs().back().message.utf8_string();
  EXPECT_THAT(box, testing::StartsWith(
                       "I couldn't find a subreddit by that name. Extra information: There are "
                       "too many things going on. Try again later. Too Many Requests(429)(whoa "
                       "there, pardner! we're sorry, but you appear to be a bot"));
  EXPECT_THAT(box, testing::EndsWith("to avoid seeing this message.)" + kNoNeed));
  EXPECT_EQ(box.find_first_of("<>{}"), std::string::npos) << box;
  EXPECT_TRUE(menu_shown());
}

TEST_F(SubredditListTest, RecommendedAsksForSubredditsLikeThoseOfTheFeed) {
  // The feed is what the recommendations start from: its two subreddits, Blind and screenreaders,
  // become the last part of the requested path.
  g.stream = reddit::multi(*g.reddit, "olvo_tester", "ZuvoRuzUvevavFeed");
  look_up(listings::Lookup::recommended, 3);
  EXPECT_THAT(subreddit_rows(), ElementsAre("olvo4reddit", "python", "Back."));
  auto asked = sent("api/recommend/sr/Blind,screenreaders");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].query_value("omit"), "");
  // Known by name only: without the counts nothing more is asked; with them, one request each.
  EXPECT_TRUE(sent("r/python/about").empty());
  w->force_home();
  g.sml = true;
  look_up(listings::Lookup::recommended, 3);
  EXPECT_THAT(subreddit_rows(),
              ElementsAre("olvo4reddit, 312 subscribers", "python, 1200000 subscribers", "Back."));
  EXPECT_EQ(sent("r/python/about").size(), 1u);
}

TEST_F(SubredditListTest, AnEmptyAnswerToAnyPromptChangesNothing) {
  const listings::Lookup asking[] = {listings::Lookup::search, listings::Lookup::new_subreddit,
                                     listings::Lookup::specific};
  w->run_reddit("Subreddits.");
  // Opening the menu may have sent requests of its own. Clearing them here makes the empty log at
  // the end speak for the prompts alone.
  server->clear_requests();
  for (listings::Lookup row : asking) {
    SCOPED_TRACE(static_cast<int>(row));
    // Two ways to give nothing: Cancel, and OK with the field left as it was. Both must stop
    // before any request is sent.
    for (bool cancel : {true, false}) {
      harness::Dialogs answers;
      answers.dialog<mkm>([cancel](mkm&) { return cancel ? wxID_CANCEL : wxID_OK; });
      w->run_rlist(static_cast<long>(row));
    }
    EXPECT_TRUE(menu_shown());
    EXPECT_FALSE(w->subpanel);
  }
  EXPECT_TRUE(server->requests().empty());
}

TEST_F(SubredditListTest, SearchAsksForTheAnswer) {
  {
    harness::Dialogs answers;
    answer_prompt(answers, "READER");
    look_up(listings::Lookup::search, 2);
  }
  EXPECT_THAT(subreddit_rows(), ElementsAre("screenreaders", "Back."));
  // The answer goes out as typed, in capitals, though the subreddit it finds is written in lower
  // case.
  EXPECT_EQ(sent("subreddits/search").back().query_value("q"), "READER");
}

TEST_F(SubredditListTest, ANewSubredditIsCreatedOrRefusedAndTheMenuStays) {
  // With msp on the result is spoken, with it off it comes in a message box. The test uses one
  // setting for the success and the other for the refusal.
  g.msp = true;
  w->run_reddit("Subreddits.");
  {
    harness::Dialogs answers;
    answer_prompt(answers, "mysub");
    w->run_rlist(static_cast<long>(listings::Lookup::new_subreddit));
  }
  auto asked = server->requests_to("POST", "api/site_admin");
  ASSERT_EQ(asked.size(), 1u);
  // The prompt asks for a name only. The title repeats it, and the remaining fields are fixed
  // values.
  for (auto [field, value] :
       std::vector<std::pair<std::string, std::string>>{{"name", "mysub"},
                                                        {"title", "mysub"},
                                                        {"link_type", "any"},
                                                        {"type", "public"},
                                                        {"wikimode", "disabled"},
                                                        {"api_type", "json"}}) {
    EXPECT_EQ(asked[0].form_value(field), value) << field;
  }
  EXPECT_THAT(harness::spoken(), ElementsAre("Great!: Subreddit created!"));
  EXPECT_TRUE(menu_shown());
  EXPECT_FALSE(w->subpanel);

  // The name is taken now: Reddit's refusal comes in a 200 reply.
  g.msp = false;
  {
    harness::Dialogs answers;
    answer_prompt(answers, "mysub");
    answers.message(wxOK, "I couldn't create that subreddit.");
    w->run_rlist(static_cast<long>(listings::Lookup::new_subreddit));
  }
  // A second request shows that the refusal is the server's reply, not a check made before
  // sending.
  EXPECT_EQ(server->requests_to("POST", "api/site_admin").size(), 2u);
  EXPECT_TRUE(menu_shown());
}

TEST_F(SubredditListTest, ASubredditOpensItsListingWhoseBackReturnsToTheList) {
  seed_posts(*server, 1, "python");
  w->run_reddit("My Subscriptions.");
  // The current subreddit is remembered so that choosing "Back." can be shown to leave it alone.
  auto before = g.subr;
  enter_on(w->subreddits, 4);  // "Back." selected first: the current subreddit stays
  EXPECT_EQ(g.subr, before);
  // "Back." has closed the list, so it is opened anew.
  w->run_reddit("My Subscriptions.");
  // Row 2 is python, after the front page and Blind.
  enter_on(w->subreddits, 2);
  ASSERT_TRUE(wait_for_page());
  EXPECT_EQ(w->backto, ListingScreens::kBackToSubredditList);
  EXPECT_EQ(g.subr->display_name, "python");
  // Hidden, not destroyed: the listing's Escape shows this same panel again with row 2 still
  // focused.
  EXPECT_FALSE(w->subpanel->IsShown());
  press_real_key(w, GDK_KEY_Escape, GdkModifierType(0));
  harness::pump();
  EXPECT_TRUE(w->subpanel->IsShown());
  EXPECT_TRUE(focused_in(w, w->subreddits));
  EXPECT_EQ(w->subreddits->GetFocusedItem(), 2);

  // The front page row opens the front page, named as a source without a title.
  enter_on(w->subreddits, 0);
  ASSERT_TRUE(wait_for_page());
  EXPECT_EQ(ui::accessible_name(w->creddit), "Front Page");
  w->pre_thread({});
  harness::pump();
  EXPECT_TRUE(focused_in(w, w->subreddits));
}

TEST_F(SubredditListTest, BackOfALookupListShowsTheMenuOrHomeWhenTheMenuIsGone) {
  // This lookup gives screenreaders in row 0 and "Back." in row 1, the rows used below.
  look_up(listings::Lookup::premium, 2);
  enter_on(w->subreddits, 0);
  ASSERT_TRUE(wait_for_page());
  w->pre_thread({});  // the listing's Escape: the lookup list again
  harness::pump();
  EXPECT_TRUE(focused_in(w, w->subreddits));
  enter_on(w->subreddits, 1);  // "Back."
  EXPECT_TRUE(menu_shown());

  // A menu that no longer exists is never shown: the home screen comes instead.
  look_up(listings::Lookup::premium, 2);
  // The menu is destroyed while the list opened from it is still up. The pump lets the destruction
  // finish before "Back." looks for the menu.
  w->panel->Destroy();
  harness::pump();
  enter_on(w->subreddits, 1);
  EXPECT_TRUE(w->homepanel->IsShown());
  EXPECT_TRUE(focused_in(w, w->homelist));
  EXPECT_EQ(w->shown_panel.get(), w->homepanel.get());
}

// "Unsubscribe from all." on the subscriptions list: after Yes, the gauge while a worker drops
// them one a pause, then the list again.
class UnsubscribeAllTest : public SubredditListTest {
 protected:
  void SetUp() override {
    // The base has to run first, as it provides the window used in the next lines.
    SubredditListTest::SetUp();
    // The worker waits this long between two subscriptions. The pause keeps each gauge value up
    // long enough to be noticed and leaves a test time to act between two requests.
    w->unsubscribe_pause = std::chrono::milliseconds(250);
    w->run_reddit("My Subscriptions.");
    // Any row but 0 will do: a list rebuilt from scratch focuses row 0, so row 2 shows that the
    // old one came back.
    w->subreddits->SetCurrent(2);
  }

  void press_unsubscribe(int answer) {
    // The question is asked during the click, so the answer must be waiting before it.
    harness::Dialogs answers;
    answers.message(answer, "Are you sure you wish to unsubscribe from all your subreddits?");
    harness::click(subreddit_button());
  }

  // The list's panel has a single button, so the first one found is the right one. Without any
  // button the result is null.
  wxButton* subreddit_button() const {
    for (wxWindow* child : w->subpanel->GetChildren())
      if (auto* b = dynamic_cast<wxButton*>(child)) return b;
    return nullptr;
  }

  std::vector<standin::Recorded> unsubscriptions() const {
    return server->requests_to("POST", "api/subscribe");
  }

  // Waits for the list to come back, noting every value the gauge showed meanwhile.
  std::vector<int> watch_gauge() {
    std::vector<int> shown;
    harness::wait_until(
        [&] {
          // The order matters: the gauge may not exist, and back() on an empty vector is
          // undefined, so empty() is tested before it.
          if (w->progress && (shown.empty() || shown.back() != w->progress->GetValue()))
            shown.push_back(w->progress->GetValue());
          return !w->lpanel && w->subpanel->IsShown();
        },
        10000);
    return shown;
  }
};

TEST_F(UnsubscribeAllTest, NoChangesNothing) {
  press_unsubscribe(wxNO);
  // A request sent by mistake would come from a worker, so it gets 100 ms to show up before the
  // log is checked.
  harness::pump(100);
  EXPECT_TRUE(unsubscriptions().empty());
  EXPECT_FALSE(w->lpanel);
  EXPECT_TRUE(w->subpanel->IsShown());
  EXPECT_TRUE(focused_in(w, w->subreddits));
}

TEST_F(UnsubscribeAllTest, YesDropsEverySubscriptionBehindTheGauge) {
  press_unsubscribe(wxYES);
  ASSERT_TRUE(w->lpanel);
  EXPECT_FALSE(w->subpanel->IsShown());
  EXPECT_EQ(w->shown_panel.get(), w->lpanel.get());
  EXPECT_EQ(ui::accessible_name(w->progress), "Progress.");
  // Meanwhile F1 says where the user is, and Escape does nothing.
  ASSERT_TRUE(press(w, 0, WXK_F1));
  EXPECT_THAT(harness::spoken(),
              ElementsAre("This is a confirmation screen. Use your tab key and enter key to "
                          "navigate it."));
  // false means that the window did not take the key. The real key press after it goes the whole
  // way through the toolkit.
  EXPECT_FALSE(press(w, 0, WXK_ESCAPE));
  press_real_key(w, GDK_KEY_Escape, GdkModifierType(0));
  EXPECT_TRUE(w->lpanel && w->lpanel->IsShown());

  const std::vector<int> shown = watch_gauge();
  // Three subscriptions move the gauge by thirds, rounded down: 100 / 3 is 33 and 200 / 3 is 66. A
  // superset is asked for because a starting value may be seen as well.
  EXPECT_THAT(shown, testing::IsSupersetOf({33, 66})) << testing::PrintToString(shown);
  EXPECT_EQ(shown.back(), 100);
  // Three and not four: the front page row is no subscription and must not be sent.
  ASSERT_EQ(unsubscriptions().size(), 3u);
  for (const auto& sent : unsubscriptions()) EXPECT_EQ(sent.form_value("action"), "unsub");
  EXPECT_EQ(unsubscriptions()[2].form_value("sr_name"), "screenreaders");
  // The list comes back as it was, focused where it was.
  EXPECT_TRUE(focused_in(w, w->subreddits));
  EXPECT_EQ(w->subreddits->GetFocusedItem(), 2);
  // Still five rows, although nothing is subscribed to any more: the old list is shown again
  // without being fetched.
  EXPECT_EQ(subreddit_rows().size(), 5u);
  EXPECT_TRUE(harness::shown_dialogs().size() == 1) << "the question alone";
}

TEST_F(UnsubscribeAllTest, AFailedUnsubscriptionStopsTheJobAndIsExplained) {
  press_unsubscribe(wxYES);
  // The failure is set only after the first request has been received, so that one succeeds and
  // the second is refused.
  ASSERT_TRUE(harness::wait_until([&] { return unsubscriptions().size() == 1; }));
  server->fail("POST", "api/subscribe", {.status = 500});
  {
    harness::Dialogs expected;
    expected.message(wxOK, "An error occurred while unsubscribing from your subreddits.");
    // Used here just to wait for the list. The gauge values are not needed.
    watch_gauge();
  }
  // Longer than the 250 ms pause, so a third request would have been sent by now if the worker had
  // gone on.
  harness::pump(400);
  EXPECT_EQ(unsubscriptions().size(), 2u) << "the third is never sent";
  EXPECT_TRUE(w->subpanel->IsShown());
  EXPECT_TRUE(focused_in(w, w->subreddits));
}

TEST_F(UnsubscribeAllTest, TheScreenReaderSeesTheGauge) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  // With the usual 250 ms the gauge could move on or be gone before the dump. Two seconds outlast
  // the 300 ms given to the accessibility tree.
  w->unsubscribe_pause = std::chrono::milliseconds(2000);
  press_unsubscribe(wxYES);
  harness::pump(300);
  const std::string dump = harness::accessibility_dump();
  EXPECT_THAT(dump, HasSubstr("progress bar \"Progress.\"")) << dump;
}

TEST_F(SubredditListTest, TheScreenReaderSeesTheSubredditListAndItsButton) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  w->run_reddit("My Subscriptions.");
  // The accessibility tree is updated through events, so they get some time before it is read.
  harness::pump(300);
  const std::string dump = harness::accessibility_dump();
  SCOPED_TRACE(dump);
  EXPECT_THAT(dump, HasSubstr("table \"Subreddits.\""));
  EXPECT_THAT(dump, HasSubstr("table cell \"screenreaders\""));
  EXPECT_THAT(dump, HasSubstr("push button \"Unsubscribe from all.\""));
}

}  // namespace
