// The Reddit operations of the inbox: its listings, one conversation, and what is done to a
// message (read, unread, delete, block its sender, accept a moderator invitation).
#pragma once

#include <string>
#include <string_view>

#include "reddit/client.h"
#include "reddit/listing.h"
#include "reddit/thing.h"

namespace reddit {

// The inbox listing of a category key ("unread", "all", "comment_replies", "mentions",
// "messages", "sent", "submission_replies"), `limit` a page. Throws ApiError (kind
// ClientException) for any other key.
ListingSource inbox_listing(Client& client, std::string_view category, int limit = 25);

// message/messages/{id} (id without "t4_"): the private message with that id, its
// conversation's later messages in "replies" when it is the first. Throws ApiError (NotFound)
// when the reply does not hold it.
Message inbox_message(Client& client, std::string_view id);

// The later messages of a conversation's first message, in conversation order.
std::vector<Message> message_replies(const Thing& message);

// api/del_msg, api/read_message, api/unread_message, api/block (by a message's full name).
void delete_message(Client& client, std::string_view fullname);
void mark_read(Client& client, std::string_view fullname);
void mark_unread(Client& client, std::string_view fullname);
void block_author(Client& client, std::string_view fullname);
// api/read_all_messages.
void mark_all_read(Client& client);
// r/{sr}/api/accept_moderator_invite.
void accept_moderator_invite(Client& client, std::string_view sr);

// POST api/compose sent from subreddit `from_sr` (its moderators' voice); an empty `from_sr`
// sends as the signed-in user. Reddit's refusal arrives as APIException.
void compose_message(Client& client, std::string_view to, std::string_view subject,
                     std::string_view text, std::string_view from_sr = {});

}  // namespace reddit
