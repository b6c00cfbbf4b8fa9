// The post list's votes, report and deletion of the focused post, without opening it.
#include "compose/ask_until_sent.h"
#include "compose/screens/ask.h"
#include "core/g.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/report_list.h"
#include "core/worker.h"
#include "errors/error_log.h"
#include "listings/listing_screens.h"
#include "reddit/api.h"
#include "text/strings.h"

namespace {

constexpr long kInfo = wxOK | wxICON_INFORMATION;

struct VoteTexts {
  const char* refused;
  const char* failed;
  const char* sound;
};

VoteTexts texts_for(int dir) {
  if (dir > 0)
    return {"you already upvoted this submission.", "I couldn't upvote the post!", "upvote"};
  if (dir < 0)
    return {"you already downvoted this submission.", "I couldn't downvote the post!", "downvote"};
  return {"you already cleared the vote of this submission.",
          "I couldn't clear the vote on the post!", "clearvote"};
}

nlohmann::json likes_json(std::optional<bool> likes) {
  return likes ? nlohmann::json(*likes) : nlohmann::json(nullptr);
}

// The listed post with full name `fullname`, if the list still holds it.
reddit::Post* listed(const std::string& fullname) {
  for (reddit::Post& post : g.subrc)
    if (post.fullname() == fullname) return &post;
  return nullptr;
}

}  // namespace

reddit::Post* ListingScreens::focused_post() {
  if (!window().creddit) return nullptr;
  const long row = window().creddit->GetFocusedItem();
  if (row < 0 || row >= static_cast<long>(g.subrc.size())) return nullptr;
  return &g.subrc[static_cast<size_t>(row)];
}

void ListingScreens::vote_submission(int dir) {
  reddit::Post* post = focused_post();
  if (!post || !g.reddit) return;
  const VoteTexts texts = texts_for(dir);
  const std::optional<bool> before = post->likes();
  const bool refused = dir == 0 ? !before : before && *before == (dir > 0);
  if (refused) {
    show_dialog(texts.refused, "Uh oh!", kInfo);
    return;
  }
  const std::string fullname = post->fullname();
  try {
    if (dir != 0) {
      // The row keeps its record with the vote set at once, as a comment's does; a vote the
      // worker could not send is taken back from whichever list then holds the post.
      add_thread([client = g.reddit, fullname, dir] { reddit::vote(*client, fullname, dir); },
                 [fullname, before] {
                   if (reddit::Post* again = listed(fullname))
                     again->set("likes", likes_json(before));
                 });
      post->set("likes", dir > 0);
    } else {
      reddit::vote(*g.reddit, fullname, 0);
      post->set("likes", nullptr);
    }
    play(event_sound(texts.sound));
  } catch (const std::exception& e) {
    send_error2(e, texts.failed);
  }
}

void ListingScreens::report_submission() {
  const reddit::Post* post = focused_post();
  if (!post || !g.reddit) return;
  const std::string fullname = post->fullname();
  const auto send = [&](const std::string& reason) { reddit::report(*g.reddit, fullname, reason); };
  if (ask_until_sent("What is your reason for reporting?", wxEmptyString, true, send,
                     "The report did not go through."))
    show_dialog("Report sent!", "Okay!", kInfo);
}

void ListingScreens::delete_submission() {
  const reddit::Post* post = focused_post();
  if (!post || !g.reddit) return;
  const std::string fullname = post->fullname();
  bool own = false;
  try {
    // A deleted author ("" or "[deleted]") is never the user.
    own = !post->author().empty() &&
          text::lower(post->author()) == text::lower(window().signed_in_name());
  } catch (const std::exception& e) {
    send_error2(e, "Unable to delete submission.");
    return;
  }
  // Reddit accepts another's deletion and does nothing: saying it was deleted would be false.
  if (!own) {
    show_dialog("Unable to delete submission.", "Uh oh!", kInfo);
    return;
  }
  if (show_dialog("Are you sure you wish to delete this submission?", "Confirmation.", wxYES_NO) !=
      wxYES)
    return;
  try {
    reddit::delete_thing(*g.reddit, fullname);
    show_dialog("Submission deleted.", "Okay!", kInfo);
    fill_creddit(callstr());
  } catch (const std::exception& e) {
    send_error2(e, "Unable to delete submission.");
  }
}
