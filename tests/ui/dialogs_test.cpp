// The harness itself: a dialog nobody expects fails the test and never hangs it.
#include <gtest/gtest-spi.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include "harness/harness.h"

namespace {

// Expectations queue up in `d` before anything opens; each modal call then takes the next one and
// returns its answer.
TEST(HarnessDialogs, ExpectedDialogsAreAnsweredInOrder) {
  harness::Dialogs d;
  d.message(wxYES, "Delete")
      .dialog<wxTextEntryDialog>([](wxTextEntryDialog& t) {
        t.SetValue("typed");
        return wxID_OK;
      });
  // "Delete" matches part of the message text, not the title "Drafts".
  EXPECT_EQ(wxMessageBox("Delete this draft?", "Drafts", wxYES_NO), wxYES);
  wxTextEntryDialog ask(nullptr, "Name?", "Question");
  EXPECT_EQ(ask.ShowModal(), wxID_OK);
  EXPECT_EQ(ask.GetValue(), "typed");
  // Fatal, because the lines below index entries 0 and 1.
  ASSERT_EQ(harness::shown_dialogs().size(), 2u);
  EXPECT_EQ(harness::shown_dialogs()[0].kind, "message");
  EXPECT_EQ(harness::shown_dialogs()[0].title, "Drafts");
  EXPECT_EQ(harness::shown_dialogs()[1].title, "Question");
}

TEST(HarnessDialogs, UnexpectedOrMissingDialogsFail) {
  // The macro wants exactly one failure, so the inner comparison must hold: the unexpected box
  // returns wxCANCEL though it offers only OK.
  EXPECT_NONFATAL_FAILURE(
      EXPECT_EQ(wxMessageBox("Surprise", "Uh oh!", wxOK), wxCANCEL), "unexpected dialog");
  EXPECT_NONFATAL_FAILURE(
      {
        harness::Dialogs d;
        d.message(wxOK, "Expected text");
        wxMessageBox("Other text", "Uh oh!", wxOK);
      },
      "but got message");
  // `d` must go out of scope inside the macro, since its destruction reports the leftover
  // expectation.
  EXPECT_NONFATAL_FAILURE(
      {
        harness::Dialogs d;
        d.message(wxOK, "Never shown");
      },
      "was not shown");
}

}  // namespace
