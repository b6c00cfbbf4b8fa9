/*
 * Turns the controls of the options screen into a complete options entry and decides whether it is
 * worth storing. chosen_options builds the entry, and store_options then compares it with the
 * global settings.
 */
#include "accounts/logic/subreddit_options_form.h"

#include <algorithm>
#include <charconv>

#include "accounts/logic/settings_form.h"
#include "core/logic/sorts.h"

namespace accounts {
namespace {

template <class Rows>
bool is_row(const Rows& rows, std::string_view text) {
  return std::find(rows.begin(), rows.end(), text) != rows.end();
}

}  // namespace

SubredditOptions chosen_options(const SubredditOptionsForm& form, const SubredditOptions& opened) {
  // Starting from the opened entry is what lets a skipped list keep its value below.
  SubredditOptions chosen = opened;
  chosen.pf = form.pf;
  chosen.cf = form.cf;
  if (form.commentsort && is_row(kCommentSorts, *form.commentsort)) chosen.cs = *form.commentsort;
  chosen.ass = form.ast;
  if (form.sorter && is_row(listings::kSortLabels, *form.sorter))
    chosen.sp = listings::convert_choice(std::string_view(*form.sorter));
  if (form.limits && is_row(kLimitRows, *form.limits)) {
    int limit = 0;
    // The error result can be ignored because is_row has already limited the text to one of the
    // kLimitRows numbers.
    std::from_chars(form.limits->data(), form.limits->data() + form.limits->size(), limit);
    chosen.limit = limit;
  }
  return chosen;
}

bool store_options(options::Dict& dict, const std::string& name, const SubredditOptions& chosen,
                   const SubredditOptions& global) {
  SubredditOptions a = chosen, b = global;
  // A sort before log-in is a plain text; as a pair it is the same sort.
  if (a.sp) a.sp = a.sp->as_pair();
  if (b.sp) b.sp = b.sp->as_pair();
  if (a == b) return false;
  // Stores the entry as chosen; the pair forms in a and b serve only the comparison.
  dict[name] = chosen;
  return true;
}

}  // namespace accounts
