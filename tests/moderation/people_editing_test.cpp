// Inviting and removing moderators, contributors and wiki contributors from the moderator
// screen: what is asked, what is sent, and the list read again.
#include "list_editing_fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class PeopleEditing : public ListEditingTest {
 protected:
  // The base set-up runs first, so the world is changed only once it is done. The 0 returned from
  // the callback is not used; with_world hands back whatever its callback returns, and here
  // nothing is needed.
  void SetUp() override {
    ListEditingTest::SetUp();
    server->with_world([](standin::World& world) {
      world.add_redditor("bob");
      return 0;
    });
  }
};

// The same steps run for all three lists. What differs is the `type` sent, and with it the
// permissions. bob stays in the world throughout, so he can be invited to each list in turn.
TEST_F(PeopleEditing, AnInvitationAsksForANameSendsItAndReadsTheListAgain) {
  struct Case {
    const char* category;
    const char* type;
  };
  for (const Case& c : {Case{"Moderators, including invites.", "moderator_invite"},
                        Case{"Subreddit Contributors", "contributor"},
                        Case{"Wiki Contributors", "wikicontributor"}}) {
    SCOPED_TRACE(c.category);
    show(c.category);
    // Starting away from the top means that the focus on row 0 checked at the end can't simply be
    // where the focus was before.
    w->moditems->SetCurrent(1);
    server->clear_requests();
    {
      harness::Dialogs d;
      // The prompt's title can be read only while the prompt is open, so it is checked inside the
      // handler. answer("bob") makes a second handler, which is called on the same prompt and
      // whose result ends it.
      d.dialog<mkm>([](mkm& m) {
         EXPECT_EQ(m.GetTitle(), "Please enter the name of someone to invite.");
         return answer("bob")(m);
       }).message(wxOK, "Invite sent!");
      enter("Invite.");
    }
    EXPECT_EQ(harness::shown_dialogs().back().title, "Great!");
    const auto sent = posted("r/olvo4reddit/api/friend");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].form_value("name"), "bob");
    EXPECT_EQ(sent[0].form_value("type"), c.type);
    // An invited moderator is asked for with "+all"; for the two contributor types the value must
    // be empty.
    EXPECT_EQ(sent[0].form_value("permissions"),
              std::string(c.type) == "moderator_invite" ? "+all" : "");
    // Without the reload the items would still be the old rows, so the checks below would mean
    // nothing.
    ASSERT_TRUE(reloaded());
    EXPECT_THAT(items(), testing::Contains("bob"));
    EXPECT_EQ(items().back(), "Invite.");
    EXPECT_EQ(w->moditems->GetFocusedItem(), 0);
  }
}

// An empty answer ends without any message, while an unknown name is sent, refused and explained.
TEST_F(PeopleEditing, NoNameSendsNothingAndARefusalIsExplained) {
  show("Subreddit Contributors");
  const std::vector<std::string> before = items();
  // The requests are cleared once for both tries, so the one change counted below is 0 for the
  // empty name plus 1 for the refused one.
  server->clear_requests();
  {
    harness::Dialogs d;
    d.dialog<mkm>(answer(""));
    enter("Invite.");
  }
  {
    harness::Dialogs d;
    d.dialog<mkm>(answer("nobody_at_all"))
        .message(wxOK, "I couldn't send the invite. did you enter the name correctly?");
    enter("Invite.");
  }
  EXPECT_EQ(changes().size(), 1u) << "only the refused invitation";
  EXPECT_EQ(items(), before);
  EXPECT_EQ(w->modrows.category(), moderation::Category::Contributors) << "nothing read again";
}

// Which question is asked depends on whether the name is among the invited: friendly_fern is,
// giving "uninvite" and moderator_invite, while release_bot is not, giving "remove" and moderator.
TEST_F(PeopleEditing, AnInviteeIsUninvitedAndAModeratorRemoved) {
  show("Moderators, including invites.");
  // friendly_fern's invitation is on the second page of the invitations.
  server->clear_requests();
  {
    harness::Dialogs d;
    d.message(wxYES, "Are you sure you wish to uninvite this person?")
        .message(wxOK, "That's all done!");
    enter("friendly_fern");
  }
  // Both pages were read before the removal (the reload reads them again after it).
  int pages_before = 0;
  // Requests are walked in the order they came, and each comparison adds 1 or 0. Stopping at the
  // first page would miss friendly_fern and take an invitee for a moderator.
  for (const auto& r : server->requests()) {
    if (r.path == "r/olvo4reddit/api/unfriend") break;
    pages_before += r.path == "api/v1/olvo4reddit/moderators_invited";
  }
  EXPECT_EQ(pages_before, 2);
  auto sent = posted("r/olvo4reddit/api/unfriend");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].form_value("name"), "friendly_fern");
  EXPECT_EQ(sent[0].form_value("type"), "moderator_invite");
  EXPECT_EQ(harness::shown_dialogs().back().title, "Great!");
  ASSERT_TRUE(reloaded());
  EXPECT_THAT(items(), ElementsAre("olvo_tester", "release_bot", "quiet_heron", "Invite."));

  // This drops the first removal. After it, No adds nothing and Yes adds one, so a single unfriend
  // request is expected at the end.
  server->clear_requests();
  {
    harness::Dialogs d;
    d.message(wxNO, "Are you sure you wish to remove this person?");
    enter("release_bot");
  }
  EXPECT_THAT(changes(), IsEmpty()) << "No sends nothing";
  {
    harness::Dialogs d;
    d.message(wxYES, "Are you sure you wish to remove this person?")
        .message(wxOK, "That's all done!");
    enter("release_bot");
  }
  sent = posted("r/olvo4reddit/api/unfriend");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].form_value("type"), "moderator");
  ASSERT_TRUE(reloaded());
  EXPECT_THAT(items(), ElementsAre("olvo_tester", "quiet_heron", "Invite."));
}

// On these lists the type follows from the category alone, so the invitations need not be read
// before asking.
TEST_F(PeopleEditing, AContributorIsRemovedByTheTypeOfItsList) {
  for (const auto& [category, type] : {std::pair{"Subreddit Contributors", "contributor"},
                                       std::pair{"Wiki Contributors", "wikicontributor"}}) {
    SCOPED_TRACE(category);
    show(category);
    server->clear_requests();
    {
      harness::Dialogs d;
      d.message(wxYES, "Are you sure you wish to remove this person?")
          .message(wxOK, "That's all done!");
      enter("quiet_heron");
    }
    EXPECT_TRUE(server->requests_to("GET", "api/v1/olvo4reddit/moderators_invited").empty());
    const auto sent = posted("r/olvo4reddit/api/unfriend");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].form_value("type"), type);
    ASSERT_TRUE(reloaded());
    EXPECT_THAT(items(), testing::Not(testing::Contains("quiet_heron")));
  }
}

TEST_F(PeopleEditing, FailuresBeforeAndAtTheRemovalAreExplained) {
  show("Moderators, including invites.");
  const std::vector<std::string> before = items();
  server->clear_requests();
  // The failure is used up by one request, so the second try on the same row gets its answer and
  // reaches the question.
  server->fail("GET", "api/v1/olvo4reddit/moderators_invited", {.status = 500, .times = 1});
  {
    // No question follows: which change it would ask about is not known.
    harness::Dialogs d;
    d.message(wxOK, "Something went wrong. How helpful is that?");
    enter("release_bot");
  }
  EXPECT_THAT(changes(), IsEmpty());

  // This time the lookup works and the user says Yes, so the failure comes at the removal itself.
  server->fail("POST", "r/olvo4reddit/api/unfriend", {.status = 500, .times = 1});
  {
    harness::Dialogs d;
    d.message(wxYES, "Are you sure you wish to remove this person?")
        .message(wxOK, "Something went wrong. How helpful is that?");
    enter("release_bot");
  }
  EXPECT_EQ(items(), before);
  EXPECT_EQ(w->modrows.category(), moderation::Category::Moderators) << "nothing read again";
}

}  // namespace
