// Post and user flair templates edited from the moderator screen: the dialogs, the post flair
// menu, what reaches Reddit and the rows kept aligned with their records.
#include "list_editing_fixture.h"
#include "moderation/screens/flair_dialogs.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The tests work the moderator screen through its rows: show() opens a category, enter() activates
// a row and picks from its menu, and a harness::Dialogs script answers what pops up. Each outcome
// is then compared on three sides: the requests the server got, items() for the rows on screen,
// and the records in w->modrows. The "Add." row has no record, so it has to stay last for row i to
// match record i.
class FlairEditing : public ListEditingTest {
 protected:
  // The new template dialog filled in and ended with OK.
  static std::function<int(new_flair_dlg&)> fill(const std::string& text, bool mod_only = false,
                                                 bool text_editable = false) {
    // Captures by copy, because the handler usually runs later, when the dialog opens, and the
    // arguments of fill() are gone by then.
    return [=](new_flair_dlg& dlg) {
      dlg.t1->SetValue(wxString::FromUTF8(text));
      dlg.mod->SetValue(mod_only);
      dlg.edi->SetValue(text_editable);
      return press_ok(dlg);
    };
  }
  // These tests count the rows of the subreddit's first two user flair templates alone.
  void only_two_user_flairs() {
    // `templates` is a copy of the list, so its size and indexes hold still while the loop deletes
    // from the world. Starting at 2 spares the first two: of four templates, the third and fourth
    // go.
    server->with_world([](standin::World& wd) {
      const nlohmann::json templates = wd.mod_list("olvo4reddit", "user_flair");
      for (std::size_t i = 2; i < templates.size(); ++i)
        wd.delete_flair_template("olvo4reddit", templates[i].value("id", ""));
      return 0;
    });
  }
};

TEST_F(FlairEditing, ANewPostFlairSendsOnlyItsValuesAndItsRowComesAboveAdd) {
  show("Post Flairs.");
  // Opening the category made requests of its own; from here on, only those of the new flair are
  // recorded.
  server->clear_requests();
  {
    // The answers must be set before enter() opens the dialogs, and the braces end this script
    // before the next one starts.
    harness::Dialogs d;
    d.dialog<new_flair_dlg>(fill("Solved", false, true))
        .message(wxOK, "Flair created! to see it, refresh the list.");
    enter("Add.");
  }
  EXPECT_EQ(harness::shown_dialogs().back().title, "Great!");
  const auto sent = posted("r/olvo4reddit/api/flairtemplate_v2");
  // ASSERT and not EXPECT, since the lines below index sent[0] and must not run on an empty list.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].form_value("flair_type"), "LINK_FLAIR");
  EXPECT_EQ(sent[0].form_value("text"), "Solved");
  EXPECT_EQ(sent[0].form_value("mod_only"), "false");
  EXPECT_EQ(sent[0].form_value("text_editable"), "true");
  // The class is sent as an empty field, not left out. Comparing the value with "" would not tell
  // the two apart, so the field's presence is checked first.
  EXPECT_TRUE(has_field(sent[0], "css_class"));
  EXPECT_EQ(sent[0].form_value("css_class"), "");
  for (const char* absent : {"allowable_content", "background_color", "max_emojis", "text_color"})
    EXPECT_FALSE(has_field(sent[0], absent)) << absent;
  EXPECT_THAT(items(), ElementsAre("Bug", "Announcement", "Solved", "Add."));
  EXPECT_THAT(record_texts("text"), ElementsAre("Bug", "Announcement", "Solved"));

  // Its menu works before any reload: the record is Reddit's, with the template's id.
  const std::string id = w->modrows.record(2)->thing.id();
  // With an empty id, the later comparison with flair_template_id could pass on two empty strings
  // and prove nothing.
  ASSERT_FALSE(id.empty());
  server->clear_requests();
  {
    harness::Dialogs d;
    // Checks the prompt's title, then hands over to the handler that answer() builds, called on
    // the spot.
    d.dialog<mkm>([](mkm& m) {
      EXPECT_EQ(m.GetTitle(), "Please enter the new text label for the flair.");
      return answer("Fixed")(m);
    });
    enter("Solved", "Edit Label.");
  }
  EXPECT_THAT(menus.back(), ElementsAre("Edit Label.", "Set as moderator only.", "Delete."));
  const auto asked = server->requests();
  // At least two, as only the order of the first two matters: the templates are read, then the
  // change is posted with the values the user did not touch.
  ASSERT_GE(asked.size(), 2u);
  EXPECT_EQ(asked[0].path, "r/olvo4reddit/api/link_flair_v2");
  EXPECT_EQ(asked[1].path, "r/olvo4reddit/api/flairtemplate_v2");
  EXPECT_EQ(asked[1].form_value("flair_template_id"), id);
  EXPECT_EQ(asked[1].form_value("text"), "Fixed");
  EXPECT_EQ(asked[1].form_value("text_editable"), "true") << "filled from the template";
  // The creation sent no text_color, so "dark" can only come from the template read just before.
  EXPECT_EQ(asked[1].form_value("text_color"), "dark");
  EXPECT_THAT(items(), ElementsAre("Bug", "Announcement", "Fixed", "Add."));
  EXPECT_EQ(w->modrows.record(2)->thing.str("text"), "Fixed");

  // An empty label sends nothing.
  server->clear_requests();
  {
    harness::Dialogs d;
    d.dialog<mkm>(answer(""));
    enter("Fixed", "Edit Label.");
  }
  EXPECT_THAT(changes(), IsEmpty());
}

// The menu's wording follows the record's mod_only. A refused change must leave the record at
// false and the wording as it was; an accepted one turns both.
TEST_F(FlairEditing, TheSwitchIsKeptOnlyOnceRedditTookIt) {
  show("Post Flairs.");
  // Fails one request only, so the same choice goes through the second time.
  server->fail("POST", "r/olvo4reddit/api/flairtemplate_v2", {.status = 500, .times = 1});
  {
    harness::Dialogs d;
    d.message(wxOK, "Something went wrong. How helpful is that?");
    enter("Bug", "Set as moderator only.");
  }
  EXPECT_FALSE(w->modrows.record(0)->thing.boolean("mod_only"));
  {
    harness::Dialogs d;
    d.message(wxOK, "All done.");
    enter("Bug", "Set as moderator only.");
  }
  // `menus` gains an entry for each menu opened: 0 is the refused try, 1 the accepted one, 2 the
  // switch back.
  EXPECT_THAT(menus[0], ElementsAre("Edit Label.", "Set as moderator only.", "Delete."));
  EXPECT_THAT(menus[1], ElementsAre("Edit Label.", "Set as moderator only.", "Delete."))
      << "the failure left the wording";
  EXPECT_EQ(harness::shown_dialogs().back().title, "Great.");
  const auto sent = posted("r/olvo4reddit/api/flairtemplate_v2");
  EXPECT_EQ(sent.back().form_value("mod_only"), "true");
  // The text goes along although only the switch changed, and the id names the template of "Bug",
  // the first post flair.
  EXPECT_EQ(sent.back().form_value("text"), "Bug");
  EXPECT_EQ(sent.back().form_value("flair_template_id"), "link_flair-1");
  EXPECT_THAT(items(), ElementsAre("Bug", "Announcement", "Add."));

  // The next menu on the row has the other wording, and switches back.
  {
    harness::Dialogs d;
    d.message(wxOK, "All done.");
    enter("Bug", "Set as anyone can use this.");
  }
  EXPECT_THAT(menus[2], ElementsAre("Edit Label.", "Set as anyone can use this.", "Delete."));
  EXPECT_EQ(posted("r/olvo4reddit/api/flairtemplate_v2").back().form_value("mod_only"), "false");
  // Asks the server's own data, not the screen. The value went from false to true and back, so
  // this counts together with the two requests checked above.
  EXPECT_EQ(server->with_world([](standin::World& wd) {
    return wd.mod_list("olvo4reddit", "link_flair")[0]["mod_only"].get<bool>();
  }),
            false);
}

// Removing index 1 of "Bug", "Announcement", "Solved" moves "Solved" from 2 to 1. If only the rows
// or only the records moved, the next action on "Solved" would use another flair's record.
TEST_F(FlairEditing, DeletingTheSecondOfThreeKeepsRowsAndRecordsAligned) {
  show("Post Flairs.");
  {
    harness::Dialogs d;
    // The start of the message is enough for the script; the first test gives it in full.
    d.dialog<new_flair_dlg>(fill("Solved")).message(wxOK, "Flair created!");
    enter("Add.");
  }
  server->clear_requests();
  {
    harness::Dialogs d;
    d.message(wxNO, "Are you sure you wish to delete the flair?");
    enter("Announcement", "Delete.");
  }
  EXPECT_THAT(changes(), IsEmpty());
  {
    harness::Dialogs d;
    d.message(wxYES, "Are you sure you wish to delete the flair?");
    enter("Announcement", "Delete.");
  }
  const auto sent = posted("r/olvo4reddit/api/deleteflairtemplate");
  ASSERT_EQ(sent.size(), 1u);
  // The id must be that of the row chosen, the second template, and not of the one that takes its
  // place.
  EXPECT_EQ(sent[0].form_value("flair_template_id"), "link_flair-2");
  EXPECT_THAT(items(), ElementsAre("Bug", "Solved", "Add."));
  EXPECT_THAT(record_texts("text"), ElementsAre("Bug", "Solved"));

  // A failed deletion keeps row and record.
  server->fail("POST", "r/olvo4reddit/api/deleteflairtemplate", {.status = 500, .times = 1});
  {
    harness::Dialogs d;
    d.message(wxYES, "Are you sure you wish to delete the flair?")
        .message(wxOK, "Something went wrong. How helpful is that?");
    enter("Solved", "Delete.");
  }
  EXPECT_THAT(items(), ElementsAre("Bug", "Solved", "Add."));
  EXPECT_THAT(record_texts("text"), ElementsAre("Bug", "Solved"));
}

TEST_F(FlairEditing, OnlyOkSendsANewFlair) {
  // Done before the category is shown, so that its rows load from the shortened list.
  only_two_user_flairs();
  show("Post Flairs.");
  server->clear_requests();
  {
    harness::Dialogs d;
    d.dialog<new_flair_dlg>([this](new_flair_dlg& dlg) {
      dlg.t1->SetValue("Typed");
      // This dialog has no Cancel button, and wxWidgets by default lets Escape press the
      // affirmative button in that case, which would send the flair. So the return code is
      // checked, with the key sent to the text field.
      EXPECT_EQ(real_escape(dlg, dlg.t1), wxID_CANCEL);
      return dlg.GetReturnCode();
    });
    enter("Add.");
  }
  show("user flairs");
  for (const char* way : {"Escape", "close box"}) {
    SCOPED_TRACE(way);
    harness::Dialogs d;
    d.dialog<new_flair_dlg>([&](new_flair_dlg& dlg) {
      dlg.t1->SetValue("Typed");
      // Escape goes to a check box this time, as the key must work from either kind of control.
      return std::string(way) == "Escape" ? real_escape(dlg, dlg.mod) : close_box(dlg);
    });
    enter("Add.");
  }
  // One check covers all three attempts, since nothing was cleared in between; showing the other
  // category only reads.
  EXPECT_THAT(changes(), IsEmpty());
  EXPECT_THAT(items(), ElementsAre("Developer", "Tester", "Add."));
}

TEST_F(FlairEditing, AUserFlairIsCreatedThenEditedByItsId) {
  only_two_user_flairs();
  show("user flairs");
  server->clear_requests();
  {
    harness::Dialogs d;
    d.dialog<new_flair_dlg>([](new_flair_dlg& dlg) {
      EXPECT_EQ(dlg.GetTitle(), "");
      EXPECT_EQ(ui::accessible_name(dlg.t1), "Flair Text.");
      EXPECT_EQ(dlg.mod->GetLabel(), "Moderator only");
      EXPECT_EQ(dlg.edi->GetLabel(), "text is editable?");
      EXPECT_EQ(dlg.t1->GetValue(), "");
      EXPECT_FALSE(dlg.mod->GetValue());
      EXPECT_FALSE(dlg.edi->GetValue());
      EXPECT_TRUE(dlg.FindWindow(wxID_OK));
      EXPECT_FALSE(dlg.FindWindow(wxID_CANCEL)) << "OK only";
      // The starting values were checked above; fill() returns a handler, which is called at once
      // to type and press OK.
      return fill("Helper", true)(dlg);
    });
    enter("Add.");
  }
  auto sent = posted("r/olvo4reddit/api/flairtemplate_v2");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].form_value("flair_type"), "USER_FLAIR");
  EXPECT_EQ(sent[0].form_value("mod_only"), "true");
  EXPECT_EQ(sent[0].form_value("css_class"), "");
  EXPECT_THAT(items(), ElementsAre("Developer", "Tester", "Helper", "Add."));

  const std::string id = w->modrows.record(2)->thing.id();
  ASSERT_FALSE(id.empty());
  server->clear_requests();
  {
    harness::Dialogs d;
    d.dialog<edit_flair_dlg>([](edit_flair_dlg& dlg) {
      // The dialog opens with what was created: "Helper", moderators only, text not editable.
      EXPECT_EQ(dlg.t1->GetValue(), "Helper");
      EXPECT_TRUE(dlg.mod->GetValue());
      EXPECT_FALSE(dlg.edi->GetValue());
      dlg.t1->SetValue("Helpful");
      dlg.edi->SetValue(true);
      return press_ok(dlg);
    });
    // No menu choice is given: a user flair's row opens its editor directly, unlike a post
    // flair's.
    enter("Helper");
  }
  sent = posted("r/olvo4reddit/api/flairtemplate_v2");
  ASSERT_EQ(sent.size(), 1u);
  // The templates are read once before the change is posted; allowable_content, which the dialog
  // does not offer, comes from there.
  EXPECT_EQ(server->requests_to("GET", "r/olvo4reddit/api/user_flair_v2").size(), 1u);
  EXPECT_EQ(sent[0].form_value("flair_template_id"), id);
  EXPECT_EQ(sent[0].form_value("text"), "Helpful");
  EXPECT_EQ(sent[0].form_value("mod_only"), "true");
  EXPECT_EQ(sent[0].form_value("text_editable"), "true");
  EXPECT_EQ(sent[0].form_value("allowable_content"), "all") << "filled from the template";
  EXPECT_THAT(items(), ElementsAre("Developer", "Tester", "Helpful", "Add."));
  EXPECT_EQ(w->modrows.record(2)->thing.str("text"), "Helpful");

  // A template deleted meanwhile: explained, nothing changed on the screen.
  server->with_world(
      [&](standin::World& wd) { return wd.delete_flair_template("olvo4reddit", id); });
  server->clear_requests();
  {
    harness::Dialogs d;
    // The dialog still opens for the deleted template. The failure shows only after OK, and no
    // change is posted.
    d.dialog<edit_flair_dlg>([](edit_flair_dlg& dlg) {
       return press_ok(dlg);
     }).message(wxOK, "an error occurred while updating your flair.");
    enter("Helpful");
  }
  EXPECT_THAT(changes(), IsEmpty());
  EXPECT_THAT(items(), ElementsAre("Developer", "Tester", "Helpful", "Add."));
}

TEST_F(FlairEditing, AFailedCreationIsExplainedAndAddsNoRow) {
  only_two_user_flairs();
  show("Post Flairs.");
  server->fail("POST", "r/olvo4reddit/api/flairtemplate_v2", {.status = 500, .times = 1});
  {
    harness::Dialogs d;
    d.dialog<new_flair_dlg>(fill("Solved")).message(wxOK, "Flair could not be created!");
    enter("Add.");
  }
  EXPECT_THAT(items(), ElementsAre("Bug", "Announcement", "Add."));
  // Two records against three rows: "Add." is the row without one.
  EXPECT_EQ(w->modrows.record_count(), 2u);

  show("user flairs");
  // The failure set above was used up by the post flair, so the user flair needs its own. The two
  // categories word the error differently.
  server->fail("POST", "r/olvo4reddit/api/flairtemplate_v2", {.status = 500, .times = 1});
  {
    harness::Dialogs d;
    d.dialog<new_flair_dlg>(fill("Helper"))
        .message(wxOK, "an error occurred while creating your flair.");
    enter("Add.");
  }
  EXPECT_THAT(items(), ElementsAre("Developer", "Tester", "Add."));
  EXPECT_EQ(w->modrows.record_count(), 2u);
}

}  // namespace
