// What the spell check walks, which word the caret stands on, and whole-word corrections, in
// characters of the control (one per line break), never UTF-8 bytes.
#include "compose/logic/spelling.h"

#include <gmock/gmock.h>

#include "core/g.h"

namespace {

using compose::to_u32;
using compose::to_utf8;
using testing::ElementsAre;

const DeletionTable table;

std::vector<std::string> utf8(const std::vector<std::u32string>& pieces) {
  std::vector<std::string> out;
  for (const auto& p : pieces) out.push_back(to_utf8(p));
  return out;
}

TEST(CheckPieces, SplitAtEachBlankWithLineBreaksAsBlanks) {
  EXPECT_THAT(utf8(compose::check_pieces(U"teh cat teh")), ElementsAre("teh", "cat", "teh"));
  EXPECT_THAT(utf8(compose::check_pieces(U"")), ElementsAre(""));
  // Two blanks, a paragraph break and a blank at the end each give an empty piece.
  EXPECT_THAT(utf8(compose::check_pieces(U"a  b\n\nc\r\nd ")),
              ElementsAre("a", "", "b", "", "c", "d", ""));
}

TEST(CleanWord, DropsPunctuationAnywhereAndKeepsOtherScripts) {
  const struct {
    const char* piece;
    const char* word;
  } cases[] = {
      {"teh,", "teh"},    {"don't", "dont"},     {"well-known", "wellknown"},
      {"(«ça»)", "«ça»"}, {"Straße!", "Straße"}, {"привет.", "привет"},
      {"\"\"", ""},       {"42", "42"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(to_utf8(compose::clean_word(table, to_u32(c.piece))), c.word) << c.piece;
}

TEST(LastTypedWord, IsTheEndOfTheWholeTextWhereverTheCaretIs) {
  const struct {
    const char* text;
    const char* word;
  } cases[] = {
      {"helo", "helo"},
      {"the cat helo", "helo"},
      {"one\ntwo\nthree", "three"},
      {"first line\nlast\n", "last"},  // Return on an empty line tests the word before it
      {"a word, ", ""},
      {"née", "née"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(to_utf8(compose::last_typed_word(table, to_u32(c.text))), c.word) << c.text;
}

TEST(WordAt, FindsTheCaretsLineAndPieceByCharacters) {
  const std::u32string text = U"héllo wörld, bar\nnext line\n\nend  x";
  const struct {
    long caret;
    const char* word;
  } cases[] = {
      {0, "héllo"},   // first letter
      {5, "héllo"},   // right after the word, before the blank
      {6, "wörld"},   // the comma does not count
      {11, "wörld"},  // just after the comma
      {17, "next"},   // the start of a line is its first word
      {27, ""},       // an empty line
      {32, ""},       // between two blanks
      {34, "x"},      // the very end
      {99, ""},       // beyond the text
  };
  for (const auto& c : cases)
    EXPECT_EQ(to_utf8(compose::word_at(table, text, c.caret)), c.word) << c.caret;
}

TEST(ReplaceWord, ChangesOnlyWholeWordsOfTheSameCase) {
  const struct {
    const char* text;
    const char* word;
    const char* replacement;
    const char* result;  // nullptr: the text would not change
  } cases[] = {
      {"teh cat teh", "teh", "the", "the cat the"},
      {"th this th", "th", "the", "the this the"},
      {"Teh teh", "teh", "the", "Teh the"},
      {"teh, (teh) teh.", "teh", "the", "the, (the) the."},
      {"ñaño año", "año", "ano", "ñaño ano"},  // a letter beyond ASCII is part of the word
      {"x2 x", "x", "y", "x2 y"},
      {"dont", "don't", "do not", nullptr},
      {"same", "same", "same", nullptr},
      {"", "", "x", nullptr},
  };
  for (const auto& c : cases) {
    const auto out = compose::replace_word(to_u32(c.text), to_u32(c.word), to_u32(c.replacement));
    if (!c.result) {
      EXPECT_FALSE(out.has_value()) << c.text;
    } else {
      ASSERT_TRUE(out.has_value()) << c.text;
      EXPECT_EQ(to_utf8(*out), c.result) << c.text;
    }
  }
}

TEST(Suggestions, AreSortedByTheirLowerCaseForms) {
  EXPECT_THAT(compose::sorted_suggestions({"the", "Tea", "ten", "Éta", "ta"}),
              ElementsAre("ta", "Tea", "ten", "the", "Éta"));
}

TEST(MarkdownMenu, RowsAndWhatTheyWrite) {
  EXPECT_THAT(
      compose::markdown_menu_rows(false),
      ElementsAre("Heading Level 1.", "Heading Level 2.", "Heading Level 3.", "Heading Level 4.",
                  "Heading Level 5.", "Heading Level 6.", "Link.", "Block Quote."));
  EXPECT_EQ(compose::markdown_menu_rows(true).front(), "Suggestions...");
  EXPECT_EQ(compose::markdown_for_row("Heading Level 4."), "#### ");
  EXPECT_EQ(compose::markdown_for_row("Heading Level 1."), "# ");
  EXPECT_EQ(compose::markdown_for_row("Block Quote."), "> ");
  EXPECT_EQ(compose::markdown_for_row("Link."), std::nullopt);
  EXPECT_EQ(compose::markdown_link("u", "t"), "[t](u)");
  EXPECT_EQ(compose::markdown_link("", ""), "[]()");
  EXPECT_EQ(compose::check_summary(1),
            "Spell check complete. A total of 1 corrections were mmade.");
}

}  // namespace
