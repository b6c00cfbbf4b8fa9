// Caret positions of a "\n"-only text control against offsets into a document's own text.
#include "text/control_offsets.h"

#include <gtest/gtest.h>

namespace {

using text::ControlOffsets;

TEST(ControlOffsetsTest, ControlShowsSingleLineFeeds) {
  const ControlOffsets map("a\r\nb\nc\r\n\r\nd\re");
  EXPECT_EQ(map.control_text(), "a\nb\nc\n\nd\ne");
  EXPECT_EQ(map.last_position(), 10);
}

TEST(ControlOffsetsTest, ConvertsBothWays) {
  // Document: "ab\r\ncd\n\xF0\x9F\x98\x80\r\nz": the emoji is one character in both.
  const ControlOffsets map("ab\r\ncd\n\xF0\x9F\x98\x80\r\nz");
  struct Case {
    long control;
    long document;
  };
  // Control text "ab\ncd\n😀\nz": positions 0..9.
  const Case cases[] = {{0, 0}, {2, 2}, {3, 4}, {5, 6}, {6, 7}, {7, 8}, {8, 10}, {9, 11}};
  for (const Case& c : cases) {
    EXPECT_EQ(map.document_offset(c.control), c.document) << "control " << c.control;
    EXPECT_EQ(map.control_position(c.document), c.control) << "document " << c.document;
  }
  // The LF half of a CR LF maps to the position after the break.
  EXPECT_EQ(map.control_position(3), 3);
  EXPECT_EQ(map.control_position(9), 8);
}

TEST(ControlOffsetsTest, ClampsOutOfRangeValues) {
  const ControlOffsets map("a\r\nb");
  EXPECT_EQ(map.control_position(-5), 0);
  EXPECT_EQ(map.control_position(100), map.last_position());
  EXPECT_EQ(map.document_offset(-1), 0);
  EXPECT_EQ(map.document_offset(100), 4);
  const ControlOffsets empty("");
  EXPECT_EQ(empty.control_position(3), 0);
  EXPECT_EQ(empty.document_offset(0), 0);
}

// A screen reader reads the first line when the text gets the focus: the control begins with
// the first words, and positions still count the document's whole text.
TEST(ControlOffsetsTest, BlankLinesBeforeTheFirstWordsAreNotShown) {
  struct Case {
    const char* document;
    const char* shown;
    long skipped;  // the document offset of the control's first position
  };
  const Case cases[] = {
      {"\r\nFrom: a\r\nTo: b", "From: a\nTo: b", 2},
      {"\r\n \r\n\n\tHello", "\tHello", 6},  // a blank line, then the first line's own tab
      {"  indented\r\nnext", "  indented\nnext", 0},
      {"\r\n\r\n", "", 4},
      {"Plain", "Plain", 0},
  };
  for (const Case& c : cases) {
    const ControlOffsets map(c.document);
    EXPECT_EQ(map.control_text(), c.shown) << c.document;
    EXPECT_EQ(map.document_offset(0), c.skipped) << c.document;
    EXPECT_EQ(map.control_position(c.skipped), 0) << c.document;
    EXPECT_EQ(map.control_position(0), 0) << c.document;
  }
  // Past the skipped lines the two still convert exactly, CR LF counting two.
  const ControlOffsets map("\r\nab\r\ncd");
  EXPECT_EQ(map.document_offset(3), 6);  // "c"
  EXPECT_EQ(map.control_position(6), 3);
  EXPECT_EQ(map.document_offset(map.last_position()), 8);
}

}  // namespace
