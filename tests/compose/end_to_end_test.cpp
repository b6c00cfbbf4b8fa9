// The program itself against the stand-in: the drafts kept on Reddit, reached from the home list
// over the accessibility bus, one of them opened in the post editor.
#include "harness/driven.h"

namespace {

using testing::HasSubstr;

// The drafts kept on Reddit from the home list, one of them opened in the post editor and left.
TEST_F(Driven, DraftsFromTheHomeListOpenInThePostEditor) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  ASSERT_TRUE(sign_in_with_home({"Drafts.", "Logout."}));

  act({"activate", "Drafts."});
  act({"wait", "Orca and Firefox tips"});
  std::string tree = dump();
  EXPECT_THAT(tree, HasSubstr("table \"Drafts.\"")) << tree;
  for (const char* row : {"Braille displays worth buying", "Orca and Firefox tips", "Back."})
    EXPECT_THAT(tree, HasSubstr("table cell \"" + std::string(row) + "\"")) << tree;

  act({"activate", "Orca and Firefox tips"});
  EXPECT_THAT(act({"wait", "Subject.", "role:text"}), HasSubstr("Subject."));
  tree = dump();
  EXPECT_THAT(tree, testing::ContainsRegex("text \"Subject.\" [^\n]*text='Orca and Firefox tips'"))
      << tree;
  EXPECT_THAT(tree, HasSubstr("table cell \"screenreaders\"")) << tree;
  EXPECT_THAT(tree, HasSubstr("push button \"Delete Draft.\"")) << tree;
  act({"press", "Cancel."});
  EXPECT_TRUE(wait_gone("\"Delete Draft.\""));
  EXPECT_THAT(dump(), HasSubstr("table cell \"Orca and Firefox tips\""));
}

}  // namespace
