// What the post list does besides opening a post: the selection's sounds, scrolling mode's
// reading, search, flair, and subscribing with the feed kept in step.
#include <wx/timer.h>

#include "compose/screens/flair_dialog.h"
#include "core/format_settings.h"
#include "core/g.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "listings/screens/search_dialog.h"
#include "listings/listing_screens.h"
#include "post/post_screens.h"
#include "reddit/api.h"
#include "text/strings.h"

namespace {

// Scrolling mode waits this long after a selection, so that only the row the user stops on
// is read.
constexpr int kScrollDelayMs = 50;

std::string flair_text_of(const nlohmann::json& choice) {
  auto it = choice.find("flair_text");
  return it != choice.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

void ListingScreens::play_vote(wxListEvent& event) {
  event.Skip();  // doomscroll, bound first, runs after
  const long i = event.GetIndex();
  if (i < 0 || i >= static_cast<long>(g.subrc.size())) return;
  const reddit::Post& post = g.subrc[static_cast<size_t>(i)];
  MainWindow* w = &window();
  if (post.num_comments() > 0 && g.hasmore1 && w->playmore) w->playmore->play();
  bool own = false;
  try {
    // A deleted author ("" or "[deleted]") is never the user.
    own = !post.author().empty() &&
          text::lower(post.author()) == text::lower(window().signed_in_name());
  } catch (const std::exception&) {
    // Without the user's name the vote is sounded: a selection reports nothing.
  }
  if (own) return;
  if (const std::optional<bool> likes = post.likes())
    play(event_sound(*likes ? "upvote" : "downvote"));
}

void ListingScreens::doomscroll(wxListEvent* event, bool immediate) {
  if (event) event->Skip();
  if (!g.doomscroll) return;
  commentview.clear();
  const std::optional<reddit::Post> post = _get_sub();
  if (!post) return;
  MainWindow* w = &window();
  const std::string text = PostScreens::of(*w).get_post_text(*post);
  if (!scroll_timer) {
    scroll_timer = std::make_unique<wxTimer>(w);
    w->Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { speak(scroll_text_, false); }, scroll_timer->GetId());
  }
  scroll_timer->Stop();
  if (immediate) {
    speak(text);
    return;
  }
  scroll_text_ = text;
  scroll_timer->StartOnce(kScrollDelayMs);
}

void ListingScreens::search_r() {
  std::vector<std::string> texts;
  for (const auto& choice : flairs) texts.push_back(flair_text_of(choice));
  std::optional<listings::Request> result = do_search(g.subr, std::move(texts));
  if (!result) return;
  fill_creddit(std::move(*result));
  if (window().creddit) window().creddit->SetFocus();
}

void ListingScreens::change_flair() {
  MainWindow* w = &window();
  if (!w->creddit || !g.reddit) return;
  const long row = w->creddit->GetFocusedItem();
  if (row < 0 || row >= static_cast<long>(g.subrc.size())) return;
  const reddit::Post post = g.subrc[static_cast<size_t>(row)];
  // The post's own subreddit: the front page, r/all and the personal listings are none.
  const std::string subreddit = post.subreddit();
  auto client = g.reddit;
  std::vector<nlohmann::json> choices = listings::link_flair_choices(*client, subreddit);
  if (choices.empty()) {
    show_dialog("There are no flairs to choose from.", "Oops", wxOK | wxICON_INFORMATION);
    return;
  }
  const std::optional<std::string> chosen = choose_flair(std::move(choices));
  if (!chosen) return;  // cancelled: nothing is written
  try {
    reddit::select_flair(*client, subreddit, post.fullname(), *chosen);
    auto fresh = std::make_shared<reddit::CommentForest>(
        reddit::comments(*client, post.id(), "confidence", 2048));
    if (fresh->post().id() != post.id()) throw std::runtime_error("The post did not come back.");
    // A page that came meanwhile leaves the row where it was; a list refilled does not.
    if (!w->creddit || row >= static_cast<long>(g.subrc.size()) ||
        g.subrc[static_cast<size_t>(row)].fullname() != post.fullname())
      return;
    g.subrc[static_cast<size_t>(row)] = fresh->post();
    if (preview_post_ == post.fullname()) preview_forest_ = fresh;
    w->creddit->SetItemText(
        row, ui::wx(text::post_name(fresh->post(), format_settings_from_g(), !rn.empty())));
    window().Refresh();
  } catch (const std::exception& e) {
    send_error2(e, "An error occurred while changing the flair.");
  }
}

namespace {

// The subreddit on screen, by the name in its address.
std::string subreddit_on_screen() {
  if (!g.reddit) throw std::logic_error("Nobody is signed in.");
  listings::SubredditSource* source = g.subr ? g.subr->as_subreddit() : nullptr;
  if (!source) throw std::logic_error("This listing is no subreddit.");
  return source->name();
}

}  // namespace

void ListingScreens::un_sub() {
  const std::string name = subreddit_on_screen();
  try {
    if (g.stream) {
      const std::string owner = g.stream->str("owner");
      reddit::multi_remove(*g.reddit, owner.empty() ? window().signed_in_name() : owner,
                           g.stream->name(), name);
    }
  } catch (const std::exception&) {
    // A subreddit that never was in the feed is left all the same.
  }
  reddit::subscribe(*g.reddit, name, false);
  window().Refresh();
}

void ListingScreens::do_sub() {
  const std::string name = subreddit_on_screen();
  if (!g.stream) throw std::logic_error("There is no feed to add the subreddit to.");
  const std::string owner = g.stream->str("owner");
  reddit::multi_add(*g.reddit, owner.empty() ? window().signed_in_name() : owner, g.stream->name(),
                    name);
  reddit::subscribe(*g.reddit, name, true);
  window().Refresh();
  show_dialog("You are now subscribed to the subreddit.", "You got it.", wxOK | wxICON_INFORMATION);
}
