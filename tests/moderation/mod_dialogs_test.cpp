// The moderator dialogs: the list picker and the suggested sort, removal with a reason, bans and
// mod notes, each answered as a moderator would and checked by what reaches Reddit.
#include <wx/textctrl.h>

#include "mod_dialogs_fixture.h"
#include "moderation/screens/ban_dialog.h"
#include "moderation/screens/list_dialog.h"
#include "moderation/screens/note_dialog.h"
#include "moderation/screens/remove_dialog.h"

namespace {

using nlohmann::json;
using testing::ElementsAre;
using testing::HasSubstr;

// ---- List picker ----

TEST_F(ModDialogsTest, ListPickerStartsOnTheCurrentValueAndAnswersTheActivatedRow) {
  // The answers are registered before the call under test, because choose_from_list does not
  // return until its dialog has been answered. The value the handler returns stands for the result
  // of the modal dialog.
  harness::Dialogs d;
  d.dialog<listdialog>([](listdialog& dlg) {
    EXPECT_EQ(dlg.idlist->GetColumnTitle(), "Options.");
    EXPECT_EQ(dlg.idlist->GetName(), "Options.");
    // Rows count from 0: in {"any", "self", "link"} the current value "self" is row 1.
    EXPECT_EQ(dlg.idlist->GetFocusedItem(), 1);
    EXPECT_TRUE(dlg.idlist->IsSelected(1));
    // Activating a row ends the dialog by itself, without a button, so the handler only passes on
    // the return code the dialog has set.
    activate(dlg.idlist, "link");
    return dlg.GetReturnCode();
  });
  ListChoice<std::string> chosen = choose_from_list({"any", "self", "link"}, "self");
  EXPECT_FALSE(chosen.cancelled);
  EXPECT_EQ(chosen.value, "link");
}

TEST_F(ModDialogsTest, ListPickerAnswersNumbersAsNumbersAndNoneAsNoValue) {
  {
    harness::Dialogs d;
    d.dialog<listdialog>([](listdialog& dlg) {
      EXPECT_EQ(harness::list_rows(dlg.idlist), (std::vector<std::string>{"0", "1", "2", "3"}));
      EXPECT_EQ(dlg.idlist->GetFocusedItem(), 2);
      activate(dlg.idlist, "3");
      return dlg.GetReturnCode();
    });
    // The current value is compared with the values and is not an index; here 2 happens to sit on
    // row 2 as well. The answer comes back as a number, 3, although the row shows the text "3".
    ListChoice<long long> number = choose_from_list(std::vector<long long>{0, 1, 2, 3}, 2);
    EXPECT_EQ(number.value, std::optional<long long>(3));
  }
  harness::Dialogs d;
  d.dialog<listdialog>([](listdialog& dlg) {
    // The current value "live" is not among the rows, so nothing is focused or selected, where
    // wxWidgets reports -1.
    EXPECT_EQ(dlg.idlist->GetFocusedItem(), -1) << "no row holds the current value";
    EXPECT_EQ(dlg.idlist->GetSelectedItemCount(), 0);
    // Keyboard focus can only be checked on a window that is really shown, so the dialog is shown
    // for a moment and hidden again before it is answered.
    dlg.Show();
    EXPECT_TRUE(harness::wait_until([&] { return focused_in(&dlg, dlg.idlist); }))
        << "the list still has the keyboard focus";
    dlg.Hide();
    activate(dlg.idlist, "None");
    return dlg.GetReturnCode();
  });
  ListChoice<std::string> none = choose_from_list({"None", "qa", "top"}, "live");
  // Choosing "None" and declining are different answers: both may leave no value, so a caller has
  // to look at cancelled before it reads value.
  EXPECT_FALSE(none.cancelled);
  EXPECT_EQ(none.value, std::nullopt);
}

TEST_F(ModDialogsTest, ListPickerDeclinedByEscapeOrTheCloseBox) {
  for (const char* way : {"Escape", "close box"}) {
    SCOPED_TRACE(way);
    harness::Dialogs d;
    d.dialog<listdialog>([&](listdialog& dlg) {
      // The close box is answered with wxID_CANCEL directly, as the toolkit would end the dialog.
      if (std::string(way) == "close box") return int(wxID_CANCEL);
      // This dialog ends with wxID_CANCEL on Escape, while back_out expects the code 1, so the
      // loop is written out here instead of using that helper.
      EXPECT_EQ(real_escape(&dlg, dlg.idlist), wxID_CANCEL);
      return dlg.GetReturnCode();
    });
    EXPECT_TRUE(choose_from_list({"any", "self"}, "self").cancelled);
  }
}

TEST_F(ModDialogsTest, SuggestedSortStartsOnBlankAndSendsTheChosenSort) {
  const reddit::Thing post = thing("t3_abc");
  // The first half depends on this: only a post without a suggested sort makes the picker open on
  // "blank".
  ASSERT_TRUE(post.is_null("suggested_sort"));
  {
    // The block ends the life of these answers before the second set is registered further down.
    harness::Dialogs d;
    d.dialog<listdialog>([](listdialog& dlg) {
      EXPECT_EQ(harness::list_rows(dlg.idlist),
                (std::vector<std::string>{"confidence", "top", "new", "controversial", "old",
                                          "random", "qa", "blank"}));
      EXPECT_EQ(dlg.idlist->GetItemText(dlg.idlist->GetFocusedItem()), "blank");
      activate(dlg.idlist, "qa");
      return dlg.GetReturnCode();
    });
    // Two windows follow each other inside sort_mode: the picker, then this box once the request
    // has succeeded.
    d.message(wxOK, "Suggested sort order now set.");
    EXPECT_TRUE(sort_mode(post));
  }
  EXPECT_EQ(harness::shown_dialogs().back().title, "Great.");
  ASSERT_EQ(sent("api/set_suggested_sort").size(), 1u);
  EXPECT_EQ(sent("api/set_suggested_sort")[0].form_value("sort"), "qa");
  EXPECT_EQ(sent("api/set_suggested_sort")[0].form_value("id"), "t3_abc");
  EXPECT_TRUE(post.is_null("suggested_sort")) << "the shared post stays as it was fetched";

  // A post suggesting "qa" starts there; Escape sends nothing.
  harness::Dialogs d;
  d.dialog<listdialog>([](listdialog& dlg) {
    EXPECT_EQ(dlg.idlist->GetItemText(dlg.idlist->GetFocusedItem()), "qa");
    return real_escape(&dlg, dlg.idlist);
  });
  // The post is fetched anew, since the copy from the start of the test still has no suggested
  // sort and would open on "blank".
  EXPECT_FALSE(sort_mode(thing("t3_abc")));
  // The count is still the one from the first half, so Escape added no request.
  EXPECT_EQ(sent("api/set_suggested_sort").size(), 1u);
}

TEST_F(ModDialogsTest, SuggestedSortFailureIsExplained) {
  // Each POST to this path is now answered with status 500; the picker itself opens as usual and
  // the failure comes only after a row is activated.
  server->fail("POST", "api/set_suggested_sort", {.status = 500});
  harness::Dialogs d;
  d.dialog<listdialog>([](listdialog& dlg) {
    activate(dlg.idlist, "top");
    return dlg.GetReturnCode();
  });
  d.message(wxOK, "An error cropped up while setting the sort order.");
  EXPECT_FALSE(sort_mode(thing("t3_abc")));
}

// ---- Remove with reason ----

class RemoveDialog : public ModDialogsTest {
 protected:
  // Reasons a and b, listed b first: their order is not that of their keys.
  void serve_reasons(json order = {"b", "a"}) {
    // The reasons are keyed by id, and a JSON object of this library iterates in key order, a
    // before b. Only the separate "order" array says b comes first, so a dialog that walked the
    // object would show the wrong order. An empty order leaves both parts empty.
    json data = json::object();
    for (const auto& id : order)
      data[id.get<std::string>()] = {{"id", id},
                                     {"title", "Reason " + id.get<std::string>()},
                                     {"message", "Removed for " + id.get<std::string>()}};
    // The call named fail also serves a made-up success: with status 200 and a body it replaces
    // the answer of this path.
    server->fail("GET", "api/v1/olvo4reddit/removal_reasons",
                 {.status = 200, .body = json{{"data", data}, {"order", order}}.dump()});
  }
};

TEST_F(RemoveDialog, SendsTheNoteTheSpamMarkAndTheChosenReason) {
  serve_reasons();
  // With this flag set the outcome is spoken as "title: message", so no message box is registered
  // here; the next test leaves the flag alone and gets the box.
  g.msp = true;
  harness::Dialogs d;
  d.dialog<removeit>([](removeit& dlg) {
    EXPECT_EQ(dlg.t1->GetName(), "Removal note for other moderators.");
    EXPECT_EQ(dlg.t1->GetSize(), wxSize(300, 300));
    EXPECT_EQ(dlg.mod->GetName(), "mark as spam");
    EXPECT_EQ(dlg.mod->GetLabel(), "Mark as spam");
    EXPECT_EQ(dlg.idlist->GetName(), "Removal Reasons.");
    EXPECT_EQ(harness::list_rows(dlg.idlist), (std::vector<std::string>{"Reason b", "Reason a"}));
    EXPECT_EQ(dlg.idlist->GetFocusedItem(), 0);
    dlg.t1->ChangeValue("n");
    dlg.mod->SetValue(true);
    // Reason a is on row 1, not on the row the dialog opens on, so the id sent below proves that
    // the choice was read.
    choose(dlg.idlist, "Reason a");
    harness::click_button(&dlg, "Go.");
    return dlg.GetReturnCode();
  });
  EXPECT_TRUE(removedialog(thing("t3_abc")));
  ASSERT_EQ(sent("api/remove").size(), 1u);
  EXPECT_EQ(sent("api/remove")[0].form_value("spam"), "true");
  EXPECT_EQ(sent("api/remove")[0].form_value("id"), "t3_abc");
  ASSERT_EQ(sent("api/v1/modactions/removal_reasons").size(), 1u);
  // Both sides are parsed before they are compared, so the order of the keys and the spacing in
  // the sent text do not matter.
  EXPECT_EQ(json::parse(sent("api/v1/modactions/removal_reasons")[0].form_value("json")),
            json::parse(R"({"item_ids":["t3_abc"],"mod_note":"n","reason_id":"a"})"));
  EXPECT_THAT(harness::spoken(),
              ElementsAre("That showed them!: That has been removed successfully."));
  // The post is read again from the server, which shows that the reason was stored there and not
  // just sent.
  EXPECT_EQ(thing("t3_abc").str("removal_reason"), "a");
}

TEST_F(RemoveDialog, WithoutReasonsOrNoteOnlyTheRemovalGoes) {
  serve_reasons(json::array());
  harness::Dialogs d;
  d.dialog<removeit>([](removeit& dlg) {
    // With an empty list there is no row to focus, and "Go." has to work all the same.
    EXPECT_EQ(dlg.idlist->GetItemCount(), 0);
    EXPECT_EQ(dlg.idlist->GetFocusedItem(), -1);
    harness::click_button(&dlg, "Go.");
    return dlg.GetReturnCode();
  });
  d.message(wxOK, "That has been removed successfully.");
  EXPECT_TRUE(removedialog(thing("t1_cmt")));
  EXPECT_EQ(harness::shown_dialogs().back().title, "That showed them!");
  ASSERT_EQ(sent("api/remove").size(), 1u);
  EXPECT_EQ(sent("api/remove")[0].form_value("spam"), "false");
  // The removal and its reason are two requests. With neither a note nor a reason to send, the
  // second one is left out altogether.
  EXPECT_TRUE(sent("api/v1/modactions/removal_reasons").empty());
}

TEST_F(RemoveDialog, CancelEscapeAndTheCloseBoxSendNothing) {
  serve_reasons();
  for (const char* way : {"Cancel.", "Escape", "close box"}) {
    SCOPED_TRACE(way);
    harness::Dialogs d;
    // A note is typed before backing out, so a dialog that sent its contents anyway would be
    // caught by the count below. Escape is pressed with the note field focused.
    back_out<removeit>(d, way, &removeit::t1,
                       [](removeit& dlg) { dlg.t1->ChangeValue("not sent"); });
    EXPECT_FALSE(removedialog(thing("t3_abc")));
  }
  // Reading the reasons is a GET, which changes() leaves out, so zero is right even though each
  // round opened the dialog.
  EXPECT_EQ(changes(), 0u);
  EXPECT_TRUE(harness::spoken().empty());
}

TEST_F(RemoveDialog, FailuresAreExplained) {
  // Reasons that cannot be read: no dialog, and the failure is told.
  server->fail("GET", "api/v1/olvo4reddit/removal_reasons", {.status = 500, .times = 1});
  {
    harness::Dialogs d;
    // Only a message is registered and no answer for a removeit dialog, because the reasons are
    // read before that dialog is built.
    d.message(wxOK, "An error cropped up while removing.");
    EXPECT_FALSE(removedialog(thing("t3_abc")));
  }
  serve_reasons();
  // The reasons can be read now and the removal is accepted; just the second request, the one that
  // carries the reason, is refused.
  server->fail("POST", "api/v1/modactions/removal_reasons", {.status = 500});
  harness::Dialogs d;
  d.dialog<removeit>([](removeit& dlg) {
    harness::click_button(&dlg, "Go.");
    return dlg.GetReturnCode();
  });
  d.message(wxOK, "An error cropped up while removing.");
  // The result is false as soon as either request fails. The removal goes first and is not undone,
  // so false does not mean that the item is still up.
  EXPECT_FALSE(removedialog(thing("t3_abc")));
  EXPECT_EQ(sent("api/remove").size(), 1u) << "the removal itself went through";
}

// ---- Ban ----

TEST_F(ModDialogsTest, BanDialogListsItsDurationsAndRequiresAPerson) {
  harness::Dialogs d;
  d.dialog<banscreen>([&](banscreen& dlg) {
    EXPECT_EQ(dlg.t1->GetName(), "Person to ban.");
    EXPECT_EQ(dlg.t2->GetName(), "Reason for ban.");
    EXPECT_EQ(dlg.idlist->GetName(), "Ban duration.");
    EXPECT_EQ(dlg.t1->GetValue(), "");
    const auto durations = harness::list_rows(dlg.idlist);
    // Row 0, where the dialog opens, is the permanent ban: the next test takes it unchanged and no
    // duration is sent.
    EXPECT_EQ(durations.size(), 34u);
    EXPECT_EQ(durations.at(28), "56 days");
    EXPECT_EQ(dlg.idlist->GetFocusedItem(), 0);
    // The name is still empty, so "Go." brings up a message box from inside the running dialog.
    // That box is answered by the first message registered below, and then the handler goes on.
    harness::click_button(&dlg, "Go.");
    EXPECT_EQ(harness::shown_dialogs().back().title, "Oops.");
    // A refused "Go." must leave neither a value nor the return code 1, or the caller would go on
    // to ban nobody.
    EXPECT_FALSE(dlg.GetValue());
    EXPECT_NE(dlg.GetReturnCode(), 1) << "the dialog stays open";
    dlg.t1->ChangeValue("friendly_fern");
    // The row text has two spaces, and FindItem compares the full text, so both are needed. The
    // number in front is what reaches Reddit as the duration, here "1".
    choose(dlg.idlist, "1  days");
    harness::click_button(&dlg, "Go.");
    return dlg.GetReturnCode();
  });
  d.message(wxOK, "User to ban is a require field.");
  d.message(wxOK, "The selected person, friendly_fern has been banned!");
  // The author is passed in empty, so the name in the request can only have come from the field.
  EXPECT_TRUE(banauthor("", "olvo4reddit"));
  EXPECT_EQ(harness::shown_dialogs().back().title, "Great!");
  auto bans = sent("r/olvo4reddit/api/friend");
  ASSERT_EQ(bans.size(), 1u);
  EXPECT_EQ(bans[0].form_value("duration"), "1");
  EXPECT_EQ(bans[0].form_value("name"), "friendly_fern");
  EXPECT_EQ(bans[0].form_value("type"), "banned");
}

TEST_F(ModDialogsTest, PermanentBansSendNoDurationAndFailuresAreExplained) {
  {
    harness::Dialogs d;
    d.dialog<banscreen>([](banscreen& dlg) {
      EXPECT_EQ(dlg.t1->GetValue(), "quiet_heron");
      // The field is filled in with the caret at its start, not behind the name.
      EXPECT_EQ(dlg.t1->GetInsertionPoint(), 0);
      dlg.t2->ChangeValue("spam");
      harness::click_button(&dlg, "Go.");
      return dlg.GetReturnCode();
    });
    d.message(wxOK, "The selected person, quiet_heron has been banned!");
    EXPECT_TRUE(banauthor("quiet_heron", "olvo4reddit"));
  }
  auto bans = sent("r/olvo4reddit/api/friend");
  ASSERT_EQ(bans.size(), 1u);
  // The whole body is searched, since a permanent ban must leave the field out; a duration sent
  // with an empty value would be found here.
  EXPECT_EQ(bans[0].body.find("duration"), std::string::npos);
  EXPECT_EQ(bans[0].form_value("ban_reason"), "spam");

  server->fail("POST", "r/olvo4reddit/api/friend", {.status = 500});
  harness::Dialogs d;
  d.dialog<banscreen>([](banscreen& dlg) {
    harness::click_button(&dlg, "Go.");
    return dlg.GetReturnCode();
  });
  d.message(wxOK, "An error cropped up while banning.");
  EXPECT_FALSE(banauthor("bob", "olvo4reddit"));
  // Only the beginning is compared, which leaves room for details of the failure after the
  // sentence.
  EXPECT_THAT(harness::shown_dialogs().back().message.utf8_string(),
              testing::StartsWith("An error cropped up while banning."));
}

TEST_F(ModDialogsTest, BanCancelledByCancelEscapeOrTheCloseBox) {
  for (const char* way : {"Cancel.", "Escape", "close box"}) {
    SCOPED_TRACE(way);
    harness::Dialogs d;
    // Escape is tried from the list of durations here, where the other dialogs try it from a text
    // field.
    back_out<banscreen>(d, way, &banscreen::idlist);
    EXPECT_FALSE(banauthor("friendly_fern", "olvo4reddit"));
  }
  // The name is filled in from the start, so a ban could have gone out; no request but reads was
  // made.
  EXPECT_EQ(changes(), 0u);
}

// ---- Mod notes ----

TEST_F(ModDialogsTest, NoteOnACommentIsAboutWhicheverAuthorIsAttached) {
  const reddit::Thing comment = thing("t1_cmt");
  const reddit::Thing post = thing("t3_abc");
  harness::Dialogs d;
  d.dialog<moddialog>([&](moddialog& dlg) {
    EXPECT_EQ(dlg.t1->GetName(), "Note to add, maximum 250 characters.");
    EXPECT_TRUE(dlg.mod1);
    // EXPECT_TRUE does not stop the handler, and the lines below use the pointer, so a missing box
    // has to end the dialog here instead of crashing the test.
    if (!dlg.mod1) return int(wxID_CANCEL);
    EXPECT_EQ(dlg.mod1->GetName(), "Attach the comment.");
    EXPECT_EQ(dlg.mod2->GetName(), "Attach the submission.");
    EXPECT_EQ(dlg.idlist->GetName(), "Choose a category for your note.");
    EXPECT_EQ(harness::list_rows(dlg.idlist).size(), 9u);
    // SetValue alone raises no event in wxWidgets, so the other box would not follow; tick flips
    // the box and then sends the event. Of the three ticks after this point the last unticks the
    // submission, which leaves the comment attached when "Go." is clicked.
    tick(dlg.mod1);
    EXPECT_FALSE(dlg.mod2->GetValue());
    tick(dlg.mod2);
    EXPECT_FALSE(dlg.mod1->GetValue()) << "ticking the submission unticks the comment";
    tick(dlg.mod2);
    EXPECT_TRUE(dlg.mod1->GetValue()) << "and unticking it ticks the comment again";
    // The note is still empty: the click brings up the first message below and leaves no value,
    // and the same dialog is then filled in and sent.
    harness::click_button(&dlg, "Go.");
    EXPECT_FALSE(dlg.GetValue());
    dlg.t1->ChangeValue("Helps newcomers");
    // The row is found by the text it shows, while the request carries the label
    // SOLID_CONTRIBUTOR.
    choose(dlg.idlist, "Solid Contributer");
    harness::click_button(&dlg, "Go.");
    return dlg.GetReturnCode();
  });
  d.message(wxOK, "Note can not be left empty.");
  d.message(wxOK, "Note added.");
  EXPECT_TRUE(modnote({comment, post, "olvo4reddit"}));
  EXPECT_EQ(harness::shown_dialogs().back().title, "Great!");
  auto notes = sent("api/mod/notes");
  ASSERT_EQ(notes.size(), 1u);
  // The comment is attached, so the note is about its author; with the submission attached it
  // would be friendly_fern, who wrote the post.
  EXPECT_EQ(notes[0].form_value("user"), "quiet_heron");
  EXPECT_EQ(notes[0].form_value("subreddit"), "olvo4reddit");
  EXPECT_EQ(notes[0].form_value("label"), "SOLID_CONTRIBUTOR");
  EXPECT_EQ(notes[0].form_value("note"), "Helps newcomers");
}

TEST_F(ModDialogsTest, NoteOnAPostWithoutCategoryAndCancelled) {
  const reddit::Thing post = thing("t3_abc");
  {
    harness::Dialogs d;
    d.dialog<moddialog>([](moddialog& dlg) {
      EXPECT_FALSE(dlg.mod1) << "a post has no comment to attach";
      // WriteText puts text in at the caret as typing does. The first call fills the field to its
      // limit, and the "y" would be character 251.
      dlg.t1->WriteText(wxString(250, 'x'));
      dlg.t1->WriteText("y");
      EXPECT_EQ(dlg.t1->GetValue(), wxString(250, 'x')) << "the field holds at most 250 characters";
      // Three spaces are accepted as a note: the refusal seen with a comment is for a field with
      // nothing in it.
      dlg.t1->ChangeValue("   ");
      choose(dlg.idlist, "No Category");
      harness::click_button(&dlg, "Go.");
      return dlg.GetReturnCode();
    });
    d.message(wxOK, "Note added.");
    EXPECT_TRUE(modnote({post, post, "olvo4reddit"}));
  }
  auto notes = sent("api/mod/notes");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].form_value("user"), "friendly_fern");
  // "No Category" is a row like the others, but it leaves the label out of the request.
  EXPECT_EQ(notes[0].body.find("label"), std::string::npos);

  for (const char* way : {"Cancel.", "Escape", "close box"}) {
    SCOPED_TRACE(way);
    harness::Dialogs d;
    back_out<moddialog>(d, way, &moddialog::t1,
                        [](moddialog& dlg) { dlg.t1->ChangeValue("not sent"); });
    EXPECT_FALSE(modnote({post, post, "olvo4reddit"}));
  }
  // The one request is the note added above, so the three rounds of backing out sent none.
  // changes() would not be zero here for that reason.
  EXPECT_EQ(sent("api/mod/notes").size(), 1u);
}

TEST_F(ModDialogsTest, LatestNoteBecomesOneLine) {
  server->with_world([](standin::World& w) {
    w.add_mod_note("olvo4reddit", "friendly_fern",
                   {{"label", "HELPFUL_USER"}, {"note", "kind"}, {"moderator", "alice"}});
    return 0;
  });
  // The label HELPFUL_USER is turned into readable words, and the category, the moderator and the
  // note are joined into a single text.
  EXPECT_THAT(get_notes(thing("t3_abc"), "olvo4reddit"),
              ElementsAre("Note 1: Category: Helpful User, Moderator: alice: kind"));
  EXPECT_TRUE(get_notes(thing("t1_cmt"), "olvo4reddit").empty()) << "quiet_heron has no note";
  const reddit::Thing gone(json{{"kind", "t3"}, {"data", {{"author", "[deleted]"}}}});
  // The earlier calls have already made requests, so the record is emptied to let the last check
  // see only what the deleted author causes.
  server->clear_requests();
  EXPECT_TRUE(get_notes(gone, "olvo4reddit").empty());
  EXPECT_TRUE(server->requests().empty()) << "no author, no question";
}

}  // namespace
