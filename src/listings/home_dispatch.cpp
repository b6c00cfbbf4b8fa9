// The home list's commands: each entry's text names the screen it opens or the action it runs.
#include "app/mywin.h"
#include "compose/logic/pickers.h"
#include "compose/screens/ask.h"
#include "compose/screens/post_dlg.h"
#include "core/g.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "listings/logic/home_commands.h"
#include "post/logic/post_info.h"
#include "reddit/api.h"

namespace {

constexpr const char* kCannotList = "I can't access this subreddit, maybe it is restricted?";

// The panel is hidden, not destroyed, so going back can show it again with its list as it was.
void hide_home(Mywin& w) {
  if (w.homepanel) w.homepanel->Hide();
}

// Opens the listing of `source` named `title`, with "Back." leading home.
void open_listing(Mywin& w, std::shared_ptr<listings::Source> source, std::optional<wxString> title,
                  listings::ReadySource ready = {}) {
  hide_home(w);
  w.backto = ListingScreens::kBackToHome;
  // browse_sub reads g.subr for the sort, the page size and the request, so the source has to be
  // in place before the call. If `ready` is filled, browse_sub takes the request from it instead
  // of asking the source.
  g.subr = std::move(source);
  w.browse_sub(ListingScreens::kBackToHome, std::move(title), std::move(ready));
}

// One of the signed-in user's own listings (saved, upvoted), which have no sorts of their own.
void open_personal(Mywin& w, const char* which, const char* caption) {
  std::string me;
  try {
    // The name is looked up before anything is hidden, so a failure leaves the user on the home
    // list with the error.
    me = w.signed_in_name();
  } catch (const std::exception& e) {
    send_error2(e, kCannotList);
    return;
  }
  // The lambda holds its own copies of the client and the name, so the listing stays with this
  // account even if g.reddit changes later. `which` is captured as a bare pointer and must outlive
  // the source; the callers pass string literals.
  auto client = g.reddit;
  auto source = listings::fake_reddit(
      client, [client, me, which] { return listings::personal_listing(client, me, which); });
  source->display_name = caption;
  open_listing(w, source, wxString(caption));
}

}  // namespace

// Turns the entry's text into a command and runs it on the spot. Branches that can fail early do
// so before hiding the home panel, so that an error or an empty answer leaves the list usable.
// Text that maps to no handled command does nothing.
void Mywin::run_reddit(const wxString& text) {
  using listings::HomeCommand;
  const HomeCommand command = listings::home_command(ui::utf8(text));
  // Commands whose screens come with other parts of the program do nothing until then.
  switch (command) {
    case HomeCommand::front_page: {
      auto front = front_page();
      // fill_creddit compares display_name with exactly this text to decide whether each row names
      // its subreddit. A change here without one there would drop that prefix from the front
      // page's rows.
      front->display_name = "Front Page.";
      front->set_title("Front Page.");
      open_listing(*this, front, std::nullopt);
      return;
    }
    case HomeCommand::learn_sounds:
      // Returns before hide_home, so the home list is still there once the dialog closes.
      if (g.pack == "No sounds.") {
        show_dialog("You have selected for no sounds to be played.", "Uh oh!",
                    wxOK | wxICON_INFORMATION);
        return;
      }
      hide_home(*this);
      learn_sounds();
      return;
    case HomeCommand::saved:
      open_personal(*this, "saved", "Your saved posts.");
      return;
    case HomeCommand::upvoted:
      open_personal(*this, "upvoted", "Your upvoted posts.");
      return;
    case HomeCommand::submissions: {
      std::shared_ptr<listings::Source> mine;
      try {
        // The name lookup may send a request and throw, so it belongs inside the try together with
        // the construction.
        mine = std::make_shared<listings::RedditorSubmissions>(g.reddit, signed_in_name());
      } catch (const std::exception& e) {
        send_error2(e, kCannotList);
        return;
      }
      mine->display_name = "Your Submissions.";
      open_listing(*this, mine, wxString("Your Submissions."));
      return;
    }
    case HomeCommand::hidden: {
      std::string me;
      try {
        me = signed_in_name();
      } catch (const std::exception& e) {
        send_error2(e, kCannotList);
        return;
      }
      auto user = std::make_shared<listings::UserSource>(g.reddit);
      user->display_name = "Your Hidden Posts.";
      auto client = g.reddit;
      // The rows come from this request and not from the source's own listing. The lambda ignores
      // its argument, so the time filter browse_sub passes in has no effect on hidden posts.
      open_listing(*this, user, wxString("Your Hidden Posts."),
                   [client, me](const std::optional<std::string>&) {
                     return listings::personal_listing(client, me, "hidden");
                   });
      return;
    }
    case HomeCommand::all: {
      auto all = std::make_shared<listings::SubredditSource>(g.reddit, "all");
      all->display_name = "All.";
      open_listing(*this, all, wxString("All."));
      return;
    }
    case HomeCommand::global_search: {
      g.subr = std::make_shared<listings::SubredditSource>(g.reddit, "all");
      const wxString prompt = "Please enter something to search for.";
      const wxString query = ask(prompt, prompt);
      // An empty answer ends the command with the home panel still in view.
      if (query.empty()) return;
      std::optional<listings::Request> found;
      try {
        // The search is prepared before open_listing hides the home panel, so a failure is
        // reported over the home list.
        found = listings::search_listing(g.reddit, "all", ui::utf8(query), g.limit);
      } catch (const std::exception& e) {
        send_error2(e, "I could not fetch r/all!");
        return;
      }
      // open_listing takes the pointer by value and moves it back into g.subr, so the same r/all
      // source stays current. The wrapped request makes browse_sub show the search and not the
      // plain listing.
      open_listing(*this, g.subr, wxString("All."), listings::wrapper(*found));
      return;
    }
    case HomeCommand::paste_link: {
      const wxString prompt = "Please paste the link of the post you wish to jump to.";
      const wxString link = ask(prompt, prompt);
      if (link.empty()) return;
      // The post itself comes with its comments, fetched by the post screen.
      std::optional<std::string> id = post::post_id_from_link(ui::utf8(link));
      // A link without a post id stops here, before g.subr, the post or the home panel has been
      // touched.
      if (!id) {
        send_error2(std::invalid_argument("The link names no post."),
                    "An error occurred while fetching your requested subreddit.");
        return;
      }
      // The post's subreddit takes the place of the listing shown last; a short link names it
      // only once the post has come.
      if (auto name = post::subreddit_from_link(ui::utf8(link)))
        g.subr = std::make_shared<listings::SubredditSource>(g.reddit, *name);
      else
        g.subr = nullptr;
      hide_home(*this);
      // The stub is made from the id alone and has to be set before view_thread, which is told
      // only where to return to.
      post = post::post_stub(*id);
      view_thread(PostScreens::kToHome);
      return;
    }
    case HomeCommand::profile:
      view_profile();
      return;
    case HomeCommand::friends:
      view_friends();
      return;
    case HomeCommand::history:
      hide_home(*this);
      history();
      return;
    case HomeCommand::redditors:
      redditors_list();
      return;
    case HomeCommand::drafts:
      draftlist();
      return;
    case HomeCommand::inbox:
      manage_inbox();
      return;
    case HomeCommand::new_post: {
      std::vector<compose::SubredditChoice> pairs;
      try {
        // Without a client, or when the request fails, the list stays empty and the editor opens
        // all the same.
        if (g.reddit) pairs = compose::subreddit_choices(reddit::subscribed(*g.reddit));
      } catch (const std::exception&) {
        pairs.clear();  // the editor says there is nothing to post to
      }
      ::new_post(std::move(pairs), 0);
      return;
    }
    case HomeCommand::subscriptions:
      list_subscriptions();
      return;
    case HomeCommand::subreddits:
      subreddit_list();
      return;
    case HomeCommand::program_settings:
      try {
        program_settings();
      } catch (const std::exception& e) {
        send_error2(e, "I could not access your settings.");
      }
      return;
    case HomeCommand::web_preferences:
      manage_preferences();
      return;
    case HomeCommand::logout:
      endit2();
      return;
    default:
      return;
  }
}

// Reuses one front page object for as long as the client stays the same. After a change of client
// a new one is made, so the old account's front page is not shown to the new one.
std::shared_ptr<listings::FrontPage> ListingScreens::front_page() {
  if (!front_ || front_->client() != g.reddit)
    front_ = std::make_shared<listings::FrontPage>(g.reddit);
  return front_;
}

const std::string& ListingScreens::signed_in_name() {
  // The cached name counts only for the client it was fetched with. The client is held weakly, so
  // this cache does not keep a replaced one alive.
  if (me_name_.empty() || me_client_.lock() != g.reddit) {
    if (!g.reddit) throw std::logic_error("Nobody is signed in.");
    // If this request throws, neither the name nor the client has been updated, so the next call
    // asks again. The result is a reference to the member, which a later call may overwrite;
    // callers that keep the name copy it.
    me_name_ = reddit::me(*g.reddit).name();
    me_client_ = g.reddit;
  }
  return me_name_;
}
