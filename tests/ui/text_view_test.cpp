#include "core/ui/text_view.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include "core/ui/accessible.h"
#include "core/ui/text_positions.h"
#include "harness/harness.h"

namespace {

using ui::DocUnits;
using ui::TextPositions;

TEST(TextPositions, BreaksBecomeOneCharacterAndPositionsMapBothWays) {
  //                      0 1 2  3  4 5  6 7 8
  TextPositions p("ab\r\ncd\re\nf", DocUnits::kCodePoints);
  EXPECT_EQ(p.display(), "ab\ncd\ne\nf");
  EXPECT_EQ(p.control_length(), 9);
  EXPECT_EQ(p.document_length(), 10);
  const struct {
    long control, document;
  } pairs[] = {{0, 0}, {2, 2}, {3, 4}, {4, 5}, {6, 7}, {8, 9}, {9, 10}};
  for (const auto& c : pairs) {
    SCOPED_TRACE(c.control);
    EXPECT_EQ(p.to_document(c.control), c.document);
    EXPECT_EQ(p.to_control(c.document), c.control);
  }
  EXPECT_EQ(p.to_control(3), 2);  // between "\r" and "\n": the start of the break
  EXPECT_EQ(p.to_control(-5), 0);
  EXPECT_EQ(p.to_control(99), 9);
  EXPECT_EQ(p.to_document(99), 10);
}

TEST(TextPositions, Utf16DocumentsCountAstralCharactersTwice) {
  // "é" is one unit, the emoji two, the Chinese character one.
  TextPositions p("é😀x\r\n中", DocUnits::kUtf16);
  const struct {
    long control, document;
  } pairs[] = {{0, 0}, {1, 1}, {2, 3}, {3, 4}, {4, 6}, {5, 7}};
  for (const auto& c : pairs) {
    SCOPED_TRACE(c.control);
    EXPECT_EQ(p.to_document(c.control), c.document);
    EXPECT_EQ(p.to_control(c.document), c.control);
  }
  EXPECT_EQ(p.to_control(2), 1);  // inside the surrogate pair
  TextPositions cp("é😀x", DocUnits::kCodePoints);
  EXPECT_EQ(cp.to_document(2), 2);
}

TEST(TextView, ShowsTheDocumentAndMovesTheCaretInDocumentPositions) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Text");
  auto* view = new ui::TextView(frame, wxID_ANY, "Post text.", DocUnits::kUtf16);
  frame->Show();
  view->SetDocument(std::string_view("line 😀 one\r\nline two"));
  EXPECT_EQ(view->GetValue(), wxString::FromUTF8("line 😀 one\nline two"));
  EXPECT_EQ(view->GetLastPosition(), 19);
  view->SetDocumentCaret(13);  // "line two" starts after the break pair
  EXPECT_EQ(view->GetInsertionPoint(), 11);
  EXPECT_EQ(view->GetDocumentCaret(), 13);
  long x = -1, y = -1;
  view->PositionToXY(view->GetInsertionPoint(), &x, &y);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(x, 0);
  EXPECT_FALSE(view->IsEditable());
  EXPECT_TRUE(view->AcceptsFocus());
  EXPECT_EQ(ui::accessible_name(view), "Post text.");
}

}  // namespace
