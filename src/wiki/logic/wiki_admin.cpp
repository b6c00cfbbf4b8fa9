/*
 * Builds two row texts for the administration lists from plain data, with no window or request
 * involved.
 */
#include "wiki/logic/wiki_admin.h"

#include "text/dates.h"
#include "text/format.h"

namespace wiki {

std::string revision_row(const reddit::Thing& revision) {
  const std::optional<std::string> reason = revision.opt_str("reason");
  // An absent author gives a null pointer here, so a null JSON value is passed on instead of
  // dereferencing it.
  const nlohmann::json* author = revision.field("author");
  const std::string name = text::format_author(author ? *author : nlohmann::json());
  return (reason ? *reason : std::string("Original.")) + " Created on " +
         text::nice_date(revision.number("timestamp")) + " by " + name;
}

std::string listing_row(bool listed) {
  return listed ? "Remove from public listing." : "Add to public listing.";
}

}  // namespace wiki
