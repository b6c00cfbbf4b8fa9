// Collections and rules edited from the moderator screen through their dialogs.
#include "core/ui/report_list.h"
#include "list_editing_fixture.h"
#include "moderation/screens/collection_dialogs.h"
#include "moderation/screens/rule_editor.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using CollectionEditing = ListEditingTest;

// Enter on the "New." row opens the dialog, OK sends one create request, and the new row lands
// between the collection already listed and "New.". The second half opens the same dialog twice
// more and leaves it without OK, to prove that typed text alone sends nothing.
TEST_F(CollectionEditing, ANewCollectionIsCreatedForTheSubredditAndItsRowComesAboveNew) {
  show("Collections");
  // The expected fullname is read from the server's world, so the check on sr_fullname below
  // compares against the subreddit's real identifier and not a copy written into the test.
  const std::string fullname = server->with_world([](standin::World& wd) {
    return wd.subreddit("olvo4reddit")["data"]["name"].get<std::string>();
  });
  // Whatever loading the screen has sent is dropped here, so the counts further down cover the
  // dialogs alone. Nothing clears the record again in this test, and the last count relies on
  // that.
  server->clear_requests();
  {
    harness::Dialogs d;
    // The answer to the dialog is set up before enter() opens it. The handler runs on the live
    // dialog, and what it returns stands for the way the dialog ended.
    d.dialog<new_collection_dlg>([](new_collection_dlg& dlg) {
      EXPECT_EQ(ui::accessible_name(dlg.t1), "Collection title.");
      EXPECT_EQ(ui::accessible_name(dlg.t2), "Collection description.");
      EXPECT_FALSE(dlg.FindWindow(wxID_CANCEL)) << "OK only";
      dlg.t1->SetValue("Guides");
      dlg.t2->SetValue("How to use the program.");
      return press_ok(dlg);
    });
    enter("New.");
  }
  const auto sent = posted("api/v1/collections/create_collection");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].form_value("sr_fullname"), fullname);
  EXPECT_EQ(sent[0].form_value("title"), "Guides");
  EXPECT_EQ(sent[0].form_value("description"), "How to use the program.");
  EXPECT_THAT(items(), ElementsAre("Release notes", "Guides", "New."));
  // Row 1 needs a record as well as a text: editing a collection sends its collection_id. The test
  // asks merely that the id is not empty, without fixing its value.
  EXPECT_FALSE(w->modrows.record(1)->thing.str("collection_id").empty());

  // Escape and the close box send nothing.
  for (const char* way : {"Escape", "close box"}) {
    SCOPED_TRACE(way);
    harness::Dialogs d;
    d.dialog<new_collection_dlg>([&](new_collection_dlg& dlg) {
      dlg.t1->SetValue("Typed");
      // way is a plain char pointer, so it is made a std::string first; comparing the pointer with
      // "Escape" would compare addresses, not letters.
      return std::string(way) == "Escape" ? real_escape(dlg, dlg.t2) : close_box(dlg);
    });
    enter("New.");
  }
  // The one change is the create request from the first half. Had Escape or the close box sent
  // anything, the count would be 2 or 3.
  EXPECT_EQ(changes().size(), 1u);
  EXPECT_THAT(items(), ElementsAre("Release notes", "Guides", "New."));
}

TEST_F(CollectionEditing, EditingSendsTheDescriptionThenTheTitleAndTheRowKeepsItsTitle) {
  show("Collections");
  // The id is taken from the record behind row 0, the row opened below, so the request must name
  // that same collection.
  const std::string id = w->modrows.record(0)->thing.str("collection_id");
  server->clear_requests();
  {
    harness::Dialogs d;
    d.dialog<edit_collection_dlg>([](edit_collection_dlg& dlg) {
      EXPECT_EQ(dlg.t1->GetValue(), "Release notes");
      EXPECT_EQ(dlg.t2->GetValue(), "Every release in one place.");
      // The insertion points are read after the dialog has been shown and its events have run for
      // a moment, because the checks are about where the user finds the cursor in an open dialog.
      dlg.Show();
      harness::pump(50);
      EXPECT_EQ(dlg.t1->GetInsertionPoint(), 0) << "at the start of the title";
      EXPECT_EQ(dlg.t2->GetInsertionPoint(), dlg.t2->GetLastPosition())
          << "at the end of the description";
      dlg.Hide();
      // The title alone is changed. The description is sent all the same, with its old text, so
      // two requests are expected and not one.
      dlg.t1->SetValue("Releases");
      return press_ok(dlg);
    });
    enter("Release notes");
  }
  const auto sent = changes();
  ASSERT_EQ(sent.size(), 2u);
  // The order matters to the failure case below: the description is already stored by the time the
  // title is sent.
  EXPECT_EQ(sent[0].path, "api/v1/collections/update_collection_description");
  EXPECT_EQ(sent[0].form_value("collection_id"), id);
  EXPECT_EQ(sent[0].form_value("description"), "Every release in one place.");
  EXPECT_EQ(sent[1].path, "api/v1/collections/update_collection_title");
  EXPECT_EQ(sent[1].form_value("title"), "Releases");
  // The server was sent "Releases", yet the row still reads "Release notes". The next enter()
  // finds the row by that old text, so relabelling the row after an edit would break the second
  // half as well.
  EXPECT_THAT(items(), ElementsAre("Release notes", "New."));

  // A title refused after the description went through is explained.
  server->fail("POST", "api/v1/collections/update_collection_title", {.status = 500, .times = 1});
  {
    harness::Dialogs d;
    // Both fields go out unchanged. The description request succeeds, the single prepared failure
    // hits the title, and one message covers the pair.
    d.dialog<edit_collection_dlg>([](edit_collection_dlg& dlg) {
       return press_ok(dlg);
     }).message(wxOK, "an error occurred while updating your collection.");
    enter("Release notes");
  }
}

class RuleEditing : public ListEditingTest {
 protected:
  // Collects the labels of the dialog's direct children that are buttons, in child order. A button
  // placed inside a nested panel would not be found, so moving the buttons into one would empty
  // this list.
  static std::vector<std::string> buttons(wxWindow* dialog) {
    std::vector<std::string> out;
    for (wxWindow* child : dialog->GetChildren())
      if (auto* b = dynamic_cast<wxButton*>(child)) out.push_back(b->GetLabel().utf8_string());
    return out;
  }
};

// One rule is created, updated and deleted in turn through the same dialog class. The steps depend
// on each other, as every enter() finds the row by the text the step before it left there.
TEST_F(RuleEditing, ANewRuleIsCreatedAndThenEditedLikeAListedOne) {
  show("Rules");
  server->clear_requests();
  {
    harness::Dialogs d;
    d.dialog<rule_dlg>([](rule_dlg& dlg) {
       EXPECT_EQ(dlg.GetTitle(), "Rule Editor.");
       EXPECT_EQ(ui::accessible_name(dlg.subject), "Short Name.");
       EXPECT_EQ(ui::accessible_name(dlg.body), "Rule Description.");
       EXPECT_EQ(ui::accessible_name(dlg.bmenu), "rule Type.");
       EXPECT_EQ(dlg.bmenu->GetColumnTitle(), "Rule Type.");
       // These are the two kinds the dialog can offer. Row 0 is preselected and the handler does
       // not touch it, which is why the create request below carries "all".
       EXPECT_THAT(harness::list_rows(dlg.bmenu), ElementsAre("all", "comment"));
       EXPECT_EQ(dlg.bmenu->GetFocusedItem(), 0);
       EXPECT_TRUE(dlg.bmenu->IsSelected(0));
       EXPECT_THAT(buttons(&dlg), ElementsAre("Create.", "Cancel."));
       EXPECT_EQ(dlg.subject->GetValue(), "");
       dlg.subject->SetValue("No spoilers");
       dlg.body->SetValue("Tag them.");
       // The click runs the dialog's own button code, including the message that follows it. The
       // handler then passes on the return code that code has set, instead of inventing one.
       harness::click_button(&dlg, "Create.");
       return dlg.GetReturnCode();
     }).message(wxOK, "Rule Created!");
    enter("Add.");
  }
  EXPECT_EQ(harness::shown_dialogs().back().title, "Great!");
  auto sent = posted("api/add_subreddit_rule");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].form_value("r"), "olvo4reddit");
  EXPECT_EQ(sent[0].form_value("short_name"), "No spoilers");
  EXPECT_EQ(sent[0].form_value("description"), "Tag them.");
  EXPECT_EQ(sent[0].form_value("kind"), "all");
  // A new rule goes after the existing ones and before "Add.". That makes it row 3, the index used
  // for its record further down.
  EXPECT_THAT(items(), ElementsAre("Be kind", "No selling", "No spam, please", "No spoilers", "Add."));

  server->clear_requests();
  {
    harness::Dialogs d;
    d.dialog<rule_dlg>([](rule_dlg& dlg) {
       // A rule created a moment ago must open as an existing one: "Update." and "Delete." take
       // the place of "Create.", and the fields hold what was typed, without the screen having
       // been shown again.
       EXPECT_THAT(buttons(&dlg), ElementsAre("Update.", "Delete.", "Cancel."));
       EXPECT_EQ(dlg.subject->GetValue(), "No spoilers");
       EXPECT_EQ(dlg.body->GetValue(), "Tag them.");
       EXPECT_EQ(dlg.bmenu->GetFocusedItem(), 0);
       dlg.subject->SetValue("Spoilers tagged");
       // Row 1 is "comment", so the update has to send that kind in place of "all".
       dlg.bmenu->SetCurrent(1);
       harness::click_button(&dlg, "Update.");
       return dlg.GetReturnCode();
     }).message(wxOK, "Rule updated!");
    enter("No spoilers");
  }
  sent = posted("api/update_subreddit_rule");
  ASSERT_EQ(sent.size(), 1u);
  // The old name tells the server which rule is meant, since short_name already carries the new
  // one.
  EXPECT_EQ(sent[0].form_value("old_short_name"), "No spoilers");
  EXPECT_EQ(sent[0].form_value("short_name"), "Spoilers tagged");
  EXPECT_EQ(sent[0].form_value("kind"), "comment");
  // The dialog's fields checked here do not include a violation reason. The value stays "No
  // spoilers" although the rule is now called "Spoilers tagged", so it must not be derived from
  // the new name.
  EXPECT_EQ(sent[0].form_value("violation_reason"), "No spoilers") << "the record's own";
  EXPECT_THAT(items(), ElementsAre("Be kind", "No selling", "No spam, please", "Spoilers tagged", "Add."));
  // The record has to follow the update too: the next dialog takes its focused row from the kind,
  // 1 for "comment".
  EXPECT_EQ(w->modrows.record(3)->thing.str("kind"), "comment");

  {
    harness::Dialogs d;
    d.dialog<rule_dlg>([](rule_dlg& dlg) {
       EXPECT_EQ(dlg.bmenu->GetFocusedItem(), 1) << "its kind, comment";
       harness::click_button(&dlg, "Delete.");
       return dlg.GetReturnCode();
     }).message(wxOK, "Rule Deleted.");
    enter("Spoilers tagged");
  }
  EXPECT_EQ(posted("api/remove_subreddit_rule").at(0).form_value("short_name"), "Spoilers tagged");
  EXPECT_THAT(items(), ElementsAre("Be kind", "No selling", "No spam, please", "Add."));
  // Rows and records have to shrink together. If the record stayed behind, a row could be paired
  // with the wrong rule; "Add." is a row without a short_name of its own here.
  EXPECT_THAT(record_texts("short_name"), ElementsAre("Be kind", "No selling", "No spam, please"));
}

// One prepared failure is used up by the first "Create.", so the second click in the same dialog
// succeeds. The two messages are expected in that order.
TEST_F(RuleEditing, AFailedCreateKeepsTheDialogWithWhatWasTyped) {
  show("Rules");
  server->fail("POST", "api/add_subreddit_rule", {.status = 500, .times = 1});
  {
    harness::Dialogs d;
    d.dialog<rule_dlg>([](rule_dlg& dlg) {
       dlg.subject->SetValue("Be brief");
       dlg.body->SetValue("Short posts.");
       dlg.bmenu->SetCurrent(1);
       harness::click_button(&dlg, "Create.");
       // A return code of 0 means that nothing has ended the dialog yet. After the refusal the
       // user must be able to press "Create." again without retyping.
       EXPECT_EQ(dlg.GetReturnCode(), 0) << "still open";
       EXPECT_EQ(dlg.subject->GetValue(), "Be brief");
       EXPECT_EQ(dlg.body->GetValue(), "Short posts.");
       EXPECT_EQ(dlg.bmenu->GetFocusedItem(), 1);
       harness::click_button(&dlg, "Create.");
       return dlg.GetReturnCode();
     })
        .message(wxOK, "An error occurred while saving your rule.")
        .message(wxOK, "Rule Created!");
    enter("Add.");
  }
  // The refused request is recorded as well, hence two. The last one still says "comment", so the
  // chosen kind survived the refusal along with the texts.
  EXPECT_EQ(posted("api/add_subreddit_rule").size(), 2u);
  EXPECT_EQ(posted("api/add_subreddit_rule").back().form_value("kind"), "comment");
  EXPECT_THAT(items(), ElementsAre("Be kind", "No selling", "No spam, please", "Be brief", "Add."));
}

TEST_F(RuleEditing, ARuleOfAnotherKindKeepsItAndCancelOrCloseChangeNothing) {
  // The kind is changed before the screen is shown, so the list already reads "link" for this
  // rule. The dialog has rows for "all" and "comment" alone.
  server->with_world([](standin::World& wd) {
    return wd.update_rule("olvo4reddit", "No selling", {{"kind", "link"}});
  });
  show("Rules");
  server->clear_requests();
  {
    harness::Dialogs d;
    d.dialog<rule_dlg>([](rule_dlg& dlg) {
      EXPECT_EQ(dlg.bmenu->GetFocusedItem(), -1) << "no row is link";
      EXPECT_EQ(dlg.bmenu->GetSelectedItemCount(), 0);
      harness::click_button(&dlg, "Cancel.");
      return dlg.GetReturnCode();
    });
    // Two dialogs are prepared for the two enter() calls below, in order: the first is left by its
    // button, the second ends with wxID_CANCEL without any click.
    d.dialog<rule_dlg>([](rule_dlg&) { return int(wxID_CANCEL); });
    enter("No selling");
    enter("No selling");
  }
  EXPECT_THAT(changes(), IsEmpty());
  {
    harness::Dialogs d;
    d.dialog<rule_dlg>([](rule_dlg& dlg) {
       dlg.body->SetValue("Nothing for sale.");
       harness::click_button(&dlg, "Update.");
       return dlg.GetReturnCode();
     }).message(wxOK, "Rule updated!");
    enter("No selling");
  }
  // No row was selected, so there is no choice to send and the rule's own kind must go out.
  // Falling back to row 0 would silently turn a "link" rule into an "all" rule.
  EXPECT_EQ(posted("api/update_subreddit_rule").at(0).form_value("kind"), "link");
  EXPECT_EQ(w->modrows.record(1)->thing.str("description"), "Nothing for sale.");

  // A failed removal leaves row and record.
  server->fail("POST", "api/remove_subreddit_rule", {.status = 500, .times = 1});
  {
    harness::Dialogs d;
    d.dialog<rule_dlg>([](rule_dlg& dlg) {
       harness::click_button(&dlg, "Delete.");
       // A refused removal leaves the dialog open, so the handler has to press "Cancel." itself to
       // end it.
       EXPECT_EQ(dlg.GetReturnCode(), 0) << "still open";
       harness::click_button(&dlg, "Cancel.");
       return dlg.GetReturnCode();
     }).message(wxOK, "An error occurred while deleting your rule.");
    enter("Be kind");
  }
  EXPECT_THAT(items(), ElementsAre("Be kind", "No selling", "No spam, please", "Add."));
}

}  // namespace
