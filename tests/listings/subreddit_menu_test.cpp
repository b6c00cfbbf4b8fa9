// The subreddit list's menu against the stand-in: its rows, subscribing, the description, the
// moderators and a message to them.
#include <wx/menu.h>

#include "accounts/screens/subreddit_options_screen.h"
#include "compose/screens/ask.h"
#include "core/ui/popup_menu.h"
#include "core/ui/rendered_text.h"
#include "harness/menus.h"
#include "inbox/screens/redditors_screen.h"
#include "listing_fixture.h"
#include "reddit/api.h"
#include "standin/client_config.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// The base answers popup menus in the user's place: it keeps the rows of each one in `menus` and
// picks the row named by `choice`. A test therefore sets the choice first, opens the menu on a
// row, and then looks at the requests, the speech or the screen that followed.
class SubredditMenuTest : public harness::AnsweredMenus<ListingTest> {
 protected:
  void SetUp() override {
    AnsweredMenus::SetUp();
    // The feed is needed because unsubscribing also takes the subreddit out of it. It is built
    // from g.reddit, which the base SetUp must have provided.
    g.stream = reddit::multi(*g.reddit, "olvo_tester", "ZuvoRuzUvevavFeed");
  }

  // The menu on row `row` of the subreddit list, as the user selects the row and asks for it,
  // choosing `chosen` (empty: closing it).
  void menu_on(long row, const std::string& chosen = "") {
    choice = chosen;
    w->subreddits->SetCurrent(row);
    w->change_subreddit(row);
    w->redditcontext(row);
    harness::pump();
  }

  // "My Subscriptions.": the front page, Blind, python, screenreaders, "Back.".
  void subscriptions() {
    w->run_reddit("My Subscriptions.");
    ASSERT_EQ(harness::list_rows(w->subreddits).size(), 5u);
  }

  // With `multi_line` given, the prompt stores there whether its field takes several lines. The
  // pointer is used when the prompt opens, so its target must live until then.
  static void answer_prompt(harness::Dialogs& dialogs, const std::string& answer,
                            bool* multi_line = nullptr) {
    dialogs.dialog<mkm>([answer, multi_line](mkm& d) {
      if (multi_line) *multi_line = d.input->IsMultiLine();
      d.SetValue(wxString::FromUTF8(answer));
      return answer.empty() ? wxID_CANCEL : wxID_OK;
    });
  }

  // An empty string means that there is no description view, so comparing the text fails without
  // following a null pointer.
  std::string description() const {
    auto* text = dynamic_cast<RenderedText*>(w->t1.get());
    return text ? text->GetValue().utf8_string() : "";
  }
};

TEST_F(SubredditMenuTest, TheMenuOffersSixRowsForASubredditAndNothingElsewhere) {
  server->with_world([](standin::World& world) {
    // apple gives the list a subreddit that is not subscribed to, so both labels of the first menu
    // row can be seen.
    world.add_to_list("default", "apple");
    return 0;
  });
  w->run_reddit("Subreddits.");
  w->run_rlist(static_cast<long>(listings::Lookup::default_subreddits));
  // Four rows: apple, Blind, python and "Back.".
  ASSERT_TRUE(harness::wait_until([&] { return harness::list_rows(w->subreddits).size() == 4; }));
  ASSERT_EQ(harness::list_rows(w->subreddits)[0], "apple");
  menu_on(0);
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_THAT(menus[0], ElementsAre("Subscribe.", "Description.", "List The Moderators.",
                                    "Send a message to The Moderators.", "View Wiki.",
                                    "Subreddit specific format options."));
  menu_on(1);  // Blind, a subscription
  EXPECT_EQ(menus.at(1).at(0), "Unsubscribe.");
  EXPECT_EQ(w->sevent, 1);

  // "Back." and the front page have none, and nothing is said.
  w->force_home();
  subscriptions();
  // The menus of the first half are dropped, so an empty record below speaks for these two rows
  // alone.
  menus.clear();
  menu_on(0);
  menu_on(4);
  EXPECT_TRUE(menus.empty());
  EXPECT_TRUE(harness::spoken().empty());
  EXPECT_TRUE(harness::shown_dialogs().empty());

  // With no row focused there is nothing to act on.
  g.msp = true;
  w->redditcontext(-1);
  EXPECT_THAT(harness::spoken(), ElementsAre("Oops.: No item was selected."));
  EXPECT_TRUE(menus.empty());
}

TEST_F(SubredditMenuTest, TheContextMenuKeyOpensTheMenuOfTheFocusedRow) {
  subscriptions();
  w->subreddits->SetCurrent(2);
  // Unlike menu_on, this goes through the real key and the program's own handlers, so the
  // selection and the menu's row must come from them.
  press_real_key(w, GDK_KEY_Menu, GdkModifierType(0));
  ASSERT_TRUE(harness::wait_until([&] { return !menus.empty(); }));
  EXPECT_EQ(menus.size(), 1u) << "one menu for one key";
  EXPECT_EQ(w->sevent, 2);
}

TEST_F(SubredditMenuTest, SubscribingActsOnTheSelectedSubreddit) {
  subscriptions();
  menu_on(1, "Unsubscribe.");  // Blind
  auto sent = server->requests_to("POST", "api/subscribe");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].form_value("action"), "unsub");
  EXPECT_EQ(sent[0].form_value("sr_name"), "Blind");
  // Unsubscribing also removes the subreddit from the feed set in SetUp, with a second request.
  EXPECT_EQ(server->requests_to("DELETE", "api/multi/user/olvo_tester/m/ZuvoRuzUvevavFeed/r/Blind")
                .size(),
            1u);
  // The label follows the record as the list fetched it.
  menu_on(1);
  EXPECT_EQ(menus.back().at(0), "Unsubscribe.");

  server->with_world([](standin::World& world) {
    world.add_to_list("default", "apple");
    return 0;
  });
  w->force_home();
  w->run_reddit("Subreddits.");
  w->run_rlist(static_cast<long>(listings::Lookup::default_subreddits));
  ASSERT_TRUE(harness::wait_until([&] { return harness::list_rows(w->subreddits).size() == 4; }));
  g.msp = true;
  menu_on(0, "Subscribe.");  // apple
  sent = server->requests_to("POST", "api/subscribe");
  // The log still holds the earlier unsubscription, so the new request is the second, at index 1.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].form_value("action"), "sub");
  EXPECT_EQ(sent[1].form_value("sr_name"), "apple");
  EXPECT_THAT(harness::spoken(),
              ElementsAre("You got it.: You are now subscribed to the subreddit."));
}

TEST_F(SubredditMenuTest, TheDescriptionIsARenderedTextThatCloseLeaves) {
  subscriptions();
  // With mode off the description keeps its marks, "# About r/Blind". With it on, the same heading
  // reads "Heading Level 1 About r/Blind".
  g.mode = false;
  menu_on(1, "Description.");  // Blind
  ASSERT_TRUE(w->descpanel);
  EXPECT_FALSE(w->subpanel->IsShown());
  EXPECT_EQ(w->shown_panel.get(), w->descpanel.get());
  EXPECT_THAT(description(), StartsWith("# About r/Blind"));
  EXPECT_THAT(description(), HasSubstr("[the FAQ](/r/Blind/wiki/faq)"));
  auto* text = dynamic_cast<RenderedText*>(w->t1.get());
  ASSERT_TRUE(text);
  EXPECT_TRUE(text->web_parser) << "the document stays with its view";
  EXPECT_EQ(text->web_parser, w->web);
  EXPECT_EQ(ui::accessible_name(text), "Description.");
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, text); }));
  // The cursor stands at the beginning, so a screen reader starts with the first line.
  EXPECT_EQ(text->GetInsertionPoint(), 0);

  ASSERT_TRUE(press(w, 0, WXK_F1));
  EXPECT_THAT(
      harness::spoken(),
      ElementsAre("This is the subreddit description. Press tab to go to the back button."));
  EXPECT_FALSE(press(w, 0, WXK_ESCAPE)) << "Escape does nothing here";
  press_real_key(w, GDK_KEY_Escape, GdkModifierType(0));
  harness::pump();
  EXPECT_TRUE(w->descpanel && w->descpanel->IsShown());

  w->closedesc();
  harness::pump();
  EXPECT_TRUE(w->subpanel->IsShown());
  EXPECT_TRUE(focused_in(w, w->subreddits));
  EXPECT_EQ(w->subreddits->GetFocusedItem(), 1);
  // closedesc may leave the panel to be destroyed a little later, so its pointer is waited for,
  // not checked at once.
  EXPECT_TRUE(harness::wait_until([&] { return !w->descpanel; }));

  // Spoken style, and again a new screen.
  g.mode = true;
  menu_on(1, "Description.");
  EXPECT_THAT(description(), HasSubstr("Heading Level 1 About r/Blind"));
}

TEST_F(SubredditMenuTest, ASubredditWithoutADescriptionSaysSo) {
  server->with_world([](standin::World& world) {
    world.add_to_list("default", "apple");  // its description is empty
    return 0;
  });
  w->run_reddit("Subreddits.");
  w->run_rlist(static_cast<long>(listings::Lookup::default_subreddits));
  ASSERT_TRUE(harness::wait_until([&] { return harness::list_rows(w->subreddits).size() == 4; }));
  g.mode = true;
  menu_on(0, "Description.");
  EXPECT_THAT(description(), HasSubstr("Unable to retrieve description."));
  // An empty description is an answer, not a gap: only a record that lacks the field altogether is
  // fetched again.
  EXPECT_TRUE(sent("r/apple/about").empty()) << "the record had the field";
}

TEST_F(SubredditMenuTest, ARecordWithoutItsDescriptionIsFetchedOnce) {
  server->with_world([](standin::World& world) {
    // The description is given to the server's subreddit, while the recommendation brings just the
    // name. The text can then reach the screen only through a further request.
    return world.add_subreddit(
        {{"display_name", "fruit"}, {"description_html", "<h1>Fruit</h1><p>Apples.</p>"}});
  });
  // A recommendation is known by name only.
  w->run_reddit("Subreddits.");
  w->run_rlist(static_cast<long>(listings::Lookup::recommended));
  // "Back." alone makes one row while the lookup is running, so more than one means that the
  // answer has come.
  ASSERT_TRUE(harness::wait_until([&] { return harness::list_rows(w->subreddits).size() > 1; }));
  // The row is looked up by its label, so the test does not depend on which other recommendations
  // are listed. A result below 0 means not found.
  const long row = w->subreddits->FindItem(0, "fruit");
  ASSERT_GE(row, 0) << testing::PrintToString(harness::list_rows(w->subreddits));
  g.mode = false;
  // The first round has to fetch the description. The second must find it in the record, so one
  // request in all is expected.
  for (int i = 0; i < 2; ++i) {
    menu_on(row, "Description.");
    EXPECT_THAT(description(), StartsWith("# Fruit"));
    w->closedesc();
    harness::pump();
  }
  EXPECT_EQ(sent("r/fruit/about").size(), 1u);
}

TEST_F(SubredditMenuTest, AMessageToTheModeratorsNeedsASubjectAndABody) {
  subscriptions();
  g.msp = true;
  {
    harness::Dialogs expected;
    // An empty answer is a Cancel. Only one prompt is queued, as without a subject the body must
    // not be asked for.
    answer_prompt(expected, "");
    menu_on(1, "Send a message to The Moderators.");
  }
  EXPECT_THAT(harness::spoken(), ElementsAre("Oops!: The subject was required."));
  {
    harness::Dialogs expected;
    answer_prompt(expected, "Hello");
    // The subject is given this time, and the second prompt, for the body, is cancelled.
    answer_prompt(expected, "");
    menu_on(1, "Send a message to The Moderators.");
  }
  EXPECT_THAT(harness::spoken().back(), "Uh oh!: Body is required.");
  EXPECT_TRUE(server->requests_to("POST", "api/compose").empty());

  // Starts as false, so it can be true only if the body prompt ran and its field takes several
  // lines.
  bool multi_line = false;
  {
    harness::Dialogs expected;
    answer_prompt(expected, "Hello mods");
    answer_prompt(expected, "Line one\nLine two", &multi_line);
    menu_on(1, "Send a message to The Moderators.");
  }
  EXPECT_TRUE(multi_line);
  EXPECT_EQ(harness::spoken().back(), "Okay!: Message sent!");
  const auto sent_forms = server->requests_to("POST", "api/compose");
  ASSERT_EQ(sent_forms.size(), 1u);
  EXPECT_EQ(sent_forms[0].form_value("subject"), "Hello mods");
  EXPECT_EQ(sent_forms[0].form_value("text"), "Line one\nLine two");
  // The moderators are addressed through the subreddit's path, not by their own names.
  EXPECT_EQ(sent_forms[0].form_value("to"), "/r/Blind");
  EXPECT_EQ(server->with_world([](standin::World& world) { return world.sent_messages().size(); }),
            1u);
}

// Each refusal is explained, and both prompts come back holding what was typed until the
// message goes through.
TEST_F(SubredditMenuTest, ARefusedMessageIsExplainedAndComesBackInBothPrompts) {
  subscriptions();
  g.msp = false;
  // Three ways for a send to fail: an error status, an error named inside the reply, and a
  // connection cut off. Each has times = 1, so the next try goes through.
  const struct {
    const char* name;
    standin::Failure failure;
  } cases[] = {
      {"server error", {.status = 500, .times = 1}},
      {"rate limit", {.api_errors = {{"RATELIMIT", "take a break", "ratelimit"}}, .times = 1}},
      {"cut connection", {.cut = true, .times = 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server->fail("POST", "api/compose", c.failure);
    std::vector<wxString> held;
    // Notes what the prompt already holds and presses OK without changing it, so the second send
    // can contain only text that the program kept.
    const auto keep = [&](mkm& d) {
      held.push_back(d.GetValue());
      return wxID_OK;
    };
    // A subject of its own: after the cut connection the program looks in the sent box, where
    // an earlier message just like this one would be taken for it.
    const std::string subject = std::string("Hello, ") + c.name;
    // The order of the steps is the test: subject, body, the refusal, both prompts again, then the
    // success. All are queued at once because everything happens inside the one menu_on call.
    harness::Dialogs expected;
    answer_prompt(expected, subject);
    answer_prompt(expected, "Line one\nLine two");
    expected.message(wxOK, "Message did not send. Extra information:");
    expected.dialog<mkm>(keep).dialog<mkm>(keep);
    expected.message(wxOK, "Message sent!");
    menu_on(1, "Send a message to The Moderators.");
    EXPECT_THAT(held, ElementsAre(wxString::FromUTF8(subject), "Line one\nLine two"));
  }
  const auto sent = server->requests_to("POST", "api/compose");
  // Three cases with two tries each make 6 requests, while only 3 messages are kept by the server.
  ASSERT_EQ(sent.size(), 2 * std::size(cases)) << "each refused once, then taken";
  const auto messages =
      server->with_world([](standin::World& world) { return world.sent_messages(); });
  ASSERT_EQ(messages.size(), std::size(cases));
  for (size_t i = 0; i < messages.size(); ++i) {
    EXPECT_EQ(messages[i].value("to", ""), "/r/Blind");
    EXPECT_EQ(messages[i].value("subject", ""), std::string("Hello, ") + cases[i].name);
    EXPECT_EQ(messages[i].value("text", ""), "Line one\nLine two");
  }
}

// Reddit shows a message to a subreddit's moderators in the sent box as "#name": found there,
// an unanswered send counts as sent and is not asked for again.
TEST_F(SubredditMenuTest, AMessageRedditMadeWithoutAnsweringIsSentOnce) {
  g.msp = true;
  for (const auto& sw : standin::kUnanswered) {
    SCOPED_TRACE(sw.name);
    // Each case gets a body of its own, so the search in the sent box below finds this case's
    // message and none from an earlier round.
    const std::string body = std::string("Only once, ") + sw.name + ".";
    // The subreddit's row keeps the client it was listed with.
    g.reddit = sw.late ? standin::impatient_client(*server, 1500) : standin::signed_in_client(*server);
    subscriptions();
    server->fail("POST", "api/compose", sw.failure);
    {
      harness::Dialogs expected;
      answer_prompt(expected, "Hello mods");
      answer_prompt(expected, body);
      menu_on(1, "Send a message to The Moderators.");
    }
    EXPECT_EQ(harness::spoken().back(), "Okay!: Message sent!");
    const auto shown = server->with_world([&](standin::World& world) {
      return world.having(world.inbox_of("sent"), "body", body);
    });
    // Exactly one: a message sent again after the missing answer would make two.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(server->with_world([&](standin::World& world) {
      return world.thing(shown[0])["data"].value("dest", "");
    }), "#Blind");
  }
}

TEST_F(SubredditMenuTest, TheModeratorsAreListedByNameAndBackReturnsToTheList) {
  subscriptions();
  menu_on(1, "List The Moderators.");
  ASSERT_TRUE(w->userspanel);
  // The order ignores case: by bytes, the capital Z would put Zed_mod first.
  EXPECT_THAT(harness::list_rows(w->redditors),
              ElementsAre("alpha_mod", "quiet_heron", "Zed_mod", "Back."));
  EXPECT_EQ(ui::accessible_name(w->redditors), "Redditors.");
  EXPECT_TRUE(focused_in(w, w->redditors));
  EXPECT_FALSE(w->subpanel->IsShown());
  ASSERT_TRUE(press(w, 0, WXK_F1));
  EXPECT_THAT(harness::spoken().back(), StartsWith("this is a list of redditors."));
  // Enter on a name opens that moderator's profile, whose Close comes back to the list.
  enter_on(w->redditors, 1);
  ASSERT_TRUE(w->userpanel);
  EXPECT_FALSE(w->userspanel->IsShown());
  EXPECT_EQ(w->user, "quiet_heron");
  w->end_user();
  harness::pump();
  EXPECT_TRUE(w->userspanel && w->userspanel->IsShown());
  EXPECT_TRUE(focused_in(w, w->redditors));

  press_real_key(w, GDK_KEY_Escape, GdkModifierType(0));
  harness::pump();
  EXPECT_TRUE(w->subpanel->IsShown());
  EXPECT_TRUE(focused_in(w, w->subreddits));
  EXPECT_TRUE(harness::wait_until([&] { return !w->userspanel; }));

  menu_on(1, "List The Moderators.");
  // Row 3 follows the three names. Choosing it must lead to the same place as Escape did above.
  enter_on(w->redditors, 3);  // "Back."
  EXPECT_TRUE(w->subpanel->IsShown());
  EXPECT_TRUE(focused_in(w, w->subreddits));
}

TEST_F(SubredditMenuTest, AfterTheModeratorsTheLookupListStillLeadsBackToTheMenu) {
  w->run_reddit("Subreddits.");
  w->run_rlist(static_cast<long>(listings::Lookup::default_subreddits));
  // Three rows here, Blind, python and "Back.", as no apple is added in this test.
  ASSERT_TRUE(harness::wait_until([&] { return harness::list_rows(w->subreddits).size() == 3; }));
  menu_on(0, "List The Moderators.");  // Blind
  w->close_users();
  harness::pump();
  // The moderators' screen was opened from the list and must not change where the list itself
  // leads back to: the menu, not the home screen.
  w->force_home();
  harness::pump();
  EXPECT_TRUE(w->panel && w->panel->IsShown());
  EXPECT_TRUE(focused_in(w, w->rlist));
}

TEST_F(SubredditMenuTest, ModeratorsThatCannotBeFetchedLeaveTheListAsItWas) {
  subscriptions();
  server->fail("GET", "r/Blind/about/moderators", {.status = 500});
  // The row is set by hand because show_mods is called directly, without the menu, so that the
  // test can catch what it throws.
  w->subreddits->SetCurrent(1);
  w->sevent = 1;
  // The error must come before any screen is switched: the list stays up and no moderators' panel
  // is left behind.
  EXPECT_THROW(w->show_mods(), reddit::ApiError);
  EXPECT_TRUE(w->subpanel->IsShown());
  EXPECT_FALSE(w->userspanel);
}

TEST_F(SubredditMenuTest, TheWikiAndFormatRowsCallTheirScreens) {
  subscriptions();
  menu_on(1, "View Wiki.");
  ASSERT_TRUE(w->cur_page);
  // Subreddit, wiki position and page name are joined into one string, so a failure shows all
  // three. An unset position would read as 0.
  EXPECT_EQ(w->cur_page->subreddit() + " " + std::to_string(w->wikiactual.value_or(0)) + " " +
                w->cur_page->name(),
            "Blind 1 index");
  EXPECT_TRUE(w->wppanel && w->wppanel->IsShown());
  // The wiki is closed first, so that the next menu is opened on the subreddit list again.
  w->backwiki();
  harness::pump();
  // Row 3 is screenreaders, a different subreddit from the wiki's, so a leftover selection would
  // be noticed.
  menu_on(3, "Subreddit specific format options.");
  EXPECT_EQ(w->subset_subreddit, "screenreaders");
  EXPECT_TRUE(w->subsetpanel && w->subsetpanel->IsShown());
  EXPECT_FALSE(w->subpanel->IsShown());
}

TEST_F(SubredditMenuTest, TheScreenReaderSeesTheDescriptionAndTheModerators) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  subscriptions();
  // The spoken style is chosen so that the dump can be searched for the heading in words.
  g.mode = true;
  menu_on(1, "Description.");
  harness::pump(300);
  std::string dump = harness::accessibility_dump();
  EXPECT_THAT(dump, HasSubstr("text \"Description.\"")) << dump;
  EXPECT_THAT(dump, HasSubstr("Heading Level 1 About r/Blind")) << dump;
  EXPECT_THAT(dump, HasSubstr("push button \"Close.\"")) << dump;
  // The description has to be closed before the list can offer its menu for the moderators.
  w->closedesc();
  menu_on(1, "List The Moderators.");
  // The new screen needs its own time to reach the accessibility tree, and the dump is taken
  // afresh, since the first one describes the description.
  harness::pump(300);
  dump = harness::accessibility_dump();
  EXPECT_THAT(dump, HasSubstr("table \"Redditors.\"")) << dump;
  EXPECT_THAT(dump, HasSubstr("table cell \"alpha_mod\"")) << dump;
}

}  // namespace
