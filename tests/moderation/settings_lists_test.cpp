// The moderator screen's settings editor, its Delete and Alt+arrow keys and its removal reasons,
// against the stand-in: what each prompt offers, what reaches Reddit and what the rows then say.
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "compose/screens/ask.h"
#include "list_editing_fixture.h"
#include "mod_dialogs_fixture.h"
#include "moderation/logic/settings_edit.h"
#include "moderation/screens/list_dialog.h"
#include "moderation/screens/reason_dialogs.h"

namespace {

using moderation::Category;
using nlohmann::json;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// The base's show and changes are hidden here by versions that suit these tests: show takes a
// category instead of its text and waits for it, and changes gives a count instead of the
// requests.
class ModSettingsTest : public ListEditingTest {
 protected:
  void show(Category category) {
    choose(std::string(moderation::info(category).text));
    ASSERT_TRUE(wait_for(category));
  }
  // A key pressed through GTK with row `row` of the items list focused.
  void key_on(long row, guint keyval, GdkModifierType state = GdkModifierType(0)) {
    // A real key goes to whichever window has the focus. The row is set first, then the list is
    // focused and the focus waited for; a key sent earlier could land elsewhere. The pump
    // afterwards lets the key be handled before the test goes on.
    w->moditems->SetCurrent(row);
    w->moditems->SetFocus();
    ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, w->moditems); }));
    press_real_key(w, keyval, state);
    harness::pump();
  }
  void alt_on(long row, guint keyval) { key_on(row, keyval, GDK_MOD1_MASK); }
  // Every request that changes something (reads and signing in are none).
  size_t changes() const { return ListEditingTest::changes().size(); }
  std::string sr_fullname() const {
    return server->with_world([](standin::World& world) {
      return world.subreddit("olvo4reddit")["data"]["name"].get<std::string>();
    });
  }
  // These add up until clear_requests is called, so tests compare with an earlier count or look at
  // the last one.
  std::vector<standin::Recorded> settings_sent() const {
    return server->requests_to("PATCH", "api/v1/subreddit/update_settings");
  }

};

// ---- Settings ----

TEST_F(ModSettingsTest, AChoiceSettingOffersItsValuesAndSendsTheChosenOneAlone) {
  show(Category::Settings);
  // The row is found by its text but kept as a number, since the text changes with the setting
  // while the position stays.
  const long row = row_of("subreddit_type: public");
  ASSERT_GE(row, 0);
  server->clear_requests();
  {
    harness::Dialogs d;
    d.dialog<listdialog>([](listdialog& picker) {
      EXPECT_EQ(picker.idlist->GetColumnTitle(), "Options.");
      // The picker opens on the value in force, so accepting it at once would choose "public"
      // again.
      EXPECT_EQ(picker.idlist->GetItemText(picker.idlist->GetFocusedItem()), "public");
      EXPECT_EQ(harness::list_rows(picker.idlist).size(), 7u);
      picker.idlist->SetCurrent(picker.idlist->FindItem(0, "restricted"));
      // endit ends the dialog the way the picker does itself, and its return code is passed on as
      // the answer.
      picker.endit(1);
      return picker.GetReturnCode();
    });
    enter_on(w->moditems, row);
  }
  ASSERT_EQ(settings_sent().size(), 1u);
  // The whole body is compared, so a second setting sent along would fail the test. The row says
  // subreddit_type, but the key sent is "type".
  EXPECT_EQ(settings_sent()[0].json,
            (json{{"type", "restricted"}, {"sr", sr_fullname()}, {"api_type", "json"}}));
  EXPECT_EQ(w->moditems->GetItemText(row), "subreddit_type: restricted");

  // Declining the picker sends nothing and keeps the row.
  {
    harness::Dialogs d;
    d.dialog<listdialog>([](listdialog& picker) {
      EXPECT_EQ(picker.idlist->GetItemText(picker.idlist->GetFocusedItem()), "restricted")
          << "the value now in force is marked";
      return int(wxID_CANCEL);
    });
    enter_on(w->moditems, row);
  }
  // Still the one request from the first choice; nothing was cleared in between.
  EXPECT_EQ(settings_sent().size(), 1u);
  EXPECT_EQ(w->moditems->GetItemText(row), "subreddit_type: restricted");

  // "None" clears the suggested sort.
  const long sort = row_of("suggested_comment_sort: Not Set.");
  ASSERT_GE(sort, 0);
  {
    harness::Dialogs d;
    d.dialog<listdialog>([](listdialog& picker) {
      EXPECT_EQ(picker.idlist->GetFocusedItem(), 0) << "\"None\" stands for no value";
      picker.idlist->SetCurrent(picker.idlist->FindItem(0, "qa"));
      picker.endit(1);
      return picker.GetReturnCode();
    });
    enter_on(w->moditems, sort);
  }
  // The earlier change of subreddit_type is still recorded, so the last request is the one to look
  // at.
  EXPECT_EQ(settings_sent().back().json["suggested_comment_sort"], "qa");
  EXPECT_EQ(w->moditems->GetItemText(sort), "suggested_comment_sort: qa");
}

TEST_F(ModSettingsTest, AYesNoSettingEndsInEnabledOrDisabled) {
  show(Category::Settings);
  // The name on the row and the key sent can differ: default_set goes out as allow_top. The
  // wording after a change also differs from the wording first read, so "over_18: Disabled"
  // becomes "over_18: enabled." with a small letter and a full stop.
  struct Case {
    std::string row, button, sent_as;
    bool value;
    std::string after;
  } cases[] = {{"over_18: Disabled", "Enable.", "over_18", true, "over_18: enabled."},
               {"default_set: Enabled", "Disable", "allow_top", false, "default_set: Disabled."}};
  for (const Case& c : cases) {
    const long row = row_of(c.row);
    ASSERT_GE(row, 0) << c.row;
    {
      harness::Dialogs d;
      d.dialog<mkm2>([&](mkm2& prompt) {
        // The button is really pressed, so the prompt's own handler decides how Enable and Disable
        // are told apart from the close box.
        harness::click_button(&prompt, wxString::FromUTF8(c.button));
        return prompt.GetReturnCode();
      });
      enter_on(w->moditems, row);
    }
    EXPECT_EQ(settings_sent().back().json,
              (json{{c.sent_as, c.value}, {"sr", sr_fullname()}, {"api_type", "json"}}));
    EXPECT_EQ(w->moditems->GetItemText(row), c.after);
  }
  // The close box gives no answer, and nothing is sent.
  const size_t sent = settings_sent().size();
  {
    harness::Dialogs d;
    d.dialog<mkm2>([](mkm2&) { return int(wxID_CANCEL); });
    enter_on(w->moditems, row_of("allow_images: Enabled"));
  }
  EXPECT_EQ(settings_sent().size(), sent);
  EXPECT_GE(row_of("allow_images: Enabled"), 0);
}

TEST_F(ModSettingsTest, ATextSettingIsTypedClearedWhenBlankAndLeftAloneOnCancel) {
  show(Category::Settings);
  const long row = row_of("header_hover_text: Not Set.");
  ASSERT_GE(row, 0);
  // The answer goes through: each as typed, a quote included; Cancel sends nothing.
  struct Case {
    std::optional<std::string> typed;  // none: Cancel
    json sent;
    std::string after;
  } cases[] = {{R"(Say "hi", "type": "private)", R"(Say "hi", "type": "private)",
                R"(header_hover_text: Say "hi", "type": "private)"},
               {std::nullopt, nullptr, R"(header_hover_text: Say "hi", "type": "private)"},
               {"", nullptr, "header_hover_text: Not Set."}};
  // The cases build on each other. The first sets a text whose quotes look like a further "type"
  // field, the second cancels and must find that text unchanged, and the third clears it by
  // sending null. If the body were pasted together from text, the first would change another
  // setting; here it must arrive as one string.
  for (const Case& c : cases) {
    const size_t before = settings_sent().size();
    {
      harness::Dialogs d;
      d.dialog<mkm>([&](mkm& prompt) {
        // The prompt names the setting as its row does, while the body checked below uses the key
        // header_title.
        EXPECT_EQ(prompt.GetTitle(),
                  "Please enter the new value for the setting header_hover_text. Leave blank to "
                  "clear.");
        if (!c.typed) return int(wxID_CANCEL);
        prompt.SetValue(wxString::FromUTF8(*c.typed));
        return int(wxID_OK);
      });
      enter_on(w->moditems, row);
    }
    EXPECT_EQ(w->moditems->GetItemText(row).utf8_string(), c.after);
    // After Cancel the last request is still that of the case before, so the body check has to be
    // skipped.
    if (!c.typed) {
      EXPECT_EQ(settings_sent().size(), before) << "Cancel sends nothing";
      continue;
    }
    ASSERT_EQ(settings_sent().size(), before + 1);
    const json body = settings_sent().back().json;
    EXPECT_EQ(body, (json{{"header_title", c.sent}, {"sr", sr_fullname()}, {"api_type", "json"}}));
  }

  // The last case left the setting cleared, so a refused "Hello" must leave "Not Set." on the row.
  server->fail("PATCH", "api/v1/subreddit/update_settings", {.status = 500});
  {
    harness::Dialogs d;
    d.dialog<mkm>([](mkm& prompt) {
      prompt.SetValue("Hello");
      return int(wxID_OK);
    });
    d.message(wxOK, "I couldn't update the setting for some reason.");
    enter_on(w->moditems, row);
  }
  EXPECT_THAT(harness::shown_dialogs().back().message.utf8_string(),
              StartsWith("I couldn't update the setting for some reason."));
  EXPECT_EQ(w->moditems->GetItemText(row), "header_hover_text: Not Set.");
}

// ---- Delete and the Alt+arrow keys ----

TEST_F(ModSettingsTest, DeleteAsksThenDeletesExactlyTheFocusedCollection) {
  // The collections are put in place before the category is shown, since the rows are read at that
  // point.
  server->with_world([](standin::World& world) {
    world.set_moderation("olvo4reddit",
                         {{"collections", {{{"title", "Release notes"}}, {{"title", "Guides"}}}}});
    return 0;
  });
  show(Category::Collections);
  ASSERT_THAT(items(), ElementsAre("Release notes", "Guides", "New."));
  // Records and rows share their index, so record 1 is "Guides". The id is taken now because the
  // record goes away with the row.
  const std::string id = w->modrows.record(1)->thing.str("collection_id");
  server->clear_requests();
  {
    harness::Dialogs d;
    d.message(wxNO, "Are you sure you wish to delete this collection?");
    key_on(1, GDK_KEY_Delete);
  }
  EXPECT_EQ(harness::shown_dialogs().back().title, "Confirmation.");
  EXPECT_EQ(changes(), 0u) << "No sends nothing";
  EXPECT_THAT(items(), ElementsAre("Release notes", "Guides", "New."));

  {
    harness::Dialogs d;
    d.message(wxYES, "Are you sure you wish to delete this collection?");
    key_on(1, GDK_KEY_Delete);
  }
  const auto sent = server->requests_to("POST", "api/v1/collections/delete_collection");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].form_value("collection_id"), id);
  EXPECT_THAT(items(), ElementsAre("Release notes", "New."));
  // The command row has no record: two rows are left but only one record.
  EXPECT_EQ(w->modrows.record_count(), 1u);

  // On the command row nothing is asked or sent; nor do the Alt+arrows do anything here.
  key_on(1, GDK_KEY_Delete);
  // The first Delete pressed here falls on "New.", which moved up to row 1 when "Guides" went.
  alt_on(0, GDK_KEY_Down);
  // This one change is the deletion made above.
  EXPECT_EQ(changes(), 1u);
  EXPECT_THAT(items(), ElementsAre("Release notes", "New."));
}

// The user agrees and the server refuses, so the row may go only after the server's answer. Six
// rows are five templates and "Add.".
TEST_F(ModSettingsTest, AFailedFlairDeletionIsExplainedAndKeepsTheRow) {
  show(Category::UserFlairs);
  server->fail("POST", "r/olvo4reddit/api/deleteflairtemplate", {.status = 500});
  {
    harness::Dialogs d;
    d.message(wxYES, "Are you sure you wish to delete this flair?");
    d.message(wxOK, "an error occurred while deleting your flair.");
    key_on(0, GDK_KEY_Delete);
  }
  EXPECT_EQ(items().size(), 6u);
  EXPECT_EQ(items()[0], "Developer");
}

TEST_F(ModSettingsTest, AltUpMovesAFlairTemplateOnRedditThenInTheList) {
  show(Category::UserFlairs);
  const std::vector<std::string> before = items();
  ASSERT_EQ(before.size(), 6u) << "five templates and \"Add.\"";
  // The ids are taken before the move, so the expected order can be written in terms of the old
  // positions.
  std::vector<std::string> ids;
  for (const auto& r : w->modrows.records()) ids.push_back(r.thing.str("id"));
  server->clear_requests();

  alt_on(2, GDK_KEY_Up);
  const auto sent = server->requests_to("PATCH", "r/olvo4reddit/api/flair_template_order");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].query_value("flair_type"), "USER_FLAIR");
  EXPECT_EQ(sent[0].query_value("subreddit"), "olvo4reddit");
  // The full order is sent, not just the template that moved. Moving row 2 up swaps it with row 1,
  // so 0,1,2,3,4 becomes 0,2,1,3,4.
  EXPECT_EQ(sent[0].json, json({ids[0], ids[2], ids[1], ids[3], ids[4]}));
  EXPECT_THAT(items(), ElementsAre(before[0], before[2], before[1], before[3], before[4], "Add."));
  EXPECT_EQ(w->modrows.record(1)->thing.str("id"), ids[2]) << "records move with their rows";
  EXPECT_EQ(w->moditems->GetFocusedItem(), 2) << "the focus stays where it was";

  // The first row can go no further up; nothing is sent.
  {
    harness::Dialogs d;
    d.message(wxOK, "You can't move any further up.");
    alt_on(0, GDK_KEY_Up);
  }
  EXPECT_EQ(harness::shown_dialogs().back().title, "Aw, snap.");
  {
    harness::Dialogs d;
    d.message(wxOK, "You can't move any further down.");
    // Row 4 is the last template. "Add." follows at row 5 but is no place to move to, so the end
    // is reached one row before the end of the list.
    alt_on(4, GDK_KEY_Down);
  }
  alt_on(5, GDK_KEY_Up);  // "Add." has nothing to move
  // Only the first move was sent; the two at the ends and the one on "Add." were stopped before
  // any request.
  EXPECT_EQ(changes(), 1u);

  // Reddit refuses: the rows stay as Reddit keeps them.
  const std::vector<std::string> moved = items();
  server->fail("PATCH", "r/olvo4reddit/api/flair_template_order", {.status = 500});
  {
    harness::Dialogs d;
    d.message(wxOK, "an error occurred while moving this item.");
    // Row 3 does have a template below it, so this move is sent and it is the server that turns it
    // down.
    alt_on(3, GDK_KEY_Down);
  }
  EXPECT_EQ(items(), moved);
}

TEST_F(ModSettingsTest, MovingARuleSendsTheNamesOfTheRowsShown) {
  show(Category::Rules);
  ASSERT_THAT(items(), ElementsAre("Be kind", "No selling", "No spam, please", "Add."));
  // Showing the category fetched the rules, so that read is dropped here; a later one would count
  // as a fetch made for the move.
  server->clear_requests();
  alt_on(2, GDK_KEY_Up);
  auto sent = server->requests_to("POST", "api/reorder_subreddit_rules");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].form_value("r"), "olvo4reddit");
  // Spaces in a name are sent as %20. The comma in "No spam, please" stays as it is, like the
  // commas between the names.
  EXPECT_EQ(sent[0].form_value("new_rule_order"), "Be%20kind,No%20spam,%20please,No%20selling");
  EXPECT_THAT(items(), ElementsAre("Be kind", "No spam, please", "No selling", "Add."));
  EXPECT_TRUE(server->requests_to("GET", "r/olvo4reddit/about/rules").empty())
      << "the order comes from the rows, not a fetch";

  // The rule just moved is now on row 1 and goes up to the top. Nothing was cleared, so its
  // request is the second one.
  alt_on(1, GDK_KEY_Up);
  sent = server->requests_to("POST", "api/reorder_subreddit_rules");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].form_value("new_rule_order"), "No%20spam,%20please,Be%20kind,No%20selling");
  // Reddit keeps the order: the category read again shows it.
  show(Category::Collections);
  show(Category::Rules);
  EXPECT_THAT(items(), ElementsAre("No spam, please", "Be kind", "No selling", "Add."));
}

// ---- Removal reasons ----

TEST_F(ModSettingsTest, AReasonIsAddedThenEditedAndDeletedFromItsOwnRow) {
  show(Category::RemovalReasons);
  ASSERT_THAT(items(), ElementsAre("Spam", "Off topic", "Add."));
  {
    harness::Dialogs d;
    d.dialog<newreason_dlg>([](newreason_dlg& dlg) {
      EXPECT_EQ(dlg.t1->GetName(), "Title");
      EXPECT_EQ(dlg.t2->GetName(), "MEssage");
      // Save is pressed three times. With both fields empty it complains about the title, with a
      // title it complains about the message, and only with both does it close the dialog. The two
      // messages are queued after the dialog but come up while it is open.
      harness::click_button(&dlg, "Save.");
      EXPECT_EQ(dlg.GetReturnCode(), 0) << "the dialog stays open";
      dlg.t1->SetValue("Duplicate");
      harness::click_button(&dlg, "Save.");
      dlg.t2->SetValue("Already posted.");
      harness::click_button(&dlg, "Save.");
      return dlg.GetReturnCode();
    });
    d.message(wxOK, "Title is a required field.");
    d.message(wxOK, "Message is a required field.");
    enter_on(w->moditems, 2);
  }
  const auto& shown = harness::shown_dialogs();
  ASSERT_GE(shown.size(), 3u);
  // The last two entries are the two complaints, in the order they were raised.
  EXPECT_EQ(shown[shown.size() - 2].title, "Oops.");
  EXPECT_EQ(shown[shown.size() - 2].message, "Title is a required field.");
  EXPECT_EQ(shown.back().message, "Message is a required field.");
  const auto created = server->requests_to("POST", "api/v1/olvo4reddit/removal_reasons");
  // The two refused presses of Save sent nothing.
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].form_value("title"), "Duplicate");
  EXPECT_EQ(created[0].form_value("message"), "Already posted.");
  EXPECT_THAT(items(), ElementsAre("Spam", "Off topic", "Duplicate", "Add."));
  // This id is needed for the paths of the edits and the deletion below, which act on the new row
  // without reading the category again.
  const std::string id = w->modrows.record(2)->thing.str("id");
  ASSERT_FALSE(id.empty()) << "the new row keeps Reddit's record";

  // Edit the new row at once: the dialog starts from the reason; the record follows the change.
  for (const char* title : {"Repost", "Repost again"}) {
    // Enter on a reason opens a menu, so its answer must be set beforehand.
    choice = "Edit.";
    harness::Dialogs d;
    d.dialog<removalupdate>([&](removalupdate& dlg) {
      // The first edit starts from what was added, the second from what the first one saved. If
      // the record were not updated along with the row, the second would show "Duplicate" again.
      // `title` is a plain C string, so it is compared with a std::string to compare the text and
      // not the pointers.
      EXPECT_EQ(dlg.t1->GetValue(), title == std::string("Repost") ? "Duplicate" : "Repost");
      EXPECT_EQ(dlg.t2->GetValue(),
                title == std::string("Repost") ? "Already posted." : "Seen before.");
      dlg.t1->SetValue(title);
      dlg.t2->SetValue("Seen before.");
      harness::click_button(&dlg, "Save.");
      return dlg.GetReturnCode();
    });
    enter_on(w->moditems, 2);
  }
  EXPECT_THAT(menus.back(), ElementsAre("Edit.", "Delete."));
  const auto changed = server->requests_to("PUT", "api/v1/olvo4reddit/removal_reasons/" + id);
  ASSERT_EQ(changed.size(), 2u);
  EXPECT_EQ(changed[1].form_value("title"), "Repost again");
  EXPECT_THAT(items(), ElementsAre("Spam", "Off topic", "Repost again", "Add."));

  // Cancel sends nothing and the row keeps the record's title.
  {
    harness::Dialogs d;
    d.dialog<removalupdate>([](removalupdate& dlg) {
      dlg.t1->SetValue("Not this");
      harness::click_button(&dlg, "Cancel.");
      return dlg.GetReturnCode();
    });
    // `choice` is still "Edit." from the loop, so this opens the edit dialog again.
    enter_on(w->moditems, 2);
  }
  // The count stays at the two edits saved above.
  EXPECT_EQ(server->requests_to("PUT", "api/v1/olvo4reddit/removal_reasons/" + id).size(), 2u);
  EXPECT_EQ(items()[2], "Repost again");

  choice = "Delete.";
  // No answer is queued because deleting a reason from this menu asks no question.
  enter_on(w->moditems, 2);
  EXPECT_EQ(server->requests_to("DELETE", "api/v1/olvo4reddit/removal_reasons/" + id).size(), 1u);
  EXPECT_THAT(items(), ElementsAre("Spam", "Off topic", "Add."));
  // The two reasons the list started with; "Add." is again not counted.
  EXPECT_EQ(w->modrows.record_count(), 2u);
}

// Row 2 is "Add." and opens the dialog directly, while the rows above it open a menu first.
TEST_F(ModSettingsTest, ACancelledAddOrADismissedMenuChangesNothingAndAFailedDeleteKeepsTheRow) {
  show(Category::RemovalReasons);
  server->clear_requests();
  {
    harness::Dialogs d;
    d.dialog<newreason_dlg>([](newreason_dlg& dlg) {
      dlg.t1->SetValue("Half typed");
      harness::click_button(&dlg, "Cancel.");
      return dlg.GetReturnCode();
    });
    enter_on(w->moditems, 2);
  }
  // An empty choice closes the menu without taking a row. The count of zero below covers both this
  // and the cancelled dialog.
  choice = "";
  enter_on(w->moditems, 0);
  EXPECT_EQ(changes(), 0u);
  EXPECT_THAT(items(), ElementsAre("Spam", "Off topic", "Add."));

  // reason1 is the id behind row 0, as the last check confirms, so the failure meets just the
  // deletion tried here.
  server->fail("DELETE", "api/v1/olvo4reddit/removal_reasons/reason1", {.status = 500});
  choice = "Delete.";
  {
    harness::Dialogs d;
    // The only dialog expected is the explanation, so the deletion is tried at once and the row is
    // kept when it fails.
    d.message(wxOK, "I could not delete the removal reason.");
    enter_on(w->moditems, 0);
  }
  EXPECT_THAT(harness::shown_dialogs().back().message.utf8_string(),
              StartsWith("I could not delete the removal reason."));
  EXPECT_THAT(items(), ElementsAre("Spam", "Off topic", "Add."));
  EXPECT_EQ(w->modrows.record(0)->thing.str("id"), "reason1");
}

using ModSettingsDialogs = ModDialogsTest;

TEST_F(ModSettingsDialogs, TheScreenReaderFindsThePickerAndTheReasonFields) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  // The dialogs are built directly, without the moderator screen, and opened with Show. That call
  // does not wait for them to close, so both are on screen for a single dump.
  listdialog picker(moderation::setting_choices("subreddit_type"), std::string("public"));
  picker.Show();
  newreason_dlg reason;
  reason.Show();
  // Events are run for a while, so the windows can come up before they are described.
  harness::pump(300);
  const std::string dump = harness::accessibility_dump();
  // The whole dump is printed along with any failed check, since a missing name can't be
  // understood without it.
  SCOPED_TRACE(dump);
  EXPECT_THAT(dump, HasSubstr("table \"Options.\""));
  EXPECT_THAT(dump, HasSubstr("table cell \"restricted\""));
  // The pattern stops at a line break, so "editable" must stand on the line of that very field and
  // can't be matched from a later one.
  EXPECT_THAT(dump, testing::ContainsRegex("text \"Title\" [^\n]*editable"));
  EXPECT_THAT(dump, testing::ContainsRegex("text \"MEssage\" [^\n]*editable"));
  EXPECT_THAT(dump, HasSubstr("push button \"Save.\""));
  EXPECT_THAT(dump, HasSubstr("push button \"Cancel.\""));
}

}  // namespace
