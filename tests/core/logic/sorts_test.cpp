// Sort labels and the pairs they stand for.
#include "core/logic/sorts.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/g.h"

namespace {

using listings::convert_choice;

TEST(ConvertChoice, EveryLabelGivesItsSortAndTimeFilter) {
  struct Case {
    std::string_view label;
    std::string sort;
    std::optional<std::string> time;
  };
  // The order matters, since each row is compared with the label at the same index. The two "All
  // time" labels give no time filter, while "top weekly" gives the pair of "top" and "week".
  const Case cases[] = {
      {"new", "new", {}},
      {"hot", "hot", {}},
      {"rising", "rising", {}},
      {"All time top", "top", {}},
      {"top hourly", "top", "hour"},
      {"top daily", "top", "day"},
      {"top weekly", "top", "week"},
      {"top monthly", "top", "month"},
      {"top yearly", "top", "year"},
      {"All time controversial", "controversial", {}},
      {"controversial hourly", "controversial", "hour"},
      {"controversial daily", "controversial", "day"},
      {"controversial weekly", "controversial", "week"},
      {"controversial monthly", "controversial", "month"},
      {"controversial yearly", "controversial", "year"},
  };
  // Stops the test on a mismatch, because the loop indexes kSortLabels by the size of this table
  // and could otherwise read past its end.
  ASSERT_EQ(std::size(cases), listings::kSortLabels.size());
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(listings::kSortLabels[i], c.label) << "the sort list's row " << i;
    EXPECT_EQ(convert_choice(c.label), SortPreference::pair(c.sort, c.time)) << c.label;
  }
}

TEST(ConvertChoice, PairsPassUnchangedAndOtherTextsFail) {
  // No label yields "fortnight", so getting it back shows that a pair is not checked against the
  // labels.
  const SortPreference odd = SortPreference::pair("top", "fortnight");
  EXPECT_EQ(convert_choice(odd), odd);
  // The setting before the first log-in is a plain label.
  EXPECT_EQ(convert_choice(SortPreference::text("hot")), SortPreference::pair("hot", std::nullopt));
  // Labels match exactly: letter case, a trailing space and a doubled space all count. "top" is a
  // sort but no label, and "top hour" joins the two halves of a pair where the label reads "top
  // hourly".
  for (std::string_view bad : {"", "Hot", "top", "top weekly ", "controversial", "best", "top hour",
                               "All time  top", "controversial week"}) {
    EXPECT_THROW(convert_choice(bad), std::invalid_argument) << '"' << bad << '"';
  }
}

TEST(SortRow, OnlySortsWithoutTimeFilterMarkARow) {
  EXPECT_EQ(listings::sort_row(SortPreference::pair("new", std::nullopt)), 0);
  EXPECT_EQ(listings::sort_row(SortPreference::pair("hot", std::nullopt)), 1);
  // A plain text preference finds the same row as a pair would, here index 2 of the label list.
  EXPECT_EQ(listings::sort_row(SortPreference::text("rising")), 2);
  EXPECT_EQ(listings::sort_row(SortPreference::pair("top", "week")), -1);
  // Lacking a time filter is not enough to mark a row. This is the pair that "All time top" gives,
  // at index 3 of the labels, and the answer is still -1.
  EXPECT_EQ(listings::sort_row(SortPreference::pair("top", std::nullopt)), -1);
  EXPECT_EQ(listings::sort_row(SortPreference::pair("controversial", "day")), -1);
}

}  // namespace
