// The detail screens of the moderator screen and their actions. Every Reddit call here runs on
// the GUI thread: each is one request that the user waits for.
#include "moderation/detail_screens.h"

#include <functional>

#include "compose/ask_until_sent.h"
#include "core/g.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/discard.h"
#include "core/ui/rendered_text.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "moderation/moderation_screens.h"
#include "moderation/screens/ban_dialog.h"
#include "moderation/screens/conversation_screen.h"
#include "moderation/screens/note_dialog.h"
#include "moderation/screens/remove_dialog.h"
#include "moderation/screens/report_screen.h"
#include "platform/config.h"
#include "reddit/api.h"
#include "reddit/mod_actions.h"
#include "reddit/moderation.h"

namespace {

using moderation::RecordKind;

// Throws instead of dereferencing a null client. Calls made inside a try are then explained like
// any other failure; elsewhere the exception passes to the caller.
reddit::Client& client() {
  if (!g.reddit) throw std::logic_error("Nobody is signed in.");
  return *g.reddit;
}

// Built anew for each report from the client of that moment, and throws as client() does when
// nobody is signed in.
moderation::ReportSources sources() { return moderation::client_sources(client(), get_notes); }

// The author's name as the ban dialog takes it: empty for a deleted account.
std::string author_name(const reddit::Thing& item) {
  const std::string name = item.str("author");
  return name == "[deleted]" ? std::string() : name;
}

}  // namespace

// Fills the branch table of ModerationScreens, which must hold these entries before a row of these
// kinds is activated. The handlers capture only the window and look up the parts when they run.
void ModDetailScreens::register_detail_branches() {
  MainWindow* w = &window();
  using moderation::Activation;
  using moderation::Branch;
  ModerationScreens::of(*w).mod_branches[Branch::ItemScreen] = [w](const Activation& a) {
    ModDetailScreens::of(*w).handle_report(a.row);
  };
  ModerationScreens::of(*w).mod_branches[Branch::Ban] = [w](const Activation& a) {
    // The same branch serves a command, which adds a ban, and a ban's row, which shows it. A row
    // without a record does nothing.
    if (a.command) return ModDetailScreens::of(*w).addban();
    if (const moderation::Record* ban = ModerationScreens::of(*w).modrows.record(a.row))
      ModDetailScreens::of(*w).bandialog(ban->thing);
  };
  ModerationScreens::of(*w).mod_branches[Branch::Conversation] = [w](const Activation& a) {
    ModDetailScreens::of(*w).read_conversation2(a.row);
  };
}

// Shows `screen` in the moderator screen's place, which stays hidden underneath.
template <class S>
static void show_detail(MainWindow* w, S* screen) {
  // The previous detail screen goes before cpanel is overwritten, otherwise it would be left
  // behind with nothing pointing to it. Callers hide modpanel themselves, and S must have a `text`
  // member for the links and the focus.
  discard_screen(ModerationScreens::of(*w).cpanel);
  ModerationScreens::of(*w).cpanel = screen;
  w->link_text(*screen->text);
  w->showpanel(screen);
  screen->text->SetFocus();
}

void ModDetailScreens::handle_report(long row) {
  MainWindow* w = &window();
  if (ModerationScreens::of(*w).modpanel) ModerationScreens::of(*w).modpanel->Hide();
  moderation::Report report;
  if (const moderation::Record* record = ModerationScreens::of(*w).modrows.record(row)) {
    report = moderation::item_report(*record, sources());
  } else {
    // A row without a record still opens a screen: it shows the failure text along with the usual
    // item actions, so the user is not left with a hidden list and nothing in its place.
    report.actions = moderation::item_actions();
    report.lines = {{std::string(moderation::kReportFailure)}};
  }
  show_detail(w, new ReportScreen(*w, "Report.", std::move(report)));
}

void ModDetailScreens::bandialog(const reddit::Thing& ban) {
  MainWindow* w = &window();
  if (ModerationScreens::of(*w).modpanel) ModerationScreens::of(*w).modpanel->Hide();
  moderation::Report report = moderation::ban_report(ban, ModerationScreens::of(*w).modsub.name,
                                                     platform::config().reddit_web_root, sources());
  show_detail(w, new ReportScreen(*w, "Ban information.", std::move(report)));
}

// Starts the ban dialog with no name filled in, for the subreddit being moderated. The view is
// reloaded whatever came of the dialog, as no result is looked at.
void ModDetailScreens::addban() {
  MainWindow* w = &window();
  banauthor("", ModerationScreens::of(*w).modsub.name);
  ModerationScreens::of(*w).reload_mod_view();
}

// Turns the activated row into its label and lets report_action choose by that text. The labels
// are therefore part of the logic: rewording one in the list means changing the comparison there
// as well.
void ModDetailScreens::takemodaction(long row) {
  // Gives null when cpanel is gone or holds a conversation, so an action arriving late is ignored.
  auto* screen = dynamic_cast<ReportScreen*>(ModerationScreens::of(window()).cpanel.get());
  if (!screen || row < 0 || row >= screen->actions->GetItemCount()) return;
  report_action(ui::utf8(screen->actions->GetItemText(row)));
}

void ModDetailScreens::report_action(const std::string& action) {
  MainWindow* w = &window();
  auto* screen = dynamic_cast<ReportScreen*>(ModerationScreens::of(*w).cpanel.get());
  if (!screen) return;
  // A copy: "Open submission" destroys the screen.
  const moderation::ReportTarget target = screen->target;
  // Handled ahead of the log entry test because unban() reads the screen for itself and ignores
  // any target that is not a ban.
  if (action == "Unban") return unban();
  if (target.kind == RecordKind::LogEntry) {
    speak("There is no item to act on for a log entry.");
    return;
  }
  const std::string fullname = target.item.fullname();
  // Reddit's refusal is explained, and the screen stays as it was.
  auto attempt = [](const char* failure, const std::function<void()>& act) {
    // Runs the action at once, which is why the lambdas passed in may capture locals by reference.
    // client() is called inside those lambdas, so being signed out is explained here too.
    try {
      act();
    } catch (const std::exception& e) {
      send_error2(e, failure);
    }
  };
  if (action == "Approve") {
    attempt("An error occurred while approving the item.", [&] {
      reddit::approve(client(), fullname);
      // Spoken after the request returns, so a refusal, which throws, is never announced as a
      // success.
      speak("Approved successfully.");
    });
  } else if (action == "Remove") {
    removedialog(target.item);
  } else if (action == "Open submission") {
    // From here on `screen` is dangling and only the copied target may be used. The pointer is
    // cleared so that no later action finds the discarded screen.
    discard_screen(ModerationScreens::of(*w).cpanel);
    ModerationScreens::of(*w).cpanel = nullptr;
    // A comment stands for its post: the post screen opens the post it belongs to.
    w->post_over_moderator(target.post ? *target.post : target.item);
  } else if (action == "ignore reports" || action == "unignore reports") {
    // One branch serves both labels: "ignore reports" gives true and "unignore reports" gives
    // false, and the flag picks both the request and the words spoken.
    const bool on = action == "ignore reports";
    attempt("An error occurred while changing how the item's reports are treated.", [&] {
      reddit::ignore_reports(client(), fullname, on);
      speak(on ? "Ignoring reports." : "No longer ignoring reports.");
    });
  } else if (action == "lock" || action == "unlock") {
    const bool on = action == "lock";
    attempt(on ? "An error occurred while locking the item."
               : "An error occurred while unlocking the item.",
            [&] {
              reddit::lock(client(), fullname, on);
              speak(on ? "Locked successfully." : "No longer locked.");
              // The label is what the next activation sends, so after a lock this row reads
              // "unlock" and does the reverse. Items count from zero, so this relies on the lock
              // entry being sixth in the actions; moving it means changing the index. It runs only
              // after the request succeeded.
              screen->actions->SetItemText(5, on ? "unlock" : "lock");
              w->Refresh();
            });
  } else if (action == "Ban author") {
    // A ban record carries the banned user under "name", while other items carry their writer
    // under "author". A deleted author becomes an empty name.
    banauthor(target.kind == RecordKind::Ban ? target.item.str("name") : author_name(target.item),
              target.subreddit);
  } else if (action == "add user note") {
    // Starts from the known post, or from the item itself, which is right when the item is a post.
    // For a comment without one, link_id names the post to fetch; if that fails or finds nothing,
    // the item stays in its place and the note dialog still opens.
    reddit::Thing post = target.post ? *target.post : target.item;
    // A comment answering another comment: its post is read for the note's attachment.
    if (!target.post && target.kind == RecordKind::Comment) {
      attempt("An error occurred while fetching the submission.", [&] {
        std::vector<reddit::Thing> found = reddit::info(client(), {target.item.str("link_id")});
        if (!found.empty()) post = found.front();
      });
    }
    modnote({target.item, post, target.subreddit});
  }
}

void ModDetailScreens::unban() {
  MainWindow* w = &window();
  auto* screen = dynamic_cast<ReportScreen*>(ModerationScreens::of(*w).cpanel.get());
  // Only a ban target has a user to release, so any other report leaves here without a request.
  if (!screen || screen->target.kind != RecordKind::Ban) return;
  try {
    reddit::unban(client(), screen->target.subreddit, screen->target.item.str("name"));
    speak("Ban lifted successfully.");
    // Reached only when the request went through; after a failure the ban's screen stays for
    // another try.
    ModerationScreens::of(*w).reload_mod_view();
  } catch (const std::exception& e) {
    send_error2(e, "An error cropped up while unbanning.");
  }
}

void ModDetailScreens::read_conversation2(long row) {
  MainWindow* w = &window();
  if (ModerationScreens::of(*w).modpanel) ModerationScreens::of(*w).modpanel->Hide();
  // Stays empty when the row holds no record. replymod and archivemod test for that, so the
  // failure screen offers nothing they would act on.
  std::string id;
  std::vector<moderation::Line> lines;
  try {
    const moderation::Record* record = ModerationScreens::of(*w).modrows.record(row);
    // Thrown so that a missing record ends in the same catch, and the same failure text, as a
    // failed request.
    if (!record) throw std::out_of_range("There is no such conversation.");
    const reddit::ModmailConversation conversation(record->thing);
    // Set before the requests below: if one of them fails, the screen shows the failure text but
    // still knows its conversation, which can be answered or archived.
    id = conversation.id();
    reddit::mark_conversation_read(client(), id);
    lines = moderation::conversation_lines(conversation,
                                           reddit::conversation_messages(client(), conversation));
  } catch (const std::exception&) {
    lines = {{std::string(moderation::kConversationFailure)}};
  }
  show_detail(w, new ConversationScreen(*w, id, lines));
}

void ModDetailScreens::replymod() {
  MainWindow* w = &window();
  auto* screen = dynamic_cast<ConversationScreen*>(ModerationScreens::of(*w).cpanel.get());
  if (!screen) return;
  // A copy, so the address of the reply does not depend on the screen while the prompt is open.
  const std::string id = screen->conversation_id;
  if (id.empty()) return;  // no conversation behind the row
  const auto send = [&](const std::string& answer) {
    reddit::reply_conversation(client(), id, answer);
  };
  // A false result means nothing was sent; the conversation then stays open. Only a sent reply is
  // confirmed and leads on to endmod2.
  if (!ask_until_sent("Please enter your reply.", wxEmptyString, true, send,
                      "An error occurred while sending your reply."))
    return;
  show_dialog("Reply sent!", "Nice one.", wxOK | wxICON_INFORMATION);
  ModerationScreens::of(*w).endmod2();
}

// Makes a single attempt, unlike replymod. A failure is explained and returns early, so the
// conversation stays on screen and endmod2 runs only once it is archived.
void ModDetailScreens::archivemod() {
  MainWindow* w = &window();
  auto* screen = dynamic_cast<ConversationScreen*>(ModerationScreens::of(*w).cpanel.get());
  if (!screen || screen->conversation_id.empty()) return;
  try {
    reddit::archive_conversation(client(), screen->conversation_id);
  } catch (const std::exception& e) {
    send_error2(e, "An error occurred while archiving the conversation.");
    return;
  }
  show_dialog("Conversation archived.", "Okay!", wxOK | wxICON_INFORMATION);
  ModerationScreens::of(*w).endmod2();
}
