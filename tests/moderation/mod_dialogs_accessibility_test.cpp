// What the screen reader finds in the moderator dialogs.
#include "mod_dialogs_fixture.h"
#include "moderation/screens/ban_dialog.h"
#include "moderation/screens/distinguish_dlg.h"
#include "moderation/screens/list_dialog.h"
#include "moderation/screens/note_dialog.h"
#include "moderation/screens/remove_dialog.h"
#include "moderation/screens/user_flair_dlg.h"

namespace {

using nlohmann::json;
using testing::ContainsRegex;
using testing::HasSubstr;

using ModDialogsAccessibility = ModDialogsTest;

// The four dialogs are opened with Show() rather than run modally, so they are all on screen
// together and one dump covers them. They are locals of the test and stay alive until the checks
// are done.
TEST_F(ModDialogsAccessibility, FieldsListsAndRowsAreNamed) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  // The reasons are handed over ready made, so this dialog needs no reasons served; the title "Off
  // topic" is what has to turn up as a row.
  removeit removal({reddit::Thing(json{{"id", "a"}, {"title", "Off topic"}})});
  removal.Show();
  banscreen ban("friendly_fern");
  ban.Show();
  const reddit::Thing comment = thing("t1_cmt");
  // A comment goes in beside its post because the check box for attaching a comment exists only
  // then; for a post alone the dialog has no such box.
  moddialog note({comment, thing("t3_abc"), "olvo4reddit"});
  note.Show();
  listdialog picker({"confidence", "qa", "blank"}, "blank");
  picker.Show();
  harness::pump(300);

  const std::string dump = harness::accessibility_dump();
  // The whole dump is attached to each failure below, which shows what name the control really
  // had.
  SCOPED_TRACE(dump);
  // The part [^\n]* cannot cross a line end, so "editable" has to stand on the same line of the
  // dump as the name and cannot be borrowed from another field.
  EXPECT_THAT(dump, ContainsRegex("text \"Removal note for other moderators.\" [^\n]*editable"));
  EXPECT_THAT(dump, HasSubstr("check box \"mark as spam\""));
  EXPECT_THAT(dump, HasSubstr("table \"Removal Reasons.\""));
  EXPECT_THAT(dump, HasSubstr("table cell \"Off topic\""));
  EXPECT_THAT(dump, ContainsRegex("text \"Person to ban.\" [^\n]*text='friendly_fern'"));
  EXPECT_THAT(dump, ContainsRegex("text \"Reason for ban.\" [^\n]*editable"));
  EXPECT_THAT(dump, HasSubstr("table \"Ban duration.\""));
  EXPECT_THAT(dump, HasSubstr("table cell \"56 days\""));
  EXPECT_THAT(dump, ContainsRegex("text \"Note to add, maximum 250 characters.\" [^\n]*editable"));
  EXPECT_THAT(dump, HasSubstr("check box \"Attach the comment.\""));
  EXPECT_THAT(dump, HasSubstr("check box \"Attach the submission.\""));
  EXPECT_THAT(dump, HasSubstr("table \"Choose a category for your note.\""));
  EXPECT_THAT(dump, HasSubstr("table cell \"Solid Contributer\""));
  EXPECT_THAT(dump, HasSubstr("table \"Options.\""));
  EXPECT_THAT(dump, HasSubstr("table cell \"qa\""));
  EXPECT_THAT(dump, HasSubstr("push button \"Go.\""));
  EXPECT_THAT(dump, HasSubstr("push button \"Cancel.\""));
}

}  // namespace

namespace {

TEST_F(ModDialogsAccessibility, ThePickerAndTheUserFlairListsAreNamed) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  distinguish picker;
  picker.Show();
  // No flairs are passed in, only the subreddits, the index 1 and the user, yet the rows
  // "Developer" and "Tester" are expected below.
  userflair_dlg flair({"alpha", "olvo4reddit"}, 1, "friendly_fern");
  flair.Show();
  harness::pump(300);

  // The dump is text taken at this moment, so both dialogs have to be up before it is made.
  const std::string dump = harness::accessibility_dump();
  SCOPED_TRACE(dump);
  EXPECT_THAT(dump, HasSubstr("table \"Distinguish options.\""));
  for (const char* row : {"yes", "admin", "special"})
    EXPECT_THAT(dump, HasSubstr("table cell \"" + std::string(row) + "\"")) << row;
  EXPECT_THAT(dump, HasSubstr("push button \"OK\""));
  EXPECT_THAT(dump, HasSubstr("table \"Subreddits.\""));
  EXPECT_THAT(dump, HasSubstr("table cell \"olvo4reddit\""));
  EXPECT_THAT(dump, HasSubstr("table \"Flairs.\""));
  EXPECT_THAT(dump, HasSubstr("table cell \"Developer\""));
  EXPECT_THAT(dump, HasSubstr("table cell \"Tester\""));
  EXPECT_THAT(dump, HasSubstr("push button \"Assign.\""));
}

}  // namespace
