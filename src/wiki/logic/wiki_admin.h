// What the wiki's administration screens show, made without a window.
#pragma once

#include <string>

#include "reddit/thing.h"

namespace wiki {

// The row of one revision: its reason, or "Original." when it was saved without one, then
// " Created on <date> by <author>" ("Deleted." for an account that is gone).
std::string revision_row(const reddit::Thing& revision);

// The page menu's last row, which switches the page in or out of the public page listing.
std::string listing_row(bool listed);

}  // namespace wiki
