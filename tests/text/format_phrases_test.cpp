/*
 * Checks the short phrases that the formatter builds: dates, clock times, joined names and yes or
 * no. The date cases set a time zone for one turn of the loop, format the same moment with
 * text::nice_date and text::current_time, and put the old zone back before the next case. The
 * other tests need no setup beyond their own values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "format_corpus.h"
#include "text/dates.h"
#include "text/format.h"

namespace {

struct DateCase {
  const char* zone;
  double t;
  const char* date;
  const char* clock;
};

// In a TZ string the sign is reversed, so "XYZ-10" lies ten hours east of UTC. The New York style
// rule is on daylight time in June, four hours behind: 23:21:05 becomes 19:21:05.
TEST(NiceDate, EnglishMonthLocalTimeNoPadding) {
  const DateCase cases[] = {
      {"UTC", 739063265, "June 2, 1993 at 23:21:05", "23:21:05"},
      {"UTC", 739063265.97, "June 2, 1993 at 23:21:05", "23:21:05"},  // fraction dropped
      {"UTC", 1703980800, "December 31, 2023 at 00:00:00", "00:00:00"},
      {"UTC", 0.5, "January 1, 1970 at 00:00:00", "00:00:00"},
      {"UTC", -1, "December 31, 1969 at 23:59:59", "23:59:59"},
      // Local time, not UTC: ten hours east crosses into the next day.
      {"XYZ-10", 739063265, "June 3, 1993 at 09:21:05", "09:21:05"},
      {"EST5EDT,M4.1.0,M10.5.0", 739063265, "June 2, 1993 at 19:21:05", "19:21:05"},
  };
  for (const DateCase& c : cases) {
    formattest::TimeZone zone(c.zone);
    EXPECT_EQ(text::nice_date(c.t), c.date) << c.zone << " " << c.t;
    // The 0.5 case shows that the test for zero must come before the fraction is dropped, or it
    // would read as now and not as midnight.
    EXPECT_EQ(text::current_time(c.t), c.clock) << c.zone << " " << c.t;
  }
}

// Converting such a double to an integer time is undefined in C++, so it has to be ruled out
// before the conversion.
TEST(NiceDate, UnrepresentableTimeGivesEmptyText) {
  EXPECT_EQ(text::nice_date(NAN), "");
  EXPECT_EQ(text::nice_date(INFINITY), "");
  EXPECT_EQ(text::nice_date(1e300), "");
}

TEST(CurrentTime, ZeroMeansNow) {
  EXPECT_TRUE(std::regex_match(text::current_time(), std::regex(R"(\d\d:\d\d:\d\d)")));
  formattest::TimeZone zone("UTC");
  // The second may turn between the readings of the clock.
  const auto before = static_cast<double>(std::time(nullptr));
  const std::string now = text::current_time();
  const auto after = static_cast<double>(std::time(nullptr));
  EXPECT_TRUE(now == text::current_time(before) || now == text::current_time(after)) << now;
}

TEST(ToString, JoinsNamesForReading) {
  using V = std::vector<std::string>;
  EXPECT_EQ(text::tostring(V{}), "None");
  EXPECT_EQ(text::tostring(V{"a"}), "a");
  EXPECT_EQ(text::tostring(V{"a", "b"}), "a and b");
  EXPECT_EQ(text::tostring(V{"a", "b", "c"}), "a, b and c");
  EXPECT_EQ(text::tostring(V{"a", "b", "c", "d"}), "a, b, c and d");
}

TEST(YesNo, OnlyTrueIsYes) {
  EXPECT_EQ(text::yesno(true), "yes");
  EXPECT_EQ(text::yesno(false), "no");
  EXPECT_EQ(text::yesno(nlohmann::json(true)), "yes");
  EXPECT_EQ(text::yesno(nlohmann::json(false)), "no");
  EXPECT_EQ(text::yesno(nlohmann::json()), "no");
  // A JSON string is not a boolean, even when it spells one.
  EXPECT_EQ(text::yesno(nlohmann::json("true")), "no");
}

}  // namespace
