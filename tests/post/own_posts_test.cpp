// The post menu's rows on a post of the post list (g.subrc at sevent): editing the user's own
// post, inbox replies, awards and reports.
#include "compose/screens/ask.h"
#include "compose/screens/award_dlg.h"
#include "post_fixture.h"

namespace {

using testing::IsEmpty;

class OwnPosts : public PostTest {
 protected:
  // The base class goes first, because fetch needs the server and the signed-in client it creates.
  void SetUp() override {
    PostTest::SetUp();
    g.table = nlohmann::json::parse(R"([["Gold", "gid_2", "Shows the gold award.", "500"]])");
    // Another's text post, then the user's own link post.
    g.subrc = {fetch("p2orca"), fetch("p3link")};
  }
  // Sets the row number and the post together, so that both name the same post. A row outside
  // g.subrc makes at() throw, so with two posts only 0 and 1 can be passed.
  void on_row(long row) {
    w->sevent = row;
    w->app_post = {g.subrc.at(static_cast<size_t>(row)), false};
  }
  std::vector<standin::Recorded> sent(const std::string& path) {
    return server->requests_to("POST", path);
  }
  // Gives an empty string when no dialog was shown, so a title check fails plainly instead of
  // calling back() on an empty list.
  std::string last_title() const {
    return harness::shown_dialogs().empty() ? ""
                                            : harness::shown_dialogs().back().title.utf8_string();
  }
};

// Row 0 is refused without an editor. Row 1 gets one, first cancelled and then confirmed.
TEST_F(OwnPosts, OnlyTheUsersOwnPostIsEditedWithItsTextOffered) {
  on_row(0);
  {
    harness::Dialogs d;
    d.message(wxOK, "I can't edit this submission.");
    w->edit_post();
  }
  EXPECT_EQ(last_title(), "Uh oh.");

  on_row(1);
  {
    harness::Dialogs d;
    d.dialog<mkm>([](mkm& m) {
      EXPECT_EQ(m.GetTitle(), "Please enter the edit for this post.");
      EXPECT_EQ(m.GetValue(), "") << "a link post has no text";
      return wxID_CANCEL;
    });
    w->edit_post();
  }
  // Covers both steps above: neither the refusal nor the cancelled editor may send a request.
  EXPECT_THAT(sent("api/editusertext"), IsEmpty());

  {
    harness::Dialogs d;
    d.dialog<mkm>([](mkm& m) {
       m.SetValue("Now with a text.");
       return wxID_OK;
     }).message(wxOK, "Body changed.");
    w->edit_post();
  }
  EXPECT_EQ(last_title(), "Great!");
  const auto edits = sent("api/editusertext");
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(edits[0].form_value("thing_id"), "t3_p3link");
  EXPECT_EQ(edits[0].form_value("text"), "Now with a text.");
  EXPECT_EQ(edits[0].form_value("validate_on_submit"), "false");
  // The list keeps what Reddit answered.
  EXPECT_EQ(g.subrc[1].str("selftext"), "Now with a text.");
}

TEST_F(OwnPosts, APostWithoutAnAuthorOrAFailedEditIsExplained) {
  // Changed before on_row, so that the post put into app_post already lacks its author.
  g.subrc[0].set("author", "[deleted]");
  on_row(0);
  {
    harness::Dialogs d;
    d.message(wxOK, "I can't edit this submission.");
    w->edit_post();
  }
  EXPECT_THAT(sent("api/editusertext"), IsEmpty());

  on_row(1);
  server->fail("POST", "api/editusertext", {.status = 500});
  harness::Dialogs d;
  // One call to edit_post goes through three dialogs: the editor, the error, and the editor again
  // with the typed text. Cancelling the second editor ends the retrying.
  d.dialog<mkm>([](mkm& m) {
     m.SetValue("Not lost.");
     return wxID_OK;
   })
      .message(wxOK, "I can't edit this submission.")
      .dialog<mkm>([](mkm& m) {
        EXPECT_EQ(m.GetValue(), "Not lost.") << "the edit comes back to be tried again";
        return wxID_CANCEL;
      });
  w->edit_post();
}

TEST_F(OwnPosts, AnEditTheSubredditRefusesComesBackWithRedditsExplanation) {
  server->with_world([](standin::World& world) {
    world.set_post_requirements("screenreaders",
                                {{"body_blacklisted_strings", {"braille is dead"}}});
    return 0;
  });
  on_row(1);
  harness::Dialogs d;
  d.dialog<mkm>([](mkm& m) {
     m.SetValue("Some say braille is dead.");
     return wxID_OK;
   })
      .message(wxOK,
               "I can't edit this submission. Extra information: Bad request. Bad Request(400)"
               "(You may not have \"braille is dead\" in your post body. )")
      .dialog<mkm>([](mkm& m) {
        EXPECT_EQ(m.GetValue(), "Some say braille is dead.");
        m.SetValue("Braille lives.");
        return wxID_OK;
      })
      .message(wxOK, "Body changed.");
  w->edit_post();
  // The refused request counts as well: one with the banned phrase, one with the corrected text.
  EXPECT_EQ(sent("api/editusertext").size(), 2u);
  EXPECT_EQ(g.subrc[1].str("selftext"), "Braille lives.");
}

TEST_F(OwnPosts, InboxRepliesAreSwitchedAndAFailureExplained) {
  // Row 0 is another's post, and the switch is expected to be sent for it all the same.
  on_row(0);
  struct Case {
    void (Mywin::*command)();
    const char* state;
  };
  for (const Case& c : {Case{&Mywin::enable_inbox, "true"}, Case{&Mywin::disable_inbox, "false"}}) {
    SCOPED_TRACE(c.state);
    // Drops the requests of the previous pass, so that the count of one below belongs to this
    // command.
    server->clear_requests();
    {
      harness::Dialogs d;
      d.message(wxOK, "All set.");
      (w->*c.command)();
    }
    EXPECT_EQ(last_title(), "Okay!");
    const auto switched = sent("api/sendreplies");
    ASSERT_EQ(switched.size(), 1u);
    EXPECT_EQ(switched[0].form_value("id"), "t3_p2orca");
    EXPECT_EQ(switched[0].form_value("state"), c.state);
  }
  server->fail("POST", "api/sendreplies", {.status = 500});
  harness::Dialogs d;
  d.message(wxOK, "something went wrong. Isn't that helpful?");
  w->enable_inbox();
}

TEST_F(OwnPosts, AnAwardIsGivenOnlyAfterThePickerAndAYes) {
  on_row(0);
  {
    harness::Dialogs d;
    // Only the picker is scripted, as cancelling it must end the command before the question is
    // asked.
    d.dialog<award>([](award&) { return wxID_CANCEL; });
    w->award_post();
  }
  {
    harness::Dialogs d;
    d.dialog<award>([](award&) { return wxID_OK; })
        .message(wxNO, "Are you sure you wish to award this post?");
    w->award_post();
  }
  // Checked after both the cancelled picker and the No, since either one must keep the award from
  // being sent.
  EXPECT_THAT(sent("api/v2/gold/gild"), IsEmpty());
  {
    harness::Dialogs d;
    d.dialog<award>([](award&) { return wxID_OK; })
        .message(wxYES, "Are you sure you wish to award this post?")
        .message(wxOK, "Award given!");
    w->award_post();
  }
  EXPECT_EQ(last_title(), "Okay!");
  const auto gilded = sent("api/v2/gold/gild");
  ASSERT_EQ(gilded.size(), 1u);
  EXPECT_EQ(gilded[0].form_value("thing_id"), "t3_p2orca");
  // The handler selects nothing itself. The id is the second field of the single row that SetUp
  // put into g.table.
  EXPECT_EQ(gilded[0].form_value("gild_type"), "gid_2");
  EXPECT_EQ(gilded[0].form_value("is_anonymous"), "false");
  EXPECT_EQ(gilded[0].form_value("message"), "");
  EXPECT_EQ(gilded[0].form_value("api_type"), "json");
  EXPECT_EQ(fetch("p2orca").integer("gilded"), 1);

  server->fail("POST", "api/v2/gold/gild", {.status = 500});
  harness::Dialogs d;
  d.dialog<award>([](award&) { return wxID_OK; })
      .message(wxYES, "Are you sure you wish to award this post?")
      .message(wxOK, "something went wrong. Isn't that helpful?");
  w->award_post();
}

TEST_F(OwnPosts, AReportNeedsAReasonAndSaysWhenItWentThrough) {
  on_row(0);
  {
    harness::Dialogs d;
    d.dialog<mkm>([](mkm& m) {
      EXPECT_EQ(m.GetTitle(), "Please enter a summary of what you want to report about this item.");
      return wxID_CANCEL;
    });
    w->report_item();
  }
  // Checked before the second report, so that a request sent by the cancelled dialog can't be
  // mistaken for it.
  EXPECT_THAT(sent("api/report"), IsEmpty());
  {
    harness::Dialogs d;
    d.dialog<mkm>([](mkm& m) {
       m.SetValue("Off topic.");
       return wxID_OK;
     }).message(wxOK, "Your report has been submitted.");
    w->report_item();
  }
  EXPECT_EQ(last_title(), "Right oh.");
  ASSERT_EQ(sent("api/report").size(), 1u);
  EXPECT_EQ(sent("api/report")[0].form_value("reason"), "Off topic.");
  server->fail("POST", "api/report", {.status = 500});
  harness::Dialogs d;
  // As with a failed edit, the error is followed by the same dialog with its text kept, until it
  // is cancelled.
  d.dialog<mkm>([](mkm& m) {
     m.SetValue("Again.");
     return wxID_OK;
   })
      .message(wxOK, "The report didn't go through!")
      .dialog<mkm>([](mkm& m) {
        EXPECT_EQ(m.GetValue(), "Again.") << "the reason comes back to be tried again";
        return wxID_CANCEL;
      });
  w->report_item();
}

TEST_F(OwnPosts, ARowThatIsNoPostDoesNothing) {
  // The list has two posts, so 2 is the first row past them. It is set directly because on_row
  // would throw for it.
  w->sevent = 2;  // "Back."
  // Nothing is scripted, because none of these commands should show a dialog on such a row.
  harness::Dialogs d;
  w->edit_post();
  w->enable_inbox();
  w->award_post();
  EXPECT_TRUE(server->requests_to("POST", "api/sendreplies").empty());
}

}  // namespace
