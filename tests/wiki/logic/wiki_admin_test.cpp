// The rows of a page's revisions and the page menu's listing row.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "text/format_corpus.h"
#include "wiki/logic/wiki_admin.h"

namespace {

using formattest::TimeZone;

TEST(RevisionRow, ReasonDateAndAuthorWithTheirFallbacks) {
  // The rows spell out local time, so the zone is pinned to keep the expected texts independent of
  // the machine.
  TimeZone zone("UTC");
  const nlohmann::json fern = {{"kind", "t2"}, {"data", {{"name", "friendly_fern"}}}};
  // 1690000000 is July 22, 2023 at 04:26:40 UTC, and each 86400 added moves the date on by one
  // day. Timestamps appear both as a float and as whole numbers, and both have to read the same.
  struct Case {
    nlohmann::json record;
    const char* row;
  } cases[] = {
      {{{"id", "a"}, {"reason", nullptr}, {"timestamp", 1690000000.0}, {"author", fern}},
       "Original. Created on July 22, 2023 at 04:26:40 by friendly_fern"},
      {{{"id", "b"}, {"reason", "fix"}, {"timestamp", 1690086400}, {"author", fern}},
       "fix Created on July 23, 2023 at 04:26:40 by friendly_fern"},
      {{{"id", "c"}, {"reason", "tidy"}, {"timestamp", 1690172800}, {"author", nullptr}},
       "tidy Created on July 24, 2023 at 04:26:40 by Deleted."},
      // A reason left out counts as none; an author left out is gone.
      {{{"id", "d"}, {"timestamp", 1690000000}}, "Original. Created on July 22, 2023 at 04:26:40 by Deleted."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wiki::revision_row(reddit::Thing(c.record)), c.row) << c.record.dump();

  // The date is local time.
  TimeZone paris("Europe/Paris");
  // Paris is two hours ahead of UTC in July, so the 04:26:40 of the first case becomes 06:26:40.
  EXPECT_EQ(wiki::revision_row(reddit::Thing(cases[0].record)),
            "Original. Created on July 22, 2023 at 06:26:40 by friendly_fern");
}

TEST(RevisionRow, RedditsOwnRecordsRead) {
  TimeZone zone("UTC");
  const auto listing = formattest::corpus("wiki__revisions_author_deleted.json");
  const auto& children = listing["data"]["children"];
  // This record falls back to "Original." for its reason, while children[4] below has a reason and
  // falls back to "Deleted." for its author.
  EXPECT_EQ(wiki::revision_row(reddit::Thing(nlohmann::json(children[0]))),
            "Original. Created on September 14, 2014 at 04:43:49 by kjoneslol");
  EXPECT_EQ(wiki::revision_row(reddit::Thing(nlohmann::json(children[4]))),
            "Be bold! Created on January 3, 2013 at 10:51:02 by Deleted.");
}

TEST(ListingRow, SaysWhatChoosingItDoes) {
  // The argument is the page's present state and the row names the opposite: a listed page (true)
  // offers its removal.
  EXPECT_EQ(wiki::listing_row(true), "Remove from public listing.");
  EXPECT_EQ(wiki::listing_row(false), "Add to public listing.");
}

}  // namespace
