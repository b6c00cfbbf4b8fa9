// What the screen reader finds in the comment editor and the suggestion dialog.
#include <wx/sizer.h>

#include "compose/comment_dlg.h"
#include "compose_fixture.h"

namespace {

using testing::ContainsRegex;
using testing::HasSubstr;

using EditorAccessibility = ComposeTest;

TEST_F(EditorAccessibility, TheCommentEditorAndTheSuggestionsAreNamed) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  comment_dlg editor("What is your reply?", "The comment answered.",
                     [](const std::string&) { return reddit::Thing(); });
  editor.Show();
  correction_dlg suggestions("helo");
  suggestions.Show();
  harness::pump(300);

  const std::string dump = harness::accessibility_dump();
  SCOPED_TRACE(dump);
  EXPECT_THAT(dump, ContainsRegex("text \"Original content.\" [^\n]*text='The comment answered.'"));
  EXPECT_THAT(dump, ContainsRegex("text \"What is your reply\\?\" [^\n]*editable"));
  EXPECT_THAT(dump, HasSubstr("push button \"Post.\""));
  EXPECT_THAT(dump, HasSubstr("push button \"Cancel.\""));
  EXPECT_THAT(dump, ContainsRegex("text \"Word to be corrected.\" [^\n]*text='helo'"));
  EXPECT_THAT(dump, HasSubstr("table \"Suggestions.\""));
  EXPECT_THAT(dump, HasSubstr("table cell \"hello\""));
  EXPECT_THAT(dump, HasSubstr("push button \"Add word to dictionary.\""));
  EXPECT_THAT(dump, HasSubstr("push button \"Do nothing.\""));
}

}  // namespace
