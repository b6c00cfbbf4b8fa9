/*
 * Loads a two-line document with an emoji and a CR LF pair, and checks how its positions map to
 * those of the read-only control.
 */
#include "core/ui/text_view.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include "core/ui/accessible.h"
#include "harness/harness.h"

namespace {

TEST(TextView, ShowsTheDocumentAndMovesTheCaretInDocumentPositions) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Text");
  auto* view = new ui::TextView(frame, wxID_ANY, "Post text.");
  frame->Show();
  view->SetDocument(std::string_view("line 😀 one\r\nline two"));
  EXPECT_EQ(view->GetValue(), wxString::FromUTF8("line 😀 one\nline two"));
  // The emoji counts as one position: 10 for the first line, 1 for the line break and 8 for "line
  // two" make 19.
  EXPECT_EQ(view->GetLastPosition(), 19);
  // Documents count code points with CR LF as two: "line two" starts at 12, after the pair.
  view->SetDocumentCaret(12);
  // The control holds the CR LF pair as one character, so document position 12 is 11 here, and
  // reading the caret back adds the 1 again.
  EXPECT_EQ(view->GetInsertionPoint(), 11);
  EXPECT_EQ(view->GetDocumentCaret(), 12);
  long x = -1, y = -1;
  view->PositionToXY(view->GetInsertionPoint(), &x, &y);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(x, 0);
  EXPECT_FALSE(view->IsEditable());
  EXPECT_TRUE(view->AcceptsFocus());
  EXPECT_EQ(ui::accessible_name(view), "Post text.");
}

}  // namespace
