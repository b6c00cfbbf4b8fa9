// The home list's unread counter: the count from the stand-in, the label and the row it goes on.
#include "inbox/logic/unread.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "reddit/standin_fixture.h"

namespace {

using UnreadCount = olvo_test::StandinTest;

TEST_F(UnreadCount, CountsOnePageOfUnreadItemsAtMost100) {
  EXPECT_EQ(inbox::count_unread(*client), 2);  // the comment reply and quiet_heron's message
  EXPECT_EQ(server->requests_to("GET", "message/unread").size(), 1u);
  server->with_world([](standin::World& w) {
    for (int i = 0; i < 120; ++i) w.add_message({{"body", "More."}});
    return 0;
  });
  EXPECT_EQ(inbox::count_unread(*client), 100);
  server->fail("GET", "message/unread", {.status = 500, .times = 1});
  EXPECT_ANY_THROW(inbox::count_unread(*client));
}

TEST(UnreadLabel, NoneCountAndTheFirstInboxRow) {
  EXPECT_EQ(inbox::inbox_label(0), "Inbox");
  EXPECT_EQ(inbox::inbox_label(3), "Inbox, 3");
  EXPECT_EQ(inbox::inbox_label(100), "Inbox, 100");

  struct Case {
    std::vector<std::string> rows;
    std::optional<std::size_t> row;
  };
  const Case cases[] = {
      {{"My Profile.", "Inbox.", "Logout."}, 1},
      {{"Inbox, 4", "Inbox."}, 0},  // a relabelled row is still the inbox's, and only the first
      {{"My Profile.", "Logout."}, std::nullopt},
      {{"My Inbox."}, std::nullopt},  // begins with it, not merely holds it
  };
  for (const auto& c : cases)
    EXPECT_EQ(inbox::inbox_row(c.rows), c.row) << testing::PrintToString(c.rows);
}

}  // namespace
