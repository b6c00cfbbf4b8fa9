// What the screen reader finds in the dialogs of the moderator's lists.
#include "core/ui/report_list.h"
#include "mod_dialogs_fixture.h"
#include "moderation/screens/collection_dialogs.h"
#include "moderation/screens/flair_dialogs.h"
#include "moderation/screens/rule_editor.h"

namespace {

using testing::ContainsRegex;
using testing::HasSubstr;

using ListDialogsAccessibility = ModDialogsTest;

// The flair, collection and rule dialogs are shown together without being modal, and one text dump
// of what the accessibility tree offers is then searched for the names, values and states a screen
// reader would read. The events have to be pumped between showing the dialogs and taking the dump.
TEST_F(ListDialogsAccessibility, FieldsSwitchesAndKindsAreNamed) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  edit_flair_dlg flair("Helper", true, false);
  flair.Show();
  edit_collection_dlg collection("Guides", "How to use the program.");
  collection.Show();
  rule_dlg rule(std::nullopt, "olvo4reddit");
  rule.Show();
  harness::pump(300);

  const std::string dump = harness::accessibility_dump();
  SCOPED_TRACE(dump);
  // [^\n]* cannot cross a line end, so the name and the value must stand in the same entry of the
  // dump.
  EXPECT_THAT(dump, ContainsRegex("text \"Flair Text.\" [^\n]*text='Helper'"));
  EXPECT_THAT(dump, HasSubstr("check box \"Moderator only\""));
  EXPECT_THAT(dump, HasSubstr("check box \"text is editable?\""));
  EXPECT_THAT(dump, ContainsRegex("text \"Collection title.\" [^\n]*text='Guides'"));
  EXPECT_THAT(dump, ContainsRegex("text \"Collection description.\" [^\n]*editable"));
  EXPECT_THAT(dump, ContainsRegex("text \"Short Name.\" [^\n]*editable"));
  EXPECT_THAT(dump, HasSubstr("\"Rule Description.\""));
  EXPECT_THAT(dump, HasSubstr("table \"rule Type.\""));
  EXPECT_THAT(dump, HasSubstr("table cell \"comment\""));
  // The rule dialog was given std::nullopt instead of a rule, and its button reads "Create.".
  EXPECT_THAT(dump, HasSubstr("push button \"Create.\""));
}

}  // namespace
