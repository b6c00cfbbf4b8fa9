// The home list's entry texts and the commands they run.
#include "listings/logic/home_commands.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "core/g.h"

namespace {

// Each text of the home list must map to a command of its own; insert() returns false in second
// when the command was already taken. Matching is exact in case and final full stop, except that
// "Inbox" may be followed by a count.
TEST(HomeCommand, EveryEntryHasItsOwnCommandAndInboxMatchesByWord) {
  using listings::HomeCommand;
  std::set<HomeCommand> seen;
  for (std::string_view entry : G::homelistb) {
    const HomeCommand command = listings::home_command(entry);
    EXPECT_NE(command, HomeCommand::none) << entry;
    EXPECT_TRUE(seen.insert(command).second) << entry << " shares its command";
  }
  EXPECT_EQ(listings::home_command("Inbox, 12"), HomeCommand::inbox);
  EXPECT_EQ(listings::home_command("Inbox"), HomeCommand::inbox);
  for (std::string_view other : {"", "front page.", "Front Page", "r/All", "inbox."}) {
    EXPECT_EQ(listings::home_command(other), HomeCommand::none) << other;
  }
}

}  // namespace
