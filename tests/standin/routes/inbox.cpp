// The inbox: messages and comment replies, and marking them read.
#include <httplib.h>

#include "standin/routes/route.h"

namespace standin {
namespace {

void unread(Call& c) { c.list(c.w.inbox(true)); }
void inbox(Call& c) { c.list(c.w.inbox(false)); }
void sorted(Call& c) { c.list(c.w.inbox_of(c.param("which"))); }

// Conversations: each first message carries its later messages.
void messages(Call& c) {
  json page =
      c.w.listing(c.w.inbox_of("messages"), c.r.query_value("after"),
                  to_int(c.r.query_value("limit"), 25), c.r.query_value("before"));
  for (auto& child : page["data"]["children"])
    child["data"]["replies"] = c.w.conversation_replies(child["data"]["name"]);
  c.send(200, page);
}

// One conversation, whichever of its messages is asked for, as a listing of its first message.
// Reddit answers 403 for a message that is not the user's, and an empty listing for a
// conversation it no longer shows.
void message(Call& c) {
  const std::string first = c.w.first_message_of("t4_" + c.param("id"));
  if (first.empty() || !c.w.exists(first)) return c.forbidden();
  if (c.w.withdrawn(first)) return c.list({});
  json page = c.w.listing({first}, {}, 1);
  for (auto& child : page["data"]["children"])
    child["data"]["replies"] = c.w.conversation_replies(first);
  c.send(200, page);
}

// Reddit deletes private messages only; a comment's full name is taken and left alone.
void del_msg(Call& c) {
  if (!c.known(c.arg("id"))) return;
  if (c.arg("id").rfind("t4_", 0) == 0) c.w.delete_message(c.arg("id"));
  c.send(200, json::object());
}

void read_all(Call& c) {
  c.w.read_all();
  c.send(200, json::object());
}

void unread_message(Call& c) {
  for (const auto& id : split(c.arg("id"), ','))
    if (c.w.exists(id)) c.w.set_read(id, false);
  c.send(200, json::object());
}

// Blocks the sender of a message.
void block(Call& c) {
  if (!c.known(c.arg("id"))) return;
  const json author = c.w.thing(c.arg("id"))["data"].value("author", json());
  if (author.is_string()) c.w.set_blocked(author, true);
  c.send(200, json::object());
}

void accept_invite(Call& c) {
  if (c.w.subreddit(c.param("sub")).is_null()) return c.not_found();
  if (!c.w.take_mod_invite(c.param("sub")))
    return c.refuse("NO_INVITE_FOUND", "there is no pending invite for that subreddit");
  c.no_errors();
}

void read_message(Call& c) {
  for (const auto& id : split(c.arg("id"), ','))
    if (c.w.exists(id)) c.w.set_read(id, true);
  c.send(200, nlohmann::json::object());
}

}  // namespace

const Routes& inbox_routes() {
  static const Routes routes = {
      {Root::Api, "GET", "message/unread", unread},
      {Root::Api, "GET", "message/inbox", inbox},
      {Root::Api, "POST", "api/read_message", read_message},
      {Root::Api, "GET", "message/{which:comments|mentions|sent|selfreply}", sorted},
      {Root::Api, "GET", "message/messages", messages},
      {Root::Api, "GET", "message/messages/{id}", message},
      {Root::Api, "POST", "api/del_msg", del_msg},
      {Root::Api, "POST", "api/read_all_messages", read_all},
      {Root::Api, "POST", "api/unread_message", unread_message},
      {Root::Api, "POST", "api/block", block},
      {Root::Api, "POST", "r/{sub}/api/accept_moderator_invite", accept_invite},
  };
  return routes;
}

}  // namespace standin
