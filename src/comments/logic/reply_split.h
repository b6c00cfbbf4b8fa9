// Cutting the replies out of a listing of comments as JSON text, so that a big thread is parsed
// one level at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace comments {

// The replies of one comment as they came: the text of its "replies" listing (empty when it has
// none) and the number of items in that listing.
struct PendingReplies {
  std::string text;
  std::size_t count = 0;
};

struct SplitListing {
  // The input with the "replies" value of every item of the listing replaced by "".
  std::string stripped;
  // One entry per object of the listing's "children", in order.
  std::vector<PendingReplies> replies;
};

// `listing_index` picks the listing when the root is an array (1 for the comments of a
// comments/{id} reply); -1 means the root is the listing itself. A text of another shape comes
// back unchanged, with no entries. Text that is not JSON is walked safely but may be cut at
// wrong places: parsing the pieces tells.
SplitListing split_replies(std::string_view text, int listing_index);

}  // namespace comments
