// Cutting a listing of comments apart as JSON text, so that a big thread is parsed one level
// (and, at the top, one comment) at a time.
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
  // The input with the "replies" value of every item of the listing replaced by "" (and, when
  // items are asked for, every comment of the listing replaced by {}).
  std::string stripped;
  // One entry per object of the listing's "children", in order.
  std::vector<PendingReplies> replies;
  // When asked for, one entry per object of the listing's "children": the text of a comment
  // with its replies cut out, or empty for an item left in place ("more" items).
  std::vector<std::string> items;
};

// `listing_index` picks the listing when the root is an array (1 for the comments of a
// comments/{id} reply); -1 means the root is the listing itself. With `take_items` the comments
// of the listing are taken out whole. A text of another shape comes back unchanged, with no
// entries. Text that is not JSON is walked safely but may be cut at wrong places: parsing the
// pieces tells.
SplitListing split_replies(std::string_view text, int listing_index, bool take_items = false);

}  // namespace comments
