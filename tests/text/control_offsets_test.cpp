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

}  // namespace
