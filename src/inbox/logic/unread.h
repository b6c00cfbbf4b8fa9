// The unread counter of the home list's inbox entry: the count and the entry's text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reddit {
class Client;
}

namespace inbox {

// The unread inbox items, one request of at most 100 (so 0 to 100). Errors pass through.
int count_unread(reddit::Client& client);

// "Inbox" for none, else "Inbox, " and the count.
std::string inbox_label(int count);

// The first row whose text begins with "Inbox"; nullopt when there is none.
std::optional<std::size_t> inbox_row(const std::vector<std::string>& rows);

}  // namespace inbox
