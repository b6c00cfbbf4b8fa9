// The own profile and other redditors' profiles: building them, their settings, listings,
// relationship toggles, messages and ways back.
#include "inbox/profile_screens.h"

#include <wx/button.h>

#include "compose/ask_until_sent.h"
#include "compose/screens/ask.h"
#include "core/g.h"
#include "core/globals.h"
#include "core/logic/sources.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/discard.h"
#include "core/ui/rendered_text.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "inbox/screens/profile_screen.h"
#include "listings/listing_screens.h"
#include "platform/shell.h"
#include "post/post_screens.h"
#include "reddit/api.h"
#include "reddit/people.h"
#include "reddit/sent_check.h"
#include "text/strings.h"
#include "text/webhandler.h"

namespace {

const long kInfoBox = wxOK | wxICON_INFORMATION;

// The signed-in client; a profile asked for with nobody signed in cannot be read.
reddit::Client& client() {
  // view_profile and view_user call this inside their try blocks and turn the exception into the
  // page of unable_html; the toggles let it propagate.
  if (!g.reddit) throw std::logic_error("Nobody is signed in.");
  return *g.reddit;
}

std::string unable_html() { return inbox::profile_html({{inbox::kNoProfile}}); }

// Case is ignored, so "Bob" matches "bob". An empty list gives false, which leaves view_user's
// label at "Trust.".
bool trusts(const std::vector<std::string>& trusted, const std::string& name) {
  for (const auto& t : trusted)
    if (text::lower(t) == text::lower(name)) return true;
  return false;
}

}  // namespace

// ---- Shared by both profiles ------------------------------------------------------------------

void ProfileScreens::show_profile(const wxString& label, const std::string& html, bool own) {
  MainWindow* w = &window();
  // One profile at a time: a profile left behind a listing is replaced.
  discard_screen(userpanel);
  auto document = std::make_shared<const webhandler::parser>(html);
  // PostScreens gets its share of the document here, before the next line moves the pointer away;
  // both then hold the same parser.
  PostScreens::of(*w).web = document;
  auto* screen = new ProfileScreen(*w, label, std::move(document), own);
  userpanel = screen;
  profile_text = screen->text;
  w->link_text(*screen->text);
  friendbutton = screen->friendbutton;
  trustbutton = screen->trustbutton;
  blockbutton = screen->blockbutton;
}

bool ProfileScreens::show_profile_again() {
  MainWindow* w = &window();
  if (!userpanel) return false;
  w->showpanel(userpanel);
  if (profile_text) {
    // A listing or post may have put its own document here since, so the profile's is taken back
    // from the text view, which kept it.
    PostScreens::of(*w).web = profile_text->web_parser;
    profile_text->SetFocus();
  }
  return true;
}

// ---- The own profile ----------------------------------------------------------------------------

void ProfileScreens::view_profile() {
  MainWindow* w = &window();
  if (w->homepanel) w->homepanel->Hide();
  std::string html;
  try {
    // All the reading shares one try: even if just the friend flag cannot be fetched, the whole
    // page becomes that of unable_html.
    reddit::Redditor me = reddit::me(client());
    // The account record leaves out whether one is one's own friend; the public record has it.
    me.set("is_friend", reddit::redditor_about(client(), me.name()).is_friend());
    html = inbox::profile_html(inbox::parse_profile(client(), me));
  } catch (const std::exception&) {
    html = unable_html();
  }
  // Drops the name an earlier view_user may have left, as send_message and the toggles act on
  // whatever `user` holds.
  user.clear();
  show_profile("Your profile.", html, true);
  w->showpanel(userpanel);
  profile_text->SetDocumentCaret(0);
  profile_text->SetFocus();
}

void ProfileScreens::set_title() {
  change_setting("title",
                 "Please enter your new title. Enter the word clear to clear it. Leave blank to "
                 "cancel.",
                 "Title updated! You'll need to reopen the profile screen to see it take affect.");
}

void ProfileScreens::set_desc() {
  change_setting("public_description",
                 "Please enter your new description. Enter the word clear to clear it. Leave "
                 "blank to cancel.",
                 "Description updated! You'll need to reopen the profile screen to see it take "
                 "affect.");
}

void ProfileScreens::change_setting(const char* setting, const wxString& prompt, const char* done) {
  // Not guarded here: a failure goes to the handler of failures nobody handles.
  const reddit::Thing profile = reddit::me(client()).child("subreddit");
  const wxString answer = ask(prompt, prompt, ui::wx(profile.str(setting)));
  // An empty answer means cancel, so emptying the setting needs a word of its own: for the title,
  // "clear" sends {"title", ""}. The match is exact, so "Clear" is sent as ordinary text.
  if (answer.empty()) return;
  const std::string value = answer == "clear" ? std::string() : ui::utf8(answer);
  try {
    reddit::update_subreddit(client(), profile.str("display_name"), {{setting, value}});
  } catch (const std::exception& e) {
    send_error2(e, "Something went wrong. Please try again later.");
    return;
  }
  show_dialog(done, "Great!", kInfoBox);
}

void ProfileScreens::my_subs() { open_own_listing("submitted", "Your submissions."); }
void ProfileScreens::my_upvotes() { open_own_listing("upvoted", "Your upvoted posts."); }
void ProfileScreens::my_comments() { open_own_listing("comments", "Your Comments."); }
void ProfileScreens::my_saved() { open_own_listing("saved", "Your saved posts."); }

// `which` picks the source: "submitted" and "comments" have branches of their own, and the other
// two kinds, "upvoted" and "saved", go to personal_listing under their own names. The source, its
// title and the way back are set before browse_sub is called.
void ProfileScreens::open_own_listing(const char* which, const char* title) {
  MainWindow* w = &window();
  // Hidden, not discarded, because show_profile_again must find it when the listing is left.
  if (userpanel) userpanel->Hide();
  // Not guarded here: a failure goes to the handler of failures nobody handles, and Escape,
  // still the profile's key, leads home.
  const std::string me = w->signed_in_name();
  // This local hides the function client() for the rest of the method. The lambdas below copy it
  // together with `me`, so neither refers to a local of this method after it has returned.
  auto client = g.reddit;
  std::shared_ptr<listings::Source> source;
  const std::string kind = which;
  if (kind == "submitted") {
    source = std::make_shared<listings::RedditorSubmissions>(client, me);
  } else if (kind == "comments") {
    source = listings::fake_reddit(client, [client, me] {
      return listings::Request(client,
                               reddit::user_listing(*client, me, "comments", {{"sort", "hot"}},
                                                    listings::kDefaultPageSize));
    });
  } else {
    source = listings::fake_reddit(
        client, [client, me, kind] { return listings::personal_listing(client, me, kind); });
  }
  source->display_name = title;
  g.subr = source;
  ListingScreens::of(*w).return_screens[ListingScreens::kBackToProfile] = [this] {
    return show_profile_again();
  };
  ListingScreens::of(*w).browse_sub(ListingScreens::kBackToProfile, wxString(title));
}

void ProfileScreens::gohome2() {
  MainWindow* w = &window();
  discard_screen(userpanel);
  // Cleared explicitly so that show_profile_again finds no profile from here on, even if the
  // window itself is destroyed a little later.
  userpanel = nullptr;
  if (!w->homepanel) return;
  w->showpanel(w->homepanel);
  if (w->homelist) w->homelist->SetFocus();
}

// ---- Another redditor's profile -----------------------------------------------------------------

void ProfileScreens::view_user(const std::string& name, int num) {
  // The two reads fail separately: without the profile the page says so, without the trust list
  // only the trust label is affected. `user` and `rnum` are set first, so the buttons and Close
  // have their values even on the unable page.
  MainWindow* w = &window();
  user = name;
  rnum = num;
  std::string html;
  std::optional<reddit::Redditor> about;
  try {
    // `about` is declared outside the try and filled before the page is built, so if only
    // parse_profile fails, the friend and block labels still follow the record.
    about = reddit::redditor_about(client(), name);
    html = inbox::profile_html(inbox::parse_profile(client(), *about));
  } catch (const std::exception&) {
    html = unable_html();
  }
  std::vector<std::string> trusted;
  try {
    trusted = reddit::trusted(client());
  } catch (const std::exception&) {
    // The label stays "Trust.": the state is unknown, and trusting again does no harm.
  }
  show_profile("Profile.", html, false);
  // The buttons start as "Friend.", "Trust." and "Block.", and show_profile has to come first
  // because it sets the fields used here.
  if (about && about->is_friend()) friendbutton->SetLabel("Unfriend.");
  if (trusts(trusted, name)) trustbutton->SetLabel("Untrust.");
  if (about && about->boolean("is_blocked")) blockbutton->SetLabel("Unblock.");
  w->showpanel(userpanel);
  profile_text->SetDocumentCaret(0);
  profile_text->SetFocus();
}

void ProfileScreens::send_message() {
  const auto send = [&](const std::string& subject, const std::string& body) {
    try {
      reddit::compose_message_or_find(client(), user, subject, body);
    } catch (const std::exception&) {
      // What the user typed is kept where they can paste it back, also once they give up.
      platform::shell()->set_clipboard(body);
      throw;
    }
  };
  ask_and_send_message(send);
}

void ProfileScreens::user_submissions() { open_user_listing("submitted"); }
void ProfileScreens::user_comments() { open_user_listing("comments"); }

void ProfileScreens::open_user_listing(const char* which) {
  MainWindow* w = &window();
  // Runs at most once per profile: with `rnum` 4 the first listing sets it to 2, so a second
  // listing skips this block.
  if (rnum == kProfileToPost) {
    // The post and its list go; from now on Close leads to the list screen.
    rnum = kProfileToList;
    PostScreens::of(*w).leave_post_screen();
    discard_screen(w->subredditpanel);
    w->subredditpanel = nullptr;
  }
  auto source = std::make_shared<listings::RedditorSubmissions>(g.reddit, user, which);
  source->display_name = "u/" + user;
  g.subr = source;
  if (userpanel) userpanel->Hide();
  ListingScreens::of(*w).return_screens[ListingScreens::kBackToProfile] = [this] {
    return show_profile_again();
  };
  ListingScreens::of(*w).browse_sub(ListingScreens::kBackToProfile, ui::wx("u/" + user));
}

void ProfileScreens::friend_toggle() {
  if (!friendbutton) return;
  // The label is the only state: "Friend." means not yet a friend, and any other text leads to
  // unfriending. Its wording must therefore match ProfileScreen::add_user_buttons, view_user and
  // the two methods below exactly.
  if (friendbutton->GetLabel() == "Friend.") {
    friend_user();
  } else {
    unfriend_user();
  }
  window().Refresh();
}

void ProfileScreens::friend_user() {
  // If this throws, the label keeps its text and no dialog appears, so the next press sends the
  // same request again.
  reddit::add_friend(client(), user);
  if (friendbutton) friendbutton->SetLabel("Unfriend.");
  window().Refresh();
  show_dialog("User added to your friends list.", "Okay!", kInfoBox);
}

void ProfileScreens::unfriend_user() {
  reddit::remove_friend(client(), user);
  if (friendbutton) friendbutton->SetLabel("Friend.");
  window().Refresh();
  show_dialog("User removed from friends list.", "Okay!", kInfoBox);
}

// Handles both directions itself and, unlike the friend and block toggles, shows no dialog; the
// changed label is the feedback.
void ProfileScreens::trust() {
  if (!trustbutton) return;
  if (trustbutton->GetLabel() == "Trust.") {
    reddit::trust(client(), user);
    trustbutton->SetLabel("Untrust.");
  } else {
    reddit::distrust(client(), user);
    trustbutton->SetLabel("Trust.");
  }
  window().Refresh();
}

void ProfileScreens::block() {
  if (!blockbutton) return;
  if (blockbutton->GetLabel() == "Block.") {
    block_user();
  } else {
    unblock_user();
  }
  window().Refresh();
}

void ProfileScreens::block_user() {
  reddit::block(client(), user);
  if (blockbutton) blockbutton->SetLabel("Unblock.");
  window().Refresh();
  show_dialog("I have blocked the user.", "Okay!", kInfoBox);
}

void ProfileScreens::unblock_user() {
  // Unblocking also needs the signed-in account's full name, Reddit's account prefix t2_ plus the
  // id: id "abc1" gives "t2_abc1". The id is read first, and if that fails no unblock request is
  // sent.
  reddit::unblock(client(), user, "t2_" + reddit::me(client()).id());
  if (blockbutton) blockbutton->SetLabel("Block.");
  window().Refresh();
  show_dialog("User unblocked.", "Okay!", kInfoBox);
}

// Tries three destinations in turn: the function registered for `rnum`, then the post if `rnum` is
// kProfileToPost, then the home list. A registered function that returns false counts as no
// destination, and the search goes on.
void ProfileScreens::end_user() {
  MainWindow* w = &window();
  discard_screen(userpanel);
  userpanel = nullptr;
  if (auto it = profile_return_screens.find(rnum);
      it != profile_return_screens.end() && it->second && it->second())
    return;
  if (rnum == kProfileToPost && w->postpanel) {
    w->showpanel(w->postpanel);
    // The post's own text, else its information list.
    if (w->tt1) {
      // The profile had put its own document here, so the post's is restored along with its text.
      PostScreens::of(*w).web = w->tt1->web_parser;
      w->tt1->SetFocus();
    } else if (PostScreens::of(*w).postinfo) {
      PostScreens::of(*w).postinfo->SetFocus();
    }
    return;
  }
  if (!w->homepanel) return;
  w->showpanel(w->homepanel);
  if (w->homelist) w->homelist->SetFocus();
}
