// The message reader and its actions: opening an item with what it answers, its options, votes,
// the walks through a conversation, and the ways to the sender, the post and back.
#include "inbox/logic/message_reader.h"

#include "compose/ask_until_sent.h"
#include "core/g.h"
#include "core/logic/post_info.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/discard.h"
#include "core/ui/rendered_text.h"
#include "core/ui/report_list.h"
#include "core/ui/tree_base.h"
#include "core/ui/utf8.h"
#include "core/worker.h"
#include "errors/error_log.h"
#include "inbox/inbox_screens.h"
#include "inbox/logic/messages.h"
#include "inbox/profile_screens.h"
#include "inbox/screens/inbox_screen.h"
#include "inbox/screens/message_screen.h"
#include "post/post_screens.h"
#include "reddit/api.h"
#include "reddit/error.h"
#include "reddit/inbox.h"
#include "reddit/sent_check.h"
#include "text/webhandler.h"

namespace {

const long kInfoBox = wxOK | wxICON_INFORMATION;
constexpr const char* kWentWrong = "Something went wrong. Isn't that helpful?";
constexpr const char* kCannotOpen = "I could not open this message.";
constexpr const char* kCannotMarkRead = "I could not mark this message as read.";

reddit::Client& client() {
  if (!g.reddit) throw std::logic_error("Nobody is signed in.");
  return *g.reddit;
}

// A comment or post by its full name.
RedditItem fetch_thing(reddit::Client& c, const std::string& fullname) {
  std::vector<reddit::Thing> found = reddit::info(c, {fullname});
  if (found.empty()) throw reddit::ApiError(reddit::ErrorKind::NotFound, "No such item.");
  return found.front();
}

// What the item's text shows after the message.
inbox::MessageContext read_context(reddit::Client& c, const RedditItem& item) {
  inbox::MessageContext context;
  const std::string type = item.str("type");
  if (type == "post_reply") {
    if (const std::string post = inbox::post_id_of(item); !post.empty())
      context.post = fetch_thing(c, "t3_" + post);
  } else if (type == "comment_reply" || type == "username_mention") {
    context.parent = fetch_thing(c, item.str("parent_id"));
  } else if (inbox::answers_earlier(item)) {
    // The message answered is left out when it cannot be read.
    try {
      const std::string parent = item.str("parent_id");
      const auto cut = parent.find('_');
      context.answered =
          reddit::inbox_message(c, parent.substr(cut == std::string::npos ? 0 : cut + 1));
    } catch (const std::exception&) {
    }
  }
  return context;
}

// The first message of a private conversation that `item` answers; none when it answers
// nothing, or when Reddit no longer shows the conversation (an empty listing, 403): the
// message is then read alone.
std::optional<RedditItem> first_of_conversation(reddit::Client& c, const RedditItem& item) {
  if (!inbox::answers_earlier(item)) return std::nullopt;
  try {
    return reddit::inbox_message(c, inbox::first_message_id(item));
  } catch (const reddit::ApiError& e) {
    if (e.kind() != reddit::ErrorKind::NotFound && e.kind() != reddit::ErrorKind::Forbidden) throw;
    return std::nullopt;
  }
}

// The tree row whose data is `item`, top level or child; an invalid item when none is.
wxDataViewItem row_of(const ui::TreeBase& tree, const RedditItem* item) {
  auto shows = [&](const wxDataViewItem& row) {
    auto entry = g.messagedata.rows.find(message_key(tree, row));
    return entry != g.messagedata.rows.end() && entry->second.get() == item;
  };
  for (const auto& top : tree.GetChildren(wxDataViewItem())) {
    if (shows(top)) return top;
    for (const auto& child : tree.GetChildren(top))
      if (shows(child)) return child;
  }
  return {};
}

struct VoteTexts {
  const char* refused;
  const char* sound;
  const char* failed;
};

VoteTexts vote_texts(int dir) {
  if (dir > 0) return {"You already upvoted this.", "upvote", "I couldn't upvote."};
  if (dir < 0) return {"You already downvoted this.", "downvote", "I couldn't downvote."};
  return {"You already cleared your vote for this.", "clearvote", "I couldn't clear the vote."};
}

nlohmann::json likes_json(std::optional<bool> likes) {
  return likes ? nlohmann::json(*likes) : nlohmann::json(nullptr);
}

}  // namespace

void InboxScreens::show_message(std::shared_ptr<RedditItem> shown, bool from_tree) {
  MainWindow* w = &window();
  if (!shown) return;
  // Everything the reader shows is read before any screen changes, and nothing is marked read
  // until the reader is there: a message that cannot be shown stays as it was.
  std::shared_ptr<const webhandler::parser> document;
  std::vector<std::string> options;
  try {
    reddit::Client& c = client();
    const inbox::MessageContext context = read_context(c, *shown);
    document = std::make_shared<const webhandler::parser>(inbox::message_html(*shown, context));
    options = inbox::message_options(*shown, first_of_conversation(c, *shown));
  } catch (const std::exception& e) {
    send_error2(e, kCannotOpen);
    return;
  }

  if (w->panel) w->panel->Hide();
  if (from_tree) jumpto = messagelist.get();
  discard_screen(messagepanel);  // a walk replaces the reader
  message = shown;
  PostScreens::of(*w).web = document;
  auto* screen = new MessageScreen(*w, document, options);
  messagepanel = screen;
  mt1 = screen->text;
  w->link_text(*screen->text);
  messageoptions = screen->options;
  w->t1 = screen->text;
  PostScreens::of(*w).post_return_screens[PostScreens::kToMessage] = [this] {
    return show_reader_again();
  };
  ProfileScreens::of(*w).profile_return_screens[ProfileScreens::kProfileToMessage] = [this] {
    return show_reader_again();
  };
  screen->Layout();
  w->showpanel(screen);
  screen->text->SetDocumentCaret(0);
  screen->text->SetFocus();
  PostScreens::of(*w).actual = PostScreens::kToMessage;

  try {
    reddit::mark_read(client(), shown->fullname());
  } catch (const std::exception& e) {
    // Still unread on Reddit, so its row stays in the unread view.
    send_error2(e, kCannotMarkRead);
    return;
  }
  if (from_tree && messagelist && ui::utf8(messagelist->GetName()) == "unread")
    if (const wxDataViewItem row = row_of(*messagelist, shown.get()); row.IsOk()) drop_rows(row);
}

bool InboxScreens::show_reader_again() {
  MainWindow* w = &window();
  if (!messagepanel) return false;
  w->showpanel(messagepanel);
  PostScreens::of(*w).actual = PostScreens::kToMessage;
  if (mt1) {
    PostScreens::of(*w).web = mt1->web_parser;
    w->t1 = mt1.get();
    mt1->SetFocus();
  }
  return true;
}

void InboxScreens::backmessages() {
  MainWindow* w = &window();
  discard_screen(messagepanel);
  messagepanel = nullptr;
  if (!w->panel) {
    w->gohome();
    return;
  }
  w->showpanel(w->panel);
  if (jumpto) jumpto->SetFocus();
}

void InboxScreens::messageopt(long row) {
  MainWindow* w = &window();
  if (!messageoptions || !message || row < 0 || row >= messageoptions->GetItemCount()) return;
  const std::string option = ui::utf8(messageoptions->GetItemText(row));
  if (option == "Reply.") return reply();
  if (option == "View sender.") return viewsender();
  if (option == "View Submission.") return viewfromsub();
  if (option == "Next in thread.") return walk(true);
  if (option == "Previous in thread.") return walk(false);
  try {
    if (option == "Block sender.") {
      reddit::block_author(client(), message->fullname());
      if (messageoptions) messageoptions->DeleteItem(row);
    } else if (option == "Mark as unread.") {
      reddit::mark_unread(client(), message->fullname());
      show_dialog("This will appear as unread until you next open it.", "We're in business!",
                  kInfoBox);
    } else if (option == "Accept invite.") {
      reddit::accept_moderator_invite(client(), message->str("subreddit"));
      show_dialog("You have accepted the invite!", "We're in business!", kInfoBox);
      if (messageoptions) messageoptions->DeleteItem(0);
      w->Refresh();
    }
  } catch (const std::exception& e) {
    send_error2(e, kWentWrong);
  }
}

void InboxScreens::walk(bool forward) {
  if (!message) return;
  // Not guarded: a conversation that cannot be read goes to the handler of failures nobody
  // handles, and the reader stays as it is.
  std::optional<RedditItem> target;
  if (forward && !inbox::answers_earlier(*message)) {
    target = inbox::next_in_thread(*message, *message);
  } else {
    const RedditItem first = reddit::inbox_message(client(), inbox::first_message_id(*message));
    target = forward ? inbox::next_in_thread(first, *message)
                     : inbox::previous_in_thread(first, *message);
  }
  if (!target) return;
  show_message(std::make_shared<RedditItem>(std::move(*target)), false);
}

void InboxScreens::reply() {
  if (!message || !mt1) return;
  const std::string answered = message->fullname();
  const auto send = [&](const std::string& answer) {
    reddit::reply_or_find(client(), answered, answer);
  };
  if (ask_until_sent("Please enter your reply.", wxEmptyString, true, send, "I could not reply.",
                     mt1->GetValue()))
    show_dialog("Reply sent!", "Great!", kInfoBox);
}

void InboxScreens::viewsender() {
  if (!message) return;
  if (messagepanel) messagepanel->Hide();
  ProfileScreens::of(window()).view_user(message->str("author"), ProfileScreens::kProfileToMessage);
}

void InboxScreens::viewfromsub() {
  MainWindow* w = &window();
  if (!message) return;
  const std::string id = inbox::post_id_of(*message);
  if (id.empty()) return;
  if (messagepanel) messagepanel->Hide();
  w->post = post::post_stub(id);
  PostScreens::of(*w).view_thread(PostScreens::kToMessage);
}

void InboxScreens::vote_message(int dir) {
  if (!message) return;
  const std::string type = message->str("type");
  if (type != "post_reply" && type != "comment_reply") return;
  const VoteTexts texts = vote_texts(dir);
  const std::optional<bool> before = message->opt_bool("likes");
  const bool refused = dir == 0 ? !before : before && *before == (dir > 0);
  if (refused) {
    show_dialog(texts.refused, "Uh oh!", kInfoBox);
    return;
  }
  try {
    // The job holds its own copies; a vote that does not go through is no vote.
    add_thread([client = g.reddit, fullname = message->fullname(),
                dir] { reddit::vote(*client, fullname, dir); },
               [item = message, before] { item->set("likes", likes_json(before)); });
    message->set("likes", dir == 0 ? nlohmann::json(nullptr) : nlohmann::json(dir > 0));
    play(event_sound(texts.sound));
  } catch (const std::exception& e) {
    send_error2(e, texts.failed);
  }
}
