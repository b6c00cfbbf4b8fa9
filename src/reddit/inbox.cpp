/*
 * Turns inbox operations into requests on the caller's Client and keeps no state between calls.
 * Reading either hands back a lazy ListingSource or fetches one conversation and searches it.
 * Changes to a message are posts whose replies are dropped, so a failure shows only as an
 * exception from the client.
 */
#include "reddit/inbox.h"

#include <array>
#include <utility>

#include "reddit/error.h"

namespace reddit {
namespace {

struct Category {
  std::string_view key;
  const char* path;
};
// The keys are the program's own words and need not resemble the path: "all" reads message/inbox,
// "submission_replies" message/selfreply.
constexpr std::array<Category, 7> kCategories = {{{"unread", "message/unread"},
                                                  {"all", "message/inbox"},
                                                  {"comment_replies", "message/comments"},
                                                  {"mentions", "message/mentions"},
                                                  {"messages", "message/messages"},
                                                  {"sent", "message/sent"},
                                                  {"submission_replies", "message/selfreply"}}};

void post_id(Client& client, const char* where, std::string_view fullname) {
  client.post(where, {{"id", std::string(fullname)}});
}

}  // namespace

// Building the source sends nothing; the first request goes out with its next(). An unknown key
// therefore throws before any traffic.
ListingSource inbox_listing(Client& client, std::string_view category, int limit) {
  for (const auto& c : kCategories)
    if (c.key == category) return ListingSource(client, c.path, {}, limit);
  throw ApiError(ErrorKind::ClientException,
                 "The inbox has no category " + std::string(category) + ".");
}

Message inbox_message(Client& client, std::string_view id) {
  // Reddit answers with the conversation's first message, its later messages under it.
  Page page = parse_listing(client.get_doc(path("message", "messages", id)));
  if (!page.items.empty()) {
    Message first(page.items.front());
    // The id is compared without its kind prefix. With a conversation a holding replies b and c,
    // asking for c fetches the page, passes over a and returns c from the replies.
    if (first.id() == id) return first;
    for (Message& reply : message_replies(first))
      if (reply.id() == id) return reply;
  }
  throw ApiError(ErrorKind::NotFound, "No such message.");
}

std::vector<Message> message_replies(const Thing& message) {
  std::vector<Message> out;
  const Thing listing = message.child("replies");
  // A message without a usable "replies" listing gives an empty vector, not an error, so
  // inbox_message falls through to its NotFound.
  if (!listing) return out;
  for (const Thing& item : listing.elements("children")) out.emplace_back(item);
  return out;
}

void delete_message(Client& client, std::string_view fullname) {
  post_id(client, "api/del_msg", fullname);
}
void mark_read(Client& client, std::string_view fullname) {
  post_id(client, "api/read_message", fullname);
}
void mark_unread(Client& client, std::string_view fullname) {
  post_id(client, "api/unread_message", fullname);
}
void block_author(Client& client, std::string_view fullname) {
  post_id(client, "api/block", fullname);
}

void mark_all_read(Client& client) { client.post("api/read_all_messages"); }

void accept_moderator_invite(Client& client, std::string_view sr) {
  client.post(path("r", sr, "api", "accept_moderator_invite"));
}

void compose_message(Client& client, std::string_view to, std::string_view subject,
                     std::string_view text, std::string_view from_sr) {
  Params form{{"subject", std::string(subject)}, {"text", std::string(text)}, {"to", std::string(to)}};
  // The field is left out altogether when empty, which is what makes the signed-in user the
  // sender.
  if (!from_sr.empty()) form.emplace_back("from_sr", std::string(from_sr));
  client.post("api/compose", form);
}

}  // namespace reddit
