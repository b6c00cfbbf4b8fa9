// The post list's actions against the stand-in Reddit: the selection's sounds, scrolling mode's
// reading, the search dialog, flair and subscribing.
#include <wx/timer.h>

#include "compose/screens/flair_dialog.h"
#include "listing_fixture.h"
#include "listings/screens/search_dialog.h"
#include "reddit/api.h"

namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;

// Adds to ListingTest what the tests below share: selecting a row by keyboard, finding a post's
// row by id, and running the scrolling timer by hand. They rely on one layout: the row of a post
// in w->creddit is its index in g.subrc, and the command rows follow the posts.
class PostListTest : public ListingTest {
 protected:
  // Selects `row` of `list` as the keyboard does: from the row above (below for row 0) with
  // the cursor key, so that the list reports the selection. Everything heard before is
  // forgotten.
  void select_by_key(ui::ReportList* list, long row) {
    // The key goes through the window to whatever has the focus, so the list must really have it
    // before the press.
    list->SetFocus();
    ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, list); }));
    // For row 5 this starts on row 4 and presses Down; for row 0 it starts on row 1 and presses
    // Up. The list therefore needs at least two rows.
    list->SetCurrent(row > 0 ? row - 1 : row + 1);
    // The start row may make sounds of its own. Pumping first lets them happen before the
    // recordings are cleared, so that they don't count for `row`.
    harness::pump();
    // Cleared, not replaced: the window's preloaded comment cue records into these.
    harness::audio().clear();
    harness::speech().clear();
    press_real_key(w, row > 0 ? GDK_KEY_Down : GDK_KEY_Up, GdkModifierType(0));
    // A failed ASSERT leaves this helper but not the test that called it; the caller runs on with
    // its own checks.
    ASSERT_EQ(list->GetFocusedItem(), row);
  }

  // Gives the index in g.subrc, which serves as the list row as well, or -1 when the listing has
  // no such post. The answer holds until the listing changes.
  long row_of(const std::string& id) const {
    for (size_t i = 0; i < g.subrc.size(); ++i)
      if (g.subrc[i].id() == id) return static_cast<long>(i);
    return -1;
  }

  // Fires scrolling mode's pending speech, as the timer would; false when none is pending.
  bool fire_scroll_timer() {
    // The timer may not exist yet, so the pointer is tested before its state.
    if (!w->scroll_timer || !w->scroll_timer->IsRunning()) return false;
    // Stopped before the handler is called, so that a later pump can't run the same speech a
    // second time.
    w->scroll_timer->Stop();
    w->scroll_timer->Notify();
    return true;
  }
};

TEST_F(PostListTest, SelectingAPostPlaysItsCommentCueAndTheVoteOfSomeoneElsesPost) {
  // The votes, comments and posts must be in the world before the page is opened, since the
  // listing's records are loaded from it.
  server->with_world([](standin::World& world) {
    world.vote("t3_p2orca", 1);  // friendly_fern's, with comments
    // No author is given, which makes it the signed-in user's own post. add_post gives back the
    // bare id, so "mine" becomes "t3_mine" for the comment.
    const std::string own = world.add_post(
        {{"id", "mine"}, {"subreddit", "Blind"}, {"title", "Mine"}, {"created_utc", 1600000000}});
    world.add_comment("t3_" + own, {{"body", "first"}});
    world.vote("t3_mine", 1);
    world.add_post({{"id", "bare"},
                    {"subreddit", "Blind"},
                    {"title", "Bare"},
                    {"author", "quiet_heron"},
                    {"created_utc", 1600000001}});
    // Another's post with a vote and no comments: the vote's sound must come without the comment
    // cue before it.
    world.vote("t3_bare", -1);
    return 0;
  });
  // Turns on the comment cue. The last part of the test turns it off again and expects the vote's
  // sound alone.
  g.hasmore1 = true;
  open_subreddit("Blind");
  struct Case {
    const char* what;
    long row;
    std::vector<std::string> sounds;
  };
  // Counted after the page is in. With 5 posts, rows 0 to 4 are posts, "Load More." is row 5 and
  // "Back." is row 6.
  const long posts = static_cast<long>(g.subrc.size());
  const Case cases[] = {
      {"another's upvoted post with comments",
       row_of("p2orca"),
       {"packs/default/hasmore.ogg", "packs/default/upvote.ogg"}},
      {"the user's own upvoted post", row_of("mine"), {"packs/default/hasmore.ogg"}},
      {"a downvoted post without comments", row_of("bare"), {"packs/default/downvote.ogg"}},
      {"Load More.", posts, {}},
      {"Back.", posts + 1, {}},
  };
  // select_by_key clears the recordings, so each case hears its own row alone. The order of the
  // sounds counts too: the comment cue comes before the vote.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_GE(c.row, 0);
    select_by_key(w->creddit, c.row);
    const auto played = harness::played();
    // The equal count is asserted first, because the loop indexes both lists with the same `i`.
    ASSERT_EQ(played.size(), c.sounds.size());
    for (size_t i = 0; i < played.size(); ++i) EXPECT_THAT(played[i], EndsWith(c.sounds[i]));
  }
  // The same post as in the first case, so the flag is the one thing that can account for the
  // missing cue.
  g.hasmore1 = false;
  select_by_key(w->creddit, row_of("p2orca"));
  EXPECT_THAT(harness::played(), ElementsAre(EndsWith("packs/default/upvote.ogg")));
  EXPECT_THAT(harness::spoken(), IsEmpty()) << "scrolling mode is off";
}

TEST_F(PostListTest, ScrollingModeReadsOnlyThePostTheUserStopsOn) {
  listings_test::seed_posts(*server, 3, "Blind");
  open_subreddit("Blind");
  ASSERT_GE(g.subrc.size(), 4u);
  g.doomscroll = true;
  select_by_key(w->creddit, 0);
  // Row 0 and four presses down end on row 4. The rows passed on the way must leave no speech
  // behind, neither now nor when the timer fires.
  for (int i = 0; i < 4; ++i) press_real_key(w, GDK_KEY_Down, GdkModifierType(0));
  ASSERT_EQ(w->creddit->GetFocusedItem(), 4);
  EXPECT_THAT(harness::spoken(), IsEmpty()) << "nothing before the pause";
  // The expected text comes from the same function the window offers for a post, so the test
  // doesn't depend on the wording.
  const std::string text = w->get_post_text(g.subrc[4]);
  ASSERT_TRUE(fire_scroll_timer());
  // One utterance for five selected rows shows that moving on drops the reading of the row before.
  ASSERT_EQ(harness::speech().utterances().size(), 1u);
  EXPECT_EQ(harness::speech().utterances()[0], (platform::RecordingSpeech::Utterance{text, false}));

  // A command row reads nothing; the walk of the comments starts again all the same.
  w->commentview = {0, 1};
  // The index one past the last post is "Load More.", the first command row. The walk was filled
  // with two entries above so that its emptying can be seen.
  select_by_key(w->creddit, static_cast<long>(g.subrc.size()));
  EXPECT_FALSE(fire_scroll_timer());
  EXPECT_THAT(w->commentview, IsEmpty());

  // With the mode off, selecting a post must not even start the timer; silence alone could also
  // mean that it had yet to fire.
  g.doomscroll = false;
  select_by_key(w->creddit, 1);
  EXPECT_FALSE(fire_scroll_timer());
  EXPECT_THAT(harness::spoken(), IsEmpty());
}

TEST_F(PostListTest, ScrollingModeReadsAStreamPostAndNotAMessage) {
  g.doomscroll = true;
  const auto post = reddit::info(*g.reddit, {"t3_p2orca"}).at(0);
  // Built by hand with kind "t4", so that the stream holds a row that isn't a post.
  const auto message = reddit::Thing(
      nlohmann::json{{"kind", "t4"}, {"data", {{"name", "t4_m9"}, {"id", "m9"}, {"body", "hi"}}}});
  for (const auto& item : {post, message}) {
    // Both items go through the same steps, adding, sorting and handling, so the two rows differ
    // by their item alone.
    boxes.append(StreamBox{"row " + item.id(), item, 0, 1.0 + static_cast<double>(g.uuid)});
    boxes.sort_by_created();
    w->handle_stream();
  }
  ASSERT_EQ(w->stream->GetItemCount(), 2);
  // Looked up by its text, since the order of the two rows is not what this test is about.
  const long post_row = w->stream->FindItem(0, "row p2orca");
  select_by_key(w->stream, post_row);
  ASSERT_TRUE(fire_scroll_timer());
  EXPECT_THAT(harness::spoken(), ElementsAre(w->get_post_text(post)));
  // With two rows, 1 - post_row is the other one: 1 when the post is at 0, and 0 when it is at 1.
  select_by_key(w->stream, 1 - post_row);
  EXPECT_FALSE(fire_scroll_timer());
  EXPECT_THAT(harness::spoken(), IsEmpty());
}

TEST_F(PostListTest, SearchingAuthorsWithAFilterListsTheirPostsFromTheSearch) {
  open_subreddit("Blind");
  // The dialog lists the subreddit's flairs beside the kinds of search, so they must have arrived
  // before it opens.
  ASSERT_TRUE(wait_for_flairs());
  // Drops the requests of the opening, so that those found later belong to the search.
  server->clear_requests();
  {
    // The answer is registered before Alt+S is pressed, because the dialog opens and is answered
    // while that press is handled.
    harness::Dialogs answers;
    answers.dialog<searchdialog>([](searchdialog& d) {
      EXPECT_EQ(ui::accessible_name(d.t1), "What would you like to search for?");
      // Without a title, it is announced by its first prompt as it opens.
      d.Show();
      EXPECT_EQ(ui::accessible_name(&d), "What would you like to search for?");
      EXPECT_EQ(d.GetTitle(), "");
      d.Hide();
      // Rows 0 to 3 are the kinds and rows 4 to 6 the flairs, so row 5, read next, is the second
      // flair.
      EXPECT_EQ(d.idlist->GetItemCount(), 7) << "four kinds, then Blind's three flairs";
      EXPECT_EQ(d.idlist->GetItemText(5), "Discussion");
      // All four lists start on their first row. The sort and time lists stay there, which gives
      // "relevance" and "all" in the request below.
      for (auto* list : {d.idlist, d.filterlist, d.sortlist, d.timelist})
        EXPECT_EQ(list->GetFocusedItem(), 0);
      d.idlist->SetCurrent(1);
      d.t1->SetValue("friendly_fern");
      // Activating the row steps the filter on in place: the first time gives "Only NSFW", the
      // second "Only SFW". The dialog stays open meanwhile.
      harness::activate_row(d.filterlist, 0);
      EXPECT_EQ(d.filterlist->GetItemText(0), "NSFW: Only NSFW");
      harness::activate_row(d.filterlist, 0);
      EXPECT_EQ(d.filterlist->GetItemText(0), "NSFW: Only SFW");
      harness::click_button(&d, "Search.");
      EXPECT_TRUE(d.ended());
      return 1;
    });
    ASSERT_TRUE(press(w, wxACCEL_ALT, 's'));
  }
  // The press returns once the dialog is answered; the results arrive later, and rows() would
  // still show the old listing.
  ASSERT_TRUE(wait_for_page());
  const auto asked = sent("r/Blind/search");
  ASSERT_EQ(asked.size(), 1u);
  // The kind on row 1 puts "author:" before the typed text, and the filter, left at "Only SFW",
  // adds "nsfw:no" after an AND.
  EXPECT_EQ(asked[0].query_value("q"), "author:friendly_fern AND nsfw:no");
  EXPECT_EQ(asked[0].query_value("restrict_sr"), "true");
  EXPECT_EQ(asked[0].query_value("sort"), "relevance");
  EXPECT_EQ(asked[0].query_value("syntax"), "lucene");
  EXPECT_EQ(asked[0].query_value("t"), "all");
  EXPECT_EQ(asked[0].query_value("limit"), "100");
  const auto texts = rows();
  const auto orca = std::find(texts.begin(), texts.end(),
                              "Question Orca keeps reading the wrong line by friendly_fern");
  const auto more = std::find(texts.begin(), texts.end(), "Load More.");
  // find gives end() for a missing row, and end() is before nothing. This one comparison therefore
  // fails both when the post is missing and when it stands after "Load More.".
  EXPECT_TRUE(orca < more) << testing::PrintToString(texts);
  EXPECT_TRUE(focused_in(w, w->creddit));
}

TEST_F(PostListTest, TheSearchDialogRefusesAnEmptyTextWarnsOfAFlairAndCancelsEveryWay) {
  open_subreddit("Blind");
  ASSERT_TRUE(wait_for_flairs());
  // Kept for the second half, where a cancelled search must leave exactly these rows.
  const auto before = rows();
  server->clear_requests();
  {
    harness::Dialogs answers;
    answers.dialog<searchdialog>([](searchdialog& d) {
      // A kind that needs a text, with the field still empty: the search is refused with the first
      // message below.
      d.idlist->SetCurrent(3);  // "Search post body"
      harness::click_button(&d, "Search.");
      EXPECT_FALSE(d.ended()) << "the dialog stays for another try";
      d.idlist->SetCurrent(5);  // the flair "Discussion"
      d.t1->SetValue("ignored");
      // Activating a row of the sort list both picks it and starts the search, so no button is
      // clicked. The chosen flair makes the typed text useless, which gives the second message.
      harness::activate_row(d.sortlist, 2);  // "top", which searches at once
      EXPECT_TRUE(d.ended());
      return 1;
    });
    answers.message(wxOK, "Search is a required field.");
    answers.message(wxOK, "As you are searching a flair, your search text is being ignored.");
    // The dialog, both messages and the search itself follow from this one call, so the answers
    // must be in place by now.
    w->search_r();
  }
  ASSERT_TRUE(wait_for_page());
  ASSERT_EQ(sent("r/Blind/search").size(), 1u);
  // The query is built from the flair alone; the typed "ignored" appears nowhere in it.
  EXPECT_EQ(sent("r/Blind/search")[0].query_value("q"), "flair:\"Discussion\"");
  EXPECT_EQ(sent("r/Blind/search")[0].query_value("sort"), "top");
  const auto& shown = harness::shown_dialogs();
  // Entry 0 is the search dialog itself, followed by the two messages in the order in which they
  // were shown.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[1].title, "Oops");
  EXPECT_EQ(shown[2].title, "Warning");

  // Escape, "Cancel." and the close box leave the list as it was.
  open_subreddit("Blind");
  // The listing was opened again because the search had replaced its rows. Its requests are
  // dropped, so that the last check sees just those of the three cancels.
  server->clear_requests();
  const std::vector<std::function<void(searchdialog&)>> cancels = {
      [](searchdialog& d) { ASSERT_TRUE(press(&d, 0, WXK_ESCAPE)); },
      [](searchdialog& d) { harness::click_button(&d, "Cancel."); },
      [](searchdialog& d) { d.Close(); },
  };
  // A text is typed before every cancel, so an accidental search would be accepted and sent, not
  // refused for an empty field.
  for (const auto& cancel : cancels) {
    harness::Dialogs answers;
    answers.dialog<searchdialog>([&](searchdialog& d) {
      d.t1->SetValue("orca");
      cancel(d);
      return wxID_CANCEL;
    });
    w->search_r();
    // Gives a search started by mistake the chance to send its request and change the rows before
    // they are compared.
    harness::pump();
    EXPECT_EQ(rows(), before);
  }
  EXPECT_TRUE(sent("r/Blind/search").empty());
}

TEST_F(PostListTest, EnterInTheFieldSearchesAndAListingWithoutSearchExplainsItself) {
  open_subreddit("python");
  server->clear_requests();
  {
    harness::Dialogs answers;
    answers.dialog<searchdialog>([](searchdialog& d) {
      EXPECT_EQ(d.idlist->GetItemCount(), 4) << "python has no flair";
      d.t1->SetValue("cats");
      // The event is handed straight to the field, with its id and object set as a real one has
      // them, so that the dialog's handler takes it as coming from there.
      wxCommandEvent enter(wxEVT_TEXT_ENTER, d.t1->GetId());
      enter.SetEventObject(d.t1);
      d.t1->HandleWindowEvent(enter);
      return 1;
    });
    w->search_r();
  }
  ASSERT_TRUE(wait_for_page());
  auto asked = sent("r/python/search");
  ASSERT_EQ(asked.size(), 1u);
  // The first kind adds no prefix: "cats" is sent just as typed.
  EXPECT_EQ(asked[0].query_value("q"), "cats");
  EXPECT_EQ(asked[0].query_value("sort"), "relevance");
  EXPECT_EQ(asked[0].query_value("t"), "all");

  // The front page offers no search: Alt+S still opens the dialog, which explains the failure
  // and stays for a cancel.
  w->pre_thread({});
  w->run_reddit("Front Page.");
  ASSERT_TRUE(wait_for_page());
  const auto before = rows();
  {
    harness::Dialogs answers;
    answers.dialog<searchdialog>([](searchdialog& d) {
      d.t1->SetValue("orca");
      harness::click_button(&d, "Search.");
      // A failed search must not end the dialog; the click on "Cancel." that follows needs it
      // still open.
      EXPECT_FALSE(d.ended());
      harness::click_button(&d, "Cancel.");
      return 1;
    });
    answers.message(wxOK, "An error cropped up while doing a search.");
    ASSERT_TRUE(press(w, wxACCEL_ALT, 's'));
  }
  EXPECT_EQ(rows(), before);
}

// Enter in the flair picker as the list reports it.
int pick_flair(cflair& d, long row) {
  // These are EXPECTs because ASSERT returns without a value, which a function returning int
  // doesn't allow.
  EXPECT_EQ(d.bmenu->GetColumnTitle(), "Please pick a flair.");
  EXPECT_EQ(ui::accessible_name(d.bmenu), "Please pick a flair.");
  EXPECT_EQ(d.bmenu->GetFocusedItem(), 0);
  harness::activate_row(d.bmenu, row);
  // The code the dialog set itself is passed on as the answer, so the caller acts on the dialog's
  // own outcome and not on one made up by the test.
  return d.GetReturnCode();
}

TEST_F(PostListTest, ChangingFlairPicksFromThePostsOwnSubredditAndRewritesTheRow) {
  w->run_reddit("Front Page.");
  ASSERT_TRUE(wait_for_page());
  // The front page mixes subreddits, so the requests to r/Blind below can come only from the post
  // and not from the name of the listing.
  const long row = row_of("p2orca");
  ASSERT_GE(row, 0);
  w->creddit->SetCurrent(row);
  server->clear_requests();

  // Escape leaves the flair as it was.
  {
    harness::Dialogs answers;
    answers.dialog<cflair>([](cflair& d) {
      EXPECT_EQ(d.bmenu->GetItemCount(), 3);
      wxKeyEvent escape(wxEVT_CHAR_HOOK);
      escape.m_keyCode = WXK_ESCAPE;
      d.HandleWindowEvent(escape);
      return d.GetReturnCode();
    });
    w->change_flair();
  }
  // The choices were fetched for the dialog, but Escape sent no change.
  auto asked = server->requests_to("POST", "r/Blind/api/flairselector");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].form_value("is_newlink"), "true");
  EXPECT_TRUE(server->requests_to("POST", "r/Blind/api/selectflair").empty());

  {
    harness::Dialogs answers;
    answers.dialog<cflair>([](cflair& d) {
      EXPECT_EQ(d.bmenu->GetItemText(1), "Discussion");
      // Row 1 is "Discussion", whose template is the "flair-2" expected below; rows count from 0.
      return pick_flair(d, 1);
    });
    w->change_flair();
  }
  const auto selected = server->requests_to("POST", "r/Blind/api/selectflair");
  // One request in all, as the round ended by Escape added none.
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(selected[0].form_value("flair_template_id"), "flair-2");
  EXPECT_EQ(selected[0].form_value("link"), "t3_p2orca");
  // After the change the post is read once more, and its new flair goes into both the row and the
  // record. The two must agree, as later commands use the record behind the row.
  EXPECT_EQ(sent("comments/p2orca").size(), 1u);
  EXPECT_EQ(w->creddit->GetItemText(row),
            "Blind, Discussion Orca keeps reading the wrong line by friendly_fern");
  EXPECT_EQ(g.subrc[static_cast<size_t>(row)].link_flair_text(), "Discussion");
}

TEST_F(PostListTest, FlairWithoutChoicesOrAFailedChangeIsExplained) {
  open_subreddit("python");
  w->creddit->SetCurrent(row_of("p4py"));
  {
    harness::Dialogs answers;
    answers.message(wxOK, "There are no flairs to choose from.");
    w->change_flair();
  }
  EXPECT_EQ(harness::shown_dialogs().back().title, "Oops");

  open_subreddit("Blind");
  w->creddit->SetCurrent(row_of("p2orca"));
  const auto before = rows();
  // Set after the page has loaded and for this one path: the choices still arrive and a flair can
  // be picked before the change fails.
  server->fail("POST", "r/Blind/api/selectflair", {.status = 500});
  {
    harness::Dialogs answers;
    answers.dialog<cflair>([](cflair& d) { return pick_flair(d, 2); });
    answers.message(wxOK, "An error occurred while changing the flair.");
    w->change_flair();
  }
  // A failed change leaves every row alone, and the post isn't fetched again either.
  EXPECT_EQ(rows(), before);
  EXPECT_TRUE(sent("comments/p2orca").empty());
}

TEST_F(PostListTest, SubscribingJoinsTheFeedFirstAndUnsubscribingLeavesItSilently) {
  // The feed must be loaded before do_sub, which adds the subreddit to it with the PUT checked
  // below.
  g.stream = reddit::multi(*g.reddit, "olvo_tester", "ZuvoRuzUvevavFeed");
  g.msp = true;
  open_subreddit("olvo4reddit");
  server->clear_requests();
  w->do_sub();
  // The path names the user, the feed and then the subreddit; joining and leaving use the same one
  // with PUT and DELETE.
  const std::string feed_path = "api/multi/user/olvo_tester/m/ZuvoRuzUvevavFeed/r/olvo4reddit";
  auto put = server->requests_to("PUT", feed_path);
  ASSERT_EQ(put.size(), 1u);
  // Compared as parsed JSON, so that spacing doesn't matter.
  EXPECT_EQ(nlohmann::json::parse(put[0].form_value("model")),
            nlohmann::json({{"name", "olvo4reddit"}}));
  auto subscribed = server->requests_to("POST", "api/subscribe");
  ASSERT_EQ(subscribed.size(), 1u);
  EXPECT_EQ(subscribed[0].form_value("action"), "sub");
  EXPECT_EQ(subscribed[0].form_value("sr_name"), "olvo4reddit");
  EXPECT_THAT(harness::spoken(),
              ElementsAre("You got it.: You are now subscribed to the subreddit."));
  EXPECT_THAT(reddit::multi(*g.reddit, "olvo_tester", "ZuvoRuzUvevavFeed").subreddit_names(),
              testing::Contains("olvo4reddit"));

  // Leaving: the feed first, whose failure is ignored, then the subscription, without a word.
  harness::speech().clear();
  server->clear_requests();
  server->fail("DELETE", feed_path, {.status = 500});
  w->un_sub();
  // The removal was tried once and failed with 500; the "unsub" request below must go out
  // nevertheless.
  EXPECT_EQ(server->requests_to("DELETE", feed_path).size(), 1u);
  subscribed = server->requests_to("POST", "api/subscribe");
  ASSERT_EQ(subscribed.size(), 1u);
  EXPECT_EQ(subscribed[0].form_value("action"), "unsub");
  EXPECT_EQ(subscribed[0].form_value("sr_name"), "olvo4reddit");
  EXPECT_THAT(harness::spoken(), IsEmpty());
  EXPECT_THAT(harness::shown_dialogs(), IsEmpty());

  // A feed that cannot take the subreddit: no subscription is attempted.
  server->clear_requests();
  server->fail("PUT", feed_path, {.status = 500});
  // The error leaves do_sub before the subscription is reached. Because the feed comes first, a
  // failure there leaves the user unsubscribed and not half joined.
  EXPECT_THROW(w->do_sub(), reddit::ApiError);
  EXPECT_TRUE(server->requests_to("POST", "api/subscribe").empty());
}

}  // namespace
