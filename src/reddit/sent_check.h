// Sends that Reddit may have carried out without answering: a comment, a reply, a message or a
// post whose whole request went out and got no answer is looked for once where the new item
// shows, so that it counts as sent when it is there instead of being sent again by the user.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reddit/posting.h"
#include "reddit/thing.h"

namespace reddit {

class Client;

// Whether `error` is a request whose whole body went out and that got no answer (a connection
// closed after it, a time-out): Reddit may have done what it asked.
bool went_unanswered(const std::exception& error);

// What was sent, told apart from the other items of the listing it lands in.
struct SentReply {
  std::string parent;  // full name of the post, comment or private message answered
  std::string body;
};
struct SentMessage {
  std::string to;
  std::string subject;
  std::string body;
};
struct SentPost {
  std::string sr;
  std::string title;
  std::optional<std::string> text;  // compared when given: a plain text post's body
  std::optional<std::string> url;   // compared when given: a link post's address
};

// The first item of a listing (newest first) that is the one sent, if any. A reply is a comment
// (a private message under a private message) with that parent and body; a message one to that
// recipient (a subreddit's moderators as "/r/name") with that subject and body; a post one in that subreddit with that title (and text
// or address). Texts match whatever line ends and blanks around them Reddit keeps; names and
// subreddits whatever their case.
std::optional<Thing> same_reply(const std::vector<Thing>& items, const SentReply& sent);
std::optional<Thing> same_message(const std::vector<Thing>& items, const SentMessage& sent);
std::optional<Thing> same_post(const std::vector<Thing>& items, const SentPost& sent);

// The sends themselves, each like the operation it is named after, except after a send that
// went unanswered: then the user's newest comments (the sent box for a private reply or a
// message, the newest submissions for a post) are read once, within the client's look-up
// time-out, and the item found there answers as Reddit's reply would have. When it is not there,
// or the look-up fails, the send's own failure is thrown as it came.
Thing reply_or_find(Client& client, std::string_view parent_fullname, std::string_view text);
void compose_message_or_find(Client& client, std::string_view to, std::string_view subject,
                             std::string_view text, std::string_view from_sr = {});
std::string submit_or_find(Client& client, const Submission& post);

}  // namespace reddit
