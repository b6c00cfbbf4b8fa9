// The listings the home list opens: the front page, the user's own, r/all and its search.
#include "compose/screens/ask.h"
#include "core/g.h"
#include "core/main_window.h"
#include "core/ui/utf8.h"
#include "listings/listing_screens.h"
#include "reddit/api.h"
#include "errors/error_log.h"

namespace {

constexpr const char* kCannotList = "I can't access this subreddit, maybe it is restricted?";

}  // namespace

void ListingScreens::open_listing(std::shared_ptr<listings::Source> source,
                                  std::optional<wxString> title, listings::ReadySource ready) {
  // The home panel is hidden before the listing is known to work. If browse_sub cannot build its
  // request it calls go_back with the code given below, which by default brings the home panel
  // back.
  if (window().homepanel) window().homepanel->Hide();
  backto = kBackToHome;
  g.subr = std::move(source);
  browse_sub(kBackToHome, std::move(title), std::move(ready));
}

void ListingScreens::open_front_page() {
  // The object may be the cached one from an earlier visit, so both names are set on each opening.
  auto front = front_page();
  front->display_name = "Front Page.";
  front->set_title("Front Page.");
  open_listing(front, std::nullopt);
}

void ListingScreens::open_personal(const char* which, const char* caption) {
  std::string me;
  try {
    me = window().signed_in_name();
  } catch (const std::exception& e) {
    send_error2(e, kCannotList);
    return;
  }
  // Copies the shared pointer so that the lambda keeps using this client, whatever g.reddit holds
  // when the listing is asked for.
  auto client = g.reddit;
  auto source = listings::fake_reddit(
      client, [client, me, which] { return listings::personal_listing(client, me, which); });
  source->display_name = caption;
  open_listing(source, wxString(caption));
}

void ListingScreens::open_submissions() {
  // Declared outside the try so that only the name lookup and the construction are guarded here;
  // browse_sub reports its own failures.
  std::shared_ptr<listings::Source> mine;
  try {
    mine = std::make_shared<listings::RedditorSubmissions>(g.reddit, window().signed_in_name());
  } catch (const std::exception& e) {
    send_error2(e, kCannotList);
    return;
  }
  mine->display_name = "Your Submissions.";
  open_listing(mine, wxString("Your Submissions."));
}

void ListingScreens::open_hidden() {
  std::string me;
  try {
    me = window().signed_in_name();
  } catch (const std::exception& e) {
    send_error2(e, kCannotList);
    return;
  }
  auto user = std::make_shared<listings::UserSource>(g.reddit);
  user->display_name = "Your Hidden Posts.";
  auto client = g.reddit;
  // The source supplies the display name, while the lambda supplies the posts: browse_sub prefers
  // a ready request over the source's own listing.
  open_listing(user, wxString("Your Hidden Posts."),
               [client, me](const std::optional<std::string>&) {
                 return listings::personal_listing(client, me, "hidden");
               });
}

void ListingScreens::open_all() {
  auto all = std::make_shared<listings::SubredditSource>(g.reddit, "all");
  all->display_name = "All.";
  open_listing(all, wxString("All."));
}

void ListingScreens::search_all() {
  g.subr = std::make_shared<listings::SubredditSource>(g.reddit, "all");
  const wxString prompt = "Please enter something to search for.";
  const wxString query = ask(prompt, prompt);
  if (query.empty()) return;
  std::optional<listings::Request> found;
  try {
    // Uses the global page size directly, not the one page_size_for_source() would choose for this
    // source.
    found = listings::search_listing(g.reddit, "all", ui::utf8(query), g.limit);
  } catch (const std::exception& e) {
    send_error2(e, "I could not fetch r/all!");
    return;
  }
  // Passing the request already built keeps the search results; an empty third argument would open
  // plain r/all under the same title.
  open_listing(g.subr, wxString("All."), listings::wrapper(*found));
}

std::shared_ptr<listings::FrontPage> ListingScreens::front_page() {
  // Two cases make a new object: the first call, when front_ is still null, and a client that
  // differs from the one front_ was made with.
  if (!front_ || front_->client() != g.reddit)
    front_ = std::make_shared<listings::FrontPage>(g.reddit);
  return front_;
}
