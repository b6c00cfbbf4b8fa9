// The seven facts the digit keys speak about a post or a comment, and when a press copies.
#include "core/logic/quick_info.h"

#include <gtest/gtest.h>

#include "text/dates.h"

namespace {

using post::quick_info;

// Wraps the fields in the kind/data envelope that a Thing is built from. A field left out is
// absent rather than null, and the cases on missing fields below rely on that.
reddit::Thing thing(const char* kind, nlohmann::json data) {
  return reddit::Thing(nlohmann::json{{"kind", kind}, {"data", std::move(data)}});
}

TEST(QuickInfo, PostAndCommentFacts) {
  const reddit::Thing post = thing("t3", {{"name", "t3_a"},
                                          {"author", "friendly_fern"},
                                          {"created_utc", 1700000000},
                                          {"ups", 12},
                                          {"downs", 3},
                                          {"over_18", false},
                                          {"locked", true},
                                          {"stickied", true},
                                          {"num_comments", 1}});
  struct Case {
    int n;
    std::string spoken, copy;
  };
  // The expected date comes from the same helper the program uses for dates, so the check does not
  // hang on the time zone of the machine running it.
  const std::string date = text::nice_date(1700000000);
  // What is copied equals what is spoken except for fact 1, where the "Author: " label is spoken
  // but kept out of the copy. Fact 7 keeps the plural for a single comment.
  for (const Case& c : {Case{1, "Author: friendly_fern", "friendly_fern"}, Case{2, date, date},
                        Case{3, "12 upvotes and 3 downvotes.", "12 upvotes and 3 downvotes."},
                        Case{4, "safe for work.", "safe for work."}, Case{5, "Locked.", "Locked."},
                        Case{6, "Stickied.", "Stickied."}, Case{7, "1 comments.", "1 comments."}}) {
    const post::QuickInfo info = quick_info(c.n, post);
    EXPECT_EQ(info.spoken, c.spoken) << c.n;
    EXPECT_EQ(info.copy, c.copy) << c.n;
  }

  // Absent votes count as 0 and absent locked and stickied flags as false, so a post with few
  // fields still gives a full sentence.
  const reddit::Thing bare = thing("t3", {{"name", "t3_b"}, {"over_18", true}});
  EXPECT_EQ(quick_info(4, bare).spoken, "Not safe for work.");
  EXPECT_EQ(quick_info(5, bare).spoken, "Not locked.");
  EXPECT_EQ(quick_info(6, bare).spoken, "Not stickied.");
  EXPECT_EQ(quick_info(3, bare).spoken, "0 upvotes and 0 downvotes.");

  // For a comment, fact 4 names the submission from link_title, and fact 7 counts the children of
  // the replies listing, here 2.
  const nlohmann::json two_replies = {
      {"kind", "Listing"},
      {"data", {{"children", nlohmann::json::array({{{"kind", "t1"}}, {{"kind", "t1"}}})}}}};
  const reddit::Thing comment =
      thing("t1", {{"name", "t1_c"}, {"link_title", "Orca update"}, {"replies", two_replies}});
  EXPECT_EQ(quick_info(4, comment).spoken, "Submission: Orca update");
  EXPECT_EQ(quick_info(7, comment).spoken, "2 replies.");
  // A comment without answers carries an empty string in replies instead of a listing, which must
  // count as 0.
  const reddit::Thing leaf = thing("t1", {{"name", "t1_d"}, {"replies", ""}});
  EXPECT_EQ(quick_info(7, leaf).spoken, "0 replies.");
}

TEST(QuickInfo, ASecondPressWithinASecondCopiesAndDisarms) {
  // The state between presses lives in this variable, which is back at 0 after a copy. That is why
  // 100.7 only speaks, though it comes 0.2 seconds after the copy at 100.5. The press at 102.2 is
  // 1.5 seconds after the one before it, too late to copy.
  double slot = 0;
  EXPECT_FALSE(post::press_copies(slot, 100.0));
  EXPECT_TRUE(post::press_copies(slot, 100.5));
  EXPECT_EQ(slot, 0);
  EXPECT_FALSE(post::press_copies(slot, 100.7)) << "the third press only speaks";
  EXPECT_FALSE(post::press_copies(slot, 102.2)) << "a second and a half later";
}

}  // namespace
