// The own profile and other redditors' profiles against the stand-in: what they read, their
// settings, listings, toggles and messages, and where they lead back to.
#include "inbox_fixture.h"
#include "text/dates.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// Compared in full and in order, so moving a button or dropping a final period fails the tests
// that use these lists. The own profile has no relation toggles and no way to message oneself.
const std::vector<std::string> kOwnButtons = {
    "Set Title.",   "Set Description.", "My submissions.", "My upvoted posts.",
    "My Comments.", "My saved posts.",  "Close."};
// The three toggles carry the labels of a redditor who is neither friend, trusted nor blocked.
// Comparing with this list therefore also asserts that all three relations are off; a related user
// would show "Unfriend.", "Untrust." or "Unblock." in the same places.
const std::vector<std::string> kUserButtons = {"Send a message.",
                                               "View User Submissions.",
                                               "View User Comments.",
                                               "Friend.",
                                               "Trust.",
                                               "Block.",
                                               "Close."};

using ProfileTest = InboxTest;

TEST_F(ProfileTest, TheOwnProfileReadsTheAccountAndCloseLeadsHome) {
  w->run_reddit("My Profile.");
  ASSERT_TRUE(w->userpanel);
  EXPECT_FALSE(w->homepanel->IsShown());
  const std::string text = profile();
  // The expected date passes through text::nice_date, so this pins the moment 1500000000 and the
  // line's place after the title, not how a date is worded.
  EXPECT_THAT(text, StartsWith("Name: olvo_tester.\nTitle: Not set.\nCreated on: " +
                               text::nice_date(1500000000.0) + "."));
  EXPECT_THAT(text, HasSubstr("Coins: 0.\nTotal Karma: 965."));
  EXPECT_THAT(text, HasSubstr("Is your friend: no."));
  EXPECT_THAT(text, HasSubstr("Moderates subreddits: yes.\nSubreddits moderated: olvo4reddit"));
  EXPECT_THAT(text, HasSubstr("  Trophies:\nThree-Year Club,\nPublic Description:\nNone set."));
  EXPECT_EQ(profile_buttons(), kOwnButtons);
  EXPECT_EQ(ui::accessible_name(w->profile_text), "Your profile.");
  EXPECT_EQ(w->profile_text->web_parser, w->web) << "the text keeps its own document";
  // Focus may settle only after further events have run, so it is polled and not read once.
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, w->profile_text); }));
  ASSERT_TRUE(press(w, 0, WXK_F1));
  EXPECT_THAT(harness::spoken().back(), StartsWith("this is your profile!"));

  ASSERT_TRUE(press(w, 0, WXK_ESCAPE));
  harness::pump();
  EXPECT_TRUE(w->homepanel->IsShown());
  EXPECT_TRUE(focused_in(w, w->homelist));
  // Home is shown and focused after one pump, but the profile panel may go a little later. Its
  // pointer is therefore waited for, as a single check could come too early.
  EXPECT_TRUE(harness::wait_until([&] { return !w->userpanel; }));
}

TEST_F(ProfileTest, AProfilePartThatCannotBeFetchedLeavesOneLineAndEveryButton) {
  // Only the trophies request fails. The profile is still replaced as a whole by one line, so a
  // maintainer should not expect the parts that did arrive to be shown.
  server->fail("GET", "api/v1/user/olvo_tester/trophies", {.status = 500});
  w->run_reddit("My Profile.");
  EXPECT_EQ(profile(), "Unable to retrieve profile.");
  EXPECT_EQ(profile_buttons(), kOwnButtons);
  EXPECT_TRUE(harness::shown_dialogs().empty()) << "nothing else is said";

  // Without this the trophies failure would stay in force, and the second half would not test the
  // "about" request alone.
  server->clear_failures();
  server->fail("GET", "user/friendly_fern/about", {.status = 500});
  w->view_user("friendly_fern", ProfileScreens::kProfileToList);
  EXPECT_EQ(profile(), "Unable to retrieve profile.");
  // In the starting world friendly_fern is a friend, which is why the last test finds "Unfriend."
  // on her profile. When her record cannot be fetched the relation is unknown, and the buttons
  // fall back to the unrelated labels.
  EXPECT_EQ(profile_buttons(), kUserButtons);
}

TEST_F(ProfileTest, TheTitleChangesByItselfAndAnEmptyAnswerSendsNothing) {
  w->run_reddit("My Profile.");
  // Filled in by answer_prompt: first the prompt's title, second the text it opened with.
  std::pair<std::string, std::string> seen;
  {
    harness::Dialogs expected;
    // The answer has to be registered before set_title runs, because the call goes through its
    // prompt before it returns.
    answer_prompt(expected, "", &seen);
    w->set_title();
  }
  EXPECT_EQ(seen.first,
            "Please enter your new title. Enter the word clear to clear it. Leave blank to "
            "cancel.");
  // A blank answer means cancel, not "make the title empty": neither a request nor a spoken
  // confirmation may follow. Emptying the title takes the word "clear", tried next.
  EXPECT_TRUE(posted("api/site_admin").empty());
  EXPECT_TRUE(harness::spoken().empty());

  // Changes the record while the profile is already open. If set_title reused what the screen had
  // read, the prompt would open without "Old title"; finding it there shows that the current
  // settings are fetched for the prompt. The header title is seeded only to see whether it
  // survives the update.
  server->with_world([](standin::World& world) {
    return world.update_subreddit("t5_polvo_tester",
                                  {{"title", "Old title"}, {"header_title", "Hover text"}});
  });
  {
    harness::Dialogs expected;
    answer_prompt(expected, "clear", &seen);
    click("Set Title.");
  }
  EXPECT_EQ(seen.second, "Old title") << "the prompt starts from the current title";
  const auto sent = posted("api/site_admin");
  ASSERT_EQ(sent.size(), 1u);
  // The typed word "clear" is turned into an empty value and never sent itself.
  EXPECT_EQ(sent[0].form_value("title"), "");
  // The title belongs to the user's own profile subreddit, the same record that was edited above,
  // so the update is addressed to it by its full name.
  EXPECT_EQ(sent[0].form_value("sr"), "t5_polvo_tester");
  EXPECT_EQ(sent[0].form_value("public_description"), "");
  EXPECT_EQ(sent[0].form_value("lang"), "en");
  EXPECT_EQ(sent[0].form_value("allow_top"), "true");
  // The field is header_title in the record but header-title, with a hyphen, in the form, so
  // settings cannot be copied across under their own names.
  EXPECT_EQ(sent[0].form_value("header-title"), "Hover text") << "Reddit resets what is not sent";
  EXPECT_EQ(harness::spoken().back(),
            "Great!: Title updated! You'll need to reopen the profile screen to see it take "
            "affect.");
  EXPECT_THAT(profile(), HasSubstr("Title: Not set.")) << "the text is not refreshed";

  // A word other than "clear", capitals included, goes as typed; a refusal is explained.
  {
    harness::Dialogs expected;
    answer_prompt(expected, "Clear");
    w->set_desc();
  }
  EXPECT_EQ(posted("api/site_admin").back().form_value("public_description"), "Clear");
  server->fail("POST", "api/site_admin", {.status = 500});
  // With g.msp off, messages come as dialogs, which the Dialogs object can expect. Under the
  // fixture's setting they are spoken, as "Great!: Title updated!" was above.
  g.msp = false;
  {
    harness::Dialogs expected;
    answer_prompt(expected, "New");
    expected.message(wxOK, "Something went wrong. Please try again later. Extra information:");
    w->set_title();
  }
}

TEST_F(ProfileTest, AnOwnListingComesBackToTheProfileText) {
  w->run_reddit("My Profile.");
  // Kept to prove that the return shows the same text again.
  const std::string before = profile();
  click("My upvoted posts.");
  ASSERT_TRUE(w->subredditpanel);
  // The profile is only hidden while its listing is open; it must stay alive, because leaving the
  // listing shows this panel again.
  EXPECT_FALSE(w->userpanel->IsShown());
  EXPECT_EQ(ui::accessible_name(w->creddit), "Your upvoted posts.");
  EXPECT_EQ(g.subr->display_name, "Your upvoted posts.");
  wait_for_page();
  w->pre_thread({});  // Escape, as "Back." does
  harness::pump();
  ASSERT_TRUE(w->userpanel);
  EXPECT_TRUE(w->userpanel->IsShown());
  EXPECT_EQ(profile(), before);
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, w->profile_text); }));

  click("My Comments.");
  wait_for_page();
  EXPECT_GE(rows().size(), 3u) << "a comment, \"Load More.\" and \"Back.\"";
  // Indexing with at(0) makes the test fail by exception if no request was sent, where [0] would
  // be undefined. The listing of comments is asked for in "hot" order.
  EXPECT_EQ(sent("user/olvo_tester/comments").at(0).query_value("sort"), "hot");
  w->gohome2();
}

TEST_F(ProfileTest, AnotherRedditorsTitleShowsAsWrittenWithoutALink) {
  server->with_world([](standin::World& world) {
    // A title is plain text that its owner chose. This one looks like a link, so it tells apart a
    // profile that prints the title from one that parses it as HTML.
    return world.update_subreddit("t5_pfriendly_fern",
                                  {{"title", "<a href=\"https://x.y\">t</a>"}});
  });
  w->view_user("friendly_fern", ProfileScreens::kProfileToList);
  EXPECT_THAT(profile(), HasSubstr("Title: <a href=\"https://x.y\">t</a>"));
  EXPECT_EQ(ui::accessible_name(w->profile_text), "Profile.");
  // Seeing the markup in the text is not enough, since the parser could still have registered a
  // link over it. The document's objects are therefore counted too; as_link gives null for an
  // object that is not a link.
  int links = 0;
  for (const auto& object : w->profile_text->web_parser->objects())
    links += webhandler::as_link(object.get()) ? 1 : 0;
  EXPECT_EQ(links, 0);
  EXPECT_THAT(profile(), HasSubstr("Public Description:\nI test screen readers."));
  EXPECT_THAT(profile(), testing::Not(HasSubstr("Coins:"))) << "another's record has no coins";
}

TEST_F(ProfileTest, TogglesShowTheRelationAndChangeOnlyWhenRedditAgrees) {
  // Sets friendship and block only. Trust is not set here, so the "Untrust." expected below comes
  // from the starting world.
  server->with_world([](standin::World& world) {
    world.set_friend("quiet_heron", true);
    world.set_blocked("quiet_heron", true);
    return 0;
  });
  // Trusted as "quiet_heron", looked at as "Quiet_Heron".
  w->view_user("Quiet_Heron", ProfileScreens::kProfileToList);
  // The capitals differ from the stored name, so a lookup that compared names exactly would show
  // "Trust." here.
  EXPECT_THAT(profile_buttons(),
              ElementsAre("Send a message.", "View User Submissions.", "View User Comments.",
                          "Unfriend.", "Untrust.", "Unblock.", "Close."));

  w->view_user("friendly_fern", ProfileScreens::kProfileToList);
  // She starts as a friend and her profile has been viewed once by now. A relation remembered from
  // that view would give "Unfriend." after the second one, so the "Friend." in kUserButtons shows
  // that it is read anew.
  server->with_world(
      [](standin::World& world) { return world.set_friend("friendly_fern", false); });
  w->view_user("friendly_fern", ProfileScreens::kProfileToList);
  EXPECT_EQ(profile_buttons(), kUserButtons);
  click("Friend.");
  // Adding and removing use the same path and differ only in the method, PUT or DELETE. Counting
  // one request of each shows that the button picked its action from the current relation.
  EXPECT_EQ(server->requests_to("PUT", "api/v1/me/friends/friendly_fern").size(), 1u);
  EXPECT_EQ(w->friendbutton->GetLabel(), "Unfriend.");
  EXPECT_EQ(harness::spoken().back(), "Okay!: User added to your friends list.");
  click("Unfriend.");
  EXPECT_EQ(server->requests_to("DELETE", "api/v1/me/friends/friendly_fern").size(), 1u);
  EXPECT_EQ(w->friendbutton->GetLabel(), "Friend.");
  EXPECT_EQ(harness::spoken().back(), "Okay!: User removed from friends list.");

  // Counted after the friend messages, so that an equal count after two trust calls means neither
  // of them spoke.
  const size_t said = harness::spoken().size();
  w->trust();
  EXPECT_EQ(w->trustbutton->GetLabel(), "Untrust.");
  EXPECT_EQ(posted("api/add_whitelisted").at(0).form_value("name"), "friendly_fern");
  w->trust();
  EXPECT_EQ(w->trustbutton->GetLabel(), "Trust.");
  EXPECT_EQ(harness::spoken().size(), said) << "trust says nothing";

  w->block();
  EXPECT_EQ(w->blockbutton->GetLabel(), "Unblock.");
  EXPECT_EQ(harness::spoken().back(), "Okay!: I have blocked the user.");
  w->block();
  EXPECT_EQ(w->blockbutton->GetLabel(), "Block.");
  EXPECT_EQ(harness::spoken().back(), "Okay!: User unblocked.");

  // A refused call is not handled here, and the label stays.
  server->fail("PUT", "api/v1/me/friends/friendly_fern", {.status = 500});
  // The last toggle removed the friendship, so this one chooses PUT, the request set to fail. The
  // caller gets the ApiError, and the label can stay right only because it is changed after the
  // request has succeeded.
  EXPECT_THROW(w->friend_toggle(), reddit::ApiError);
  EXPECT_EQ(w->friendbutton->GetLabel(), "Friend.");
}

TEST_F(ProfileTest, AMessageNeedsASubjectAndABodyAndAFailedOneKeepsTheBody) {
  w->view_user("friendly_fern", ProfileScreens::kProfileToList);
  {
    harness::Dialogs expected;
    // Only one answer is registered: an empty subject must end the attempt before the body is
    // asked for.
    answer_prompt(expected, "");
    click("Send a message.");
  }
  EXPECT_EQ(harness::spoken().back(), "Oops!: The subject was required.");
  {
    harness::Dialogs expected;
    answer_prompt(expected, "Hi");
    answer_prompt(expected, "");
    w->send_message();
  }
  EXPECT_EQ(harness::spoken().back(), "Uh oh!: Body is required.");
  // Covers both attempts so far, the one without a subject and the one without a body.
  EXPECT_TRUE(posted("api/compose").empty());
  {
    harness::Dialogs expected;
    answer_prompt(expected, "Hi");
    answer_prompt(expected, "Line one\nLine two");
    w->send_message();
  }
  EXPECT_EQ(harness::spoken().back(), "Okay!: Message sent!");
  // The count includes the two abandoned attempts, so 1 means that only the complete message was
  // sent.
  ASSERT_EQ(posted("api/compose").size(), 1u);
  EXPECT_EQ(posted("api/compose")[0].form_value("to"), "friendly_fern");
  EXPECT_EQ(posted("api/compose")[0].form_value("text"), "Line one\nLine two");

  // Given up after a refusal: the body stays on the clipboard.
  server->fail("POST", "api/compose", {.status = 500});
  g.msp = false;
  {
    harness::Dialogs expected;
    answer_prompt(expected, "Hi");
    answer_prompt(expected, "Keep me");
    // The expectations stand in the order the dialogs appear: subject, body, the failure, the
    // subject again, and the complaint about the empty subject that ends the retry. With g.msp off
    // both messages are dialogs, so they take their places in this sequence.
    expected.message(wxOK, "Message did not send. Extra information:");
    answer_prompt(expected, "");
    expected.message(wxOK, "The subject was required.");
    w->send_message();
  }
  EXPECT_EQ(harness::shell().clipboard(), "Keep me");
  // One from the message sent earlier and one from the refused attempt. The retry was given up at
  // its subject prompt and adds none.
  EXPECT_EQ(posted("api/compose").size(), 2u);
}

TEST_F(ProfileTest, ARefusedMessageComesBackInBothPromptsUntilItIsSent) {
  w->view_user("friendly_fern", ProfileScreens::kProfileToList);
  // The failure applies once, so the second attempt goes through. With no limit the prompts would
  // keep returning and four answers would not be enough.
  server->fail("POST", "api/compose", {.status = 500, .times = 1});
  using Prompt = std::pair<std::string, std::string>;  // title, text it opened with
  // Sized before the pointers to its elements are handed out. Growing the vector later could move
  // the elements and leave those pointers dangling.
  std::vector<Prompt> seen(4);
  {
    harness::Dialogs expected;
    answer_prompt(expected, "Hi", &seen[0]);
    answer_prompt(expected, "Line one\nLine two", &seen[1]);
    answer_prompt(expected, "Hi", &seen[2]);
    answer_prompt(expected, "Line one\nLine two", &seen[3]);
    click("Send a message.");
  }
  EXPECT_THAT(seen,
              ElementsAre(Prompt{"Please enter the subject of the message.", ""},
                          Prompt{"Now enter the body of the message.", ""},
                          Prompt{"Please enter the subject of the message.", "Hi"},
                          Prompt{"Now enter the body of the message.", "Line one\nLine two"}));
  const auto said = harness::spoken();
  ASSERT_GE(said.size(), 2u);
  // The refusal and then the success are the last two things said, so the failure is announced
  // before the prompts return.
  EXPECT_THAT(said[said.size() - 2], HasSubstr("Message did not send. Extra information:"));
  EXPECT_EQ(said.back(), "Okay!: Message sent!");
  const auto messages =
      server->with_world([](standin::World& world) { return world.sent_messages(); });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].value("to", ""), "friendly_fern");
  EXPECT_EQ(messages[0].value("subject", ""), "Hi");
  EXPECT_EQ(messages[0].value("text", ""), "Line one\nLine two");
}

// The prompts come back after a failure, so a message Reddit made without answering must not
// be taken for a failure and sent again.
TEST_F(ProfileTest, AMessageRedditMadeWithoutAnsweringIsSentOnce) {
  w->view_user("friendly_fern", ProfileScreens::kProfileToList);
  // The message is made but the connection drops without an answer, and only for the first
  // request. A blind second request would succeed and leave two messages, which the count below
  // would catch.
  server->fail("POST", "api/compose", {.drop = true, .act = true, .times = 1});
  {
    harness::Dialogs expected;
    answer_prompt(expected, "Hi");
    answer_prompt(expected, "Only once");
    click("Send a message.");
  }
  EXPECT_EQ(harness::spoken().back(), "Okay!: Message sent!");
  const auto messages =
      server->with_world([](standin::World& world) { return world.sent_messages(); });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].value("text", ""), "Only once");
}

TEST_F(ProfileTest, CloseLeadsWhereTheProfileCameFromOrHome) {
  // A list that opened it registers the way back; once that list is gone, home.
  bool shown = false;
  // The callback's result says whether the list could take over. This one assigns and returns
  // true; the one registered further down returns false, as a list that is gone would, and the
  // close then falls through to home.
  w->profile_return_screens[ProfileScreens::kProfileToList] = [&] { return shown = true; };
  // Hidden by hand because view_user is called directly here. Otherwise home might still be
  // visible from the start, and finding it shown later would prove nothing.
  w->homepanel->Hide();
  w->view_user("friendly_fern", ProfileScreens::kProfileToList);
  ASSERT_TRUE(press(w, 0, WXK_ESCAPE));
  harness::pump();
  EXPECT_TRUE(shown);
  w->profile_return_screens[ProfileScreens::kProfileToList] = [] { return false; };
  w->view_user("friendly_fern", ProfileScreens::kProfileToList);
  click("Close.");
  EXPECT_TRUE(w->homepanel->IsShown());
  EXPECT_TRUE(focused_in(w, w->homelist));

  // From a post: its posts' listing discards the post and its list, and Close then leads to
  // the list screen's code.
  open_subreddit("Blind");
  w->subredditpanel->Hide();
  // Opens the post by hand: set w->post, call view_thread, then hide each panel that the next
  // screen covers. The profile opened with kProfileToPost then has a live post to return to.
  w->post = g.subrc.at(0);
  w->view_thread(PostScreens::kToPostList);
  ASSERT_TRUE(w->postpanel);
  w->postpanel->Hide();
  w->view_user("quiet_heron", ProfileScreens::kProfileToPost);
  click("View User Comments.");
  // The profile was opened to return to the post, but the comments listing discards that post. The
  // return target has to change with it, or Close would lead to a panel that no longer exists.
  EXPECT_EQ(w->rnum, ProfileScreens::kProfileToList);
  EXPECT_TRUE(harness::wait_until([&] { return !w->postpanel; }));
  ASSERT_TRUE(w->subredditpanel);
  EXPECT_EQ(ui::accessible_name(w->creddit), "u/quiet_heron");
  EXPECT_EQ(g.subr->display_name, "u/quiet_heron");
  wait_for_page();
  EXPECT_GE(rows().size(), 4u) << "two comments, \"Load More.\" and \"Back.\"";
  // Leaving the listing goes back one step, to the profile. Only end_user then leaves the profile
  // itself.
  w->pre_thread({});
  harness::pump();
  EXPECT_TRUE(w->userpanel->IsShown());
  w->end_user();
  harness::pump();
  EXPECT_TRUE(w->homepanel->IsShown()) << "no list screen is registered: home";
}

TEST_F(ProfileTest, ClosingBackToThePostFocusesItsText) {
  open_subreddit("Blind");
  w->subredditpanel->Hide();
  w->post = g.subrc.at(0);
  w->view_thread(PostScreens::kToPostList);
  ASSERT_TRUE(w->postpanel);
  w->postpanel->Hide();
  w->view_user("quiet_heron", ProfileScreens::kProfileToPost);
  w->end_user();
  harness::pump();
  EXPECT_TRUE(w->postpanel->IsShown());
  // A post may or may not have the tt1 text control; without one the focus belongs on postinfo.
  // The cast gives both branches of the conditional a common type.
  wxWindow* focus = w->tt1 ? static_cast<wxWindow*>(w->tt1.get()) : w->postinfo.get();
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, focus); }));
}

TEST_F(ProfileTest, TheScreenReaderSeesTheProfileAndItsButtons) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  w->run_reddit("My Profile.");
  // Controls reach the accessibility tree while events run, so the dump waits for a longer pump
  // than the other tests use.
  harness::pump(300);
  std::string dump = harness::accessibility_dump();
  EXPECT_THAT(dump, HasSubstr("text \"Your profile.\"")) << dump;
  EXPECT_THAT(dump, HasSubstr("Name: olvo_tester.")) << dump;
  EXPECT_THAT(dump, HasSubstr("push button \"Set Title.\"")) << dump;
  w->gohome2();
  w->view_user("friendly_fern", ProfileScreens::kProfileToList);
  harness::pump(300);
  dump = harness::accessibility_dump();
  EXPECT_THAT(dump, HasSubstr("text \"Profile.\"")) << dump;
  // friendly_fern is a friend in the starting world, so the reader must find the changed label
  // here and not "Friend.".
  EXPECT_THAT(dump, HasSubstr("push button \"Unfriend.\"")) << dump;
}

}  // namespace
