// What the screen reader finds in the comment editor and the suggestion dialog.
#include <wx/sizer.h>

#include "compose/logic/pickers.h"
#include "compose/screens/award_dlg.h"
#include "compose/screens/comment_dlg.h"
#include "compose/screens/crosspost_dlg.h"
#include "compose/screens/post_dlg.h"
#include "compose_fixture.h"
#include "reddit/api.h"
#include "standin/client_config.h"

namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

using EditorAccessibility = ComposeTest;

// Both windows are shown without a modal loop, so they are open together and one dump covers them.
TEST_F(EditorAccessibility, TheCommentEditorAndTheSuggestionsAreNamed) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  // The publishing operation is a stub returning an empty Thing; no button is pressed here, so its
  // result plays no part.
  comment_dlg editor("What is your reply?", "The comment answered.",
                     [](const std::string&) { return reddit::Thing(); });
  editor.Show();
  correction_dlg suggestions("helo");
  suggestions.Show();
  // The toolkit needs its event loop to run before the windows can be read from outside; a dump
  // taken at once could miss them.
  harness::pump(300);

  const std::string dump = harness::accessibility_dump();
  // Attaches the whole dump to any failure below, since a failed pattern alone doesn't tell what
  // the reader found instead.
  SCOPED_TRACE(dump);
  // The part [^\n]* keeps a match within one line of the dump, so the name and the text must
  // belong to the same control. With a plain "anything" across lines, the name of one field could
  // pair with the text of another.
  EXPECT_THAT(dump, ContainsRegex("text \"Original content.\" [^\n]*text='The comment answered.'"));
  EXPECT_THAT(dump, ContainsRegex("text \"What is your reply\\?\" [^\n]*editable"));
  // Each field is read by its own label: the prompt labels the reply, not the text answered.
  EXPECT_THAT(dump, Not(ContainsRegex("text \"Original content.\" [^\n]*labelled_by")));
  EXPECT_THAT(dump, ContainsRegex("text \"What is your reply\\?\" [^\n]*"
                                  "labelled_by='What is your reply\\?'"));
  // Plain substrings are enough where only role and name matter. The closing quote makes the name
  // exact: "Post." can't be satisfied by a longer name that begins the same way.
  EXPECT_THAT(dump, HasSubstr("push button \"Post.\""));
  EXPECT_THAT(dump, HasSubstr("push button \"Cancel.\""));
  EXPECT_THAT(dump, ContainsRegex("text \"Word to be corrected.\" [^\n]*text='helo'"));
  EXPECT_THAT(dump, HasSubstr("table \"Suggestions.\""));
  EXPECT_THAT(dump, HasSubstr("table cell \"hello\""));
  EXPECT_THAT(dump, HasSubstr("push button \"Add word to dictionary.\""));
  EXPECT_THAT(dump, HasSubstr("push button \"Do nothing.\""));
  // Neither dialog shows a title: each is announced by its first prompt or field, and the
  // misspelt word is heard as the suggestion dialog opens, though the focus starts on the
  // suggestions.
  EXPECT_THAT(dump, ContainsRegex("(dialog|frame) \"What is your reply\\?\""));
  EXPECT_THAT(dump,
              ContainsRegex("(dialog|frame) \"Word to be corrected.\" [^\n]*description='helo'"));
  // An empty title is checked on the window itself, because the dump shows the name given to the
  // reader and not where that name came from.
  EXPECT_EQ(editor.GetTitle(), "");
  EXPECT_EQ(suggestions.GetTitle(), "");
}

TEST_F(EditorAccessibility, TheCrosspostDialogAndTheAwardPickerAreNamed) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  standin::Server server;
  g.reddit = standin::signed_in_client(server);
  crosspost_dlg crossposting(reddit::Post(reddit::info(*g.reddit, {"t3_p4py"}).at(0)));
  crossposting.Show();
  // The row is shown as price, name, description: fields 3, 0 and 2 give "500 coins, Gold, desc".
  // Field 1, the id g1, is not part of the text the reader hears.
  g.table = nlohmann::json::parse(R"([["Gold", "g1", "desc", "500"]])");
  award awards(g.table);
  awards.Show();
  harness::pump(300);

  const std::string dump = harness::accessibility_dump();
  SCOPED_TRACE(dump);
  EXPECT_THAT(dump, HasSubstr("table \"Subreddits.\""));
  EXPECT_THAT(dump, HasSubstr("table cell \"Blind\""));
  // Nothing is typed in this test, so this subject was filled in by the dialog from the post
  // handed to it.
  EXPECT_THAT(dump, ContainsRegex("text \"Subject.\" [^\n]*text='Accessible GUIs in Python\\?'"));
  EXPECT_THAT(dump, HasSubstr("table \"Flairs.\""));
  EXPECT_THAT(dump, HasSubstr("table cell \"No Flair\""));
  EXPECT_THAT(dump, HasSubstr("table \"What award would you like to give?\""));
  EXPECT_THAT(dump, HasSubstr("table cell \"500 coins, Gold, desc\""));
  EXPECT_THAT(dump, HasSubstr("check box \"Anonymous.\""));
  EXPECT_THAT(dump, ContainsRegex("text \"Message to include \\(optional\\).\" [^\n]*editable"));
}

TEST_F(EditorAccessibility, ThePostEditorIsNamed) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  standin::Server server;
  server.with_world([](standin::World& w) {
    w.set_post_requirements("Blind", {{"guidelines_text", "Be kind."}});
    return 0;
  });
  g.reddit = standin::signed_in_client(server);
  // The title and body are handed over as they would be for a text already begun; the subject
  // check below finds "A title" without any typing.
  post_dlg editor(compose::subreddit_choices(reddit::subscribed(*g.reddit)), 0, "A title",
                  "A body", 0);
  editor.Show();
  harness::pump(300);

  const std::string dump = harness::accessibility_dump();
  SCOPED_TRACE(dump);
  EXPECT_THAT(dump, HasSubstr("table \"Subreddits.\""));
  EXPECT_THAT(dump, HasSubstr("table cell \"Blind\""));
  EXPECT_THAT(dump, ContainsRegex("text \"Posting guidelines.\" [^\n]*Be kind."));
  EXPECT_THAT(dump, ContainsRegex("text \"Subject.\" [^\n]*text='A title'"));
  EXPECT_THAT(dump, ContainsRegex("text \"body.\" [^\n]*editable"));
  EXPECT_THAT(dump, ContainsRegex("text \"Post Statistics.\" [^\n]*No statistics yet"));
  EXPECT_THAT(dump, HasSubstr("table \"Flairs.\""));
  EXPECT_THAT(dump, HasSubstr("table \"Media.\""));
  EXPECT_THAT(dump, HasSubstr("table cell \"Add.\""));
  EXPECT_THAT(dump, HasSubstr("check box \"Post as link.\""));
  EXPECT_THAT(dump, HasSubstr("check box \"Receive notifications about this post?\""));
  // All three buttons are looked up by their complete names, so "Post." is not mistaken for the
  // "Post as link." check box, which also has another role.
  for (const char* button : {"Post.", "Save as Draft.", "Cancel."})
    EXPECT_THAT(dump, HasSubstr("push button \"" + std::string(button) + "\""));
}

}  // namespace
