/*
 * Counts unread items from a single listing page and builds or finds the home list entry that
 * shows the number; a count of 100 can mean more are waiting.
 */
#include "inbox/logic/unread.h"

#include "reddit/listing.h"

namespace inbox {

int count_unread(reddit::Client& client) {
  reddit::ListingSource unread(client, "message/unread", {}, 100);
  return static_cast<int>(unread.next().items.size());
}

std::string inbox_label(int count) {
  return count == 0 ? "Inbox" : "Inbox, " + std::to_string(count);
}

std::optional<std::size_t> inbox_row(const std::vector<std::string>& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (std::string_view(rows[i]).starts_with("Inbox")) return i;
  return std::nullopt;
}

}  // namespace inbox
