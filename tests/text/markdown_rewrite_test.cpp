/*
 * Compares the output of text::parse_markdown with exact text in its two styles, chosen by the
 * second argument. False changes line breaks and turns &nbsp; into a rule but leaves markup alone;
 * true also puts headings, links, bold text, code, quotes and lists into words. Both tables share
 * one case type and differ only in the flag that their test passes. The last test reads a recorded
 * wiki page, where several of these rewrites meet in the same text.
 */
#include <gtest/gtest.h>

#include <string>

#include "format_corpus.h"
#include "text/markdown.h"

namespace {

struct Case {
  const char* name;
  std::string source;
  std::string expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Normalised : public testing::TestWithParam<Case> {};

TEST_P(Normalised, OnlyLineBreaksAndSpacesChange) {
  EXPECT_EQ(text::parse_markdown(GetParam().source, false), GetParam().expected);
}

// The results fit this order: CRLF is read as LF, &nbsp; becomes a rule with a line feed on either
// side, every pair of line feeds becomes one in a single pass, and what is left is written as
// CRLF. Four line feeds thus give two, three give two and two give one. The pass must come after
// the rule is put in, or "a\n&nbsp;\nb" would keep blank lines around it.
INSTANTIATE_TEST_SUITE_P(
    Markdown, Normalised,
    testing::Values(Case{"four_line_feeds_become_two", "a\n\n\n\nb", "a\r\n\r\nb"},
                    Case{"single_blank_line_disappears", "a\n\nb", "a\r\nb"},
                    Case{"three_line_feeds_become_two", "a\n\n\nb", "a\r\n\r\nb"},
                    Case{"crlf_source_reduced_like_lf", "a\r\n\r\nb\r\nc", "a\r\nb\r\nc"},
                    Case{"nbsp_becomes_rule", "x&nbsp;y", "x\r\n---------------\r\ny"},
                    Case{"nbsp_line_feeds_join_neighbours", "a\n&nbsp;\nb",
                         "a\r\n---------------\r\nb"},
                    Case{"markup_left_alone", "## T\n**b** [l](u)\n", "## T\r\n**b** [l](u)\r\n"},
                    Case{"empty", "", ""}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

class Spoken : public testing::TestWithParam<Case> {};

TEST_P(Spoken, RewritesInWords) {
  EXPECT_EQ(text::parse_markdown(GetParam().source, true), GetParam().expected);
}

// Line breaks of the source come out as CRLF, while those added with the words are bare LF. Three
// hyphens become a rule of fifteen, so "----" leaves one over. The rule made from &nbsp; goes
// through this again: its first three hyphens become a new rule and the other twelve remain. A
// list item needs "* " at the start and a line break at the end, which is why a last line without
// a break stays outside the list.
INSTANTIATE_TEST_SUITE_P(
    Markdown, Spoken,
    testing::Values(
        Case{"heading_keeps_its_blank", "## Title", "Heading Level2  Title"},
        Case{"heading_without_blank", "#Title", "Heading Level1 Title"},
        Case{"heading_on_later_line_keeps_cr", "a\n### b\nc", "a\r\nHeading Level3  b\r\nc"},
        Case{"hash_inside_line_is_no_heading", "a # b", "a # b"},
        Case{"link_drops_address", "see [a link](https://x.y) now", "see link(a link) now"},
        Case{"bold_but_not_italic", "*one* and **two**", "*one* and emphasis(two)"},
        Case{"code_block_across_lines", "```x\ny```", "codeblock(x\r\ny)"},
        Case{"two_quote_lines_two_quotes", ">a\n>b",
             "Block quote begins\na\r\nBlock quote ends\nBlock quote begins\nb\nBlock quote ends"},
        Case{"four_hyphens", "----", "\n---------------\n-"},
        Case{"list_of_two", "* one\n* two\n",
             "List with 2 items:\n* one\r\n* two\r\nEnd of list.\n"},
        Case{"list_of_one_still_plural", "* one\n", "List with 1 items:\n* one\r\nEnd of list.\n"},
        Case{"last_line_without_break_is_no_list", "* last", "* last"},
        Case{"list_run_stops_at_unbroken_last_line", "* a\n* b",
             "List with 1 items:\n* a\r\nEnd of list.\n* b"},
        Case{"hyphen_and_number_lines_are_no_list", "- a\n1. b\n", "- a\r\n1. b\r\n"},
        Case{"two_runs_two_lists", "* a\nx\n* b\n",
             "List with 1 items:\n* a\r\nEnd of list.\nx\r\nList with 1 items:\n* b\r\nEnd of "
             "list.\n"},
        Case{"nbsp_between_words_rewritten_twice", "a&nbsp;b",
             "a\r\n\n---------------\n------------\r\nb"},
        Case{"unbalanced_markup_untouched", "[a](b **c ```d", "[a](b **c ```d"},
        Case{"invalid_utf8_survives", "**\xff\xfe**", "emphasis(\xff\xfe)"}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// A real wiki page: an image link, headings that are links, and inline links.
TEST(MarkdownCorpus, WikiIndexReadsInWords) {
  auto page = formattest::corpus("wiki__page_with_toc.json");
  std::string spoken = text::parse_markdown(page["data"]["content_md"].get<std::string>(), true);
  // The image keeps its "!" because only the bracket and address part is rewritten as a link. A
  // heading that is itself a link gets both rewrites.
  EXPECT_TRUE(spoken.starts_with(
      "!link(TheoryOfReddit - Index)\r\n"
      "Heading Level2  link(TheoryOfReddit Rules)\r\n"
      "Why was your comment deleted? What is a bannable offence? Please take a moment to read our "
      "link(rules).\r\n"
      "Heading Level2  link(Wiki editing protocol)\r\n"))
      << spoken.substr(0, 300);
  // The comparison above covers just the top of the page; this looks through the whole text for a
  // link whose address was left in.
  EXPECT_EQ(spoken.find("](http"), std::string::npos);
}

}  // namespace
