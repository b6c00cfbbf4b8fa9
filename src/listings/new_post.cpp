// "New Post." of a listing: the post editor over the user's subscriptions, the listing's
// subreddit chosen, and the listing reloaded after a post.
#include <wx/msgdlg.h>

#include "compose/logic/pickers.h"
#include "compose/screens/post_dlg.h"
#include "core/g.h"
#include "core/logic/sources.h"
#include "core/output.h"
#include "errors/error_log.h"
#include "listings/listing_screens.h"
#include "reddit/api.h"
#include "text/strings.h"

namespace {

// Every subscription, sorted for the editor; none when they cannot be read.
std::vector<compose::SubredditChoice> subscriptions() {
  try {
    if (g.reddit) return compose::subreddit_choices(reddit::subscribed(*g.reddit));
  } catch (const std::exception&) {
    // The editor then offers the listing's subreddit alone.
  }
  return {};
}

// Listings of many subreddits at once, which no post can be sent to.
bool names_many(const std::string& name) {
  const std::string lower = text::lower(name);
  return lower == "all" || lower == "popular" || lower.find('+') != std::string::npos;
}

}  // namespace

void ListingScreens::new_post_to_subscriptions() { ::new_post(subscriptions(), 0); }

void ListingScreens::new_post() {
  listings::SubredditSource* subreddit = g.subr ? g.subr->as_subreddit() : nullptr;
  if (!subreddit || names_many(subreddit->name())) {
    ::new_post(subscriptions(), 0);
    return;
  }
  // The record tells whether the user may post; not caught, as the other record reads here.
  const reddit::Subreddit record = subreddit->fetch_record("subreddit_type");
  const std::optional<bool> contributor = record.opt_bool("user_is_contributor");
  if (record.subreddit_type() != "public" && contributor == false) {
    show_dialog(
        "The posts for this subreddit are restricted to contributors only. Please contact the "
        "moderator to gain permission to post.",
        "Oops", wxOK | wxICON_INFORMATION);
    return;
  }
  std::vector<compose::SubredditChoice> pairs = subscriptions();
  const std::string shown = g.subr->display_name;
  long which = -1;
  for (size_t i = 0; i < pairs.size(); ++i)
    if (pairs[i].second == shown) {
      which = static_cast<long>(i);
      break;
    }
  if (which < 0) {
    std::string name = record.display_name();
    if (name.empty()) name = subreddit->name();
    pairs.emplace_back(record, name);
    which = static_cast<long>(pairs.size()) - 1;
  }
  if (::new_post(std::move(pairs), which) != 1) return;
  try {
    fill_creddit(callstr());
  } catch (const std::exception& e) {
    send_error2(e, "I can't access this subreddit, maybe it is restricted?");
  }
}
