// The reads of a subreddit's moderation data: modmail, the moderation listings, the people
// lists, flair templates, collections, rules and removal reasons.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "reddit/client.h"
#include "reddit/thing.h"

namespace reddit {

// The moderator lists take at most this many items.
inline constexpr int kModeratorListMax = 100;

// Tells a paged read whether to go on; false stops it before its next request (a load that
// nobody waits for any more).
using KeepGoing = std::function<bool()>;

// api/mod/conversations/ of subreddit `sr` (entity), `limit` 100. Reddit answers keyed
// "conversations", "conversationIds" and "messages": each conversation comes in the order of
// conversationIds, carrying its own messages as the array "messages". While fewer than 100 have
// come, the next page is asked with after = the last conversation's id, until a page is empty.
std::vector<ModmailConversation> mod_conversations(Client& client, std::string_view sr,
                                                   const KeepGoing& go_on = {});
// Assembles one page of that reply (exposed for tests).
std::vector<ModmailConversation> conversations_of(const DocPtr& doc);

// r/{sr}/about/{which} ("banned", "log", "reports", "modqueue", "edited", "unmoderated",
// "spam"): limit 100, then after as each reply gives it, at most 100 items in all.
std::vector<Thing> mod_listing(Client& client, std::string_view sr, std::string_view which,
                               const KeepGoing& go_on = {});

// r/{sr}/api/link_flair_v2 and r/{sr}/api/user_flair_v2: arrays of templates. The user one
// carries `unique`, a number that grows with each such request of the process.
std::vector<FlairTemplate> link_flair_templates(Client& client, std::string_view sr);
std::vector<FlairTemplate> user_flair_templates(Client& client, std::string_view sr);

// The approved users and the wiki contributors ("r/{sr}/about/contributors",
// ".../wikicontributors"), read to the end: limit 100, then after as each reply gives it.
std::vector<Redditor> contributors(Client& client, std::string_view sr,
                                   const KeepGoing& go_on = {});
std::vector<Redditor> wiki_contributors(Client& client, std::string_view sr,
                                        const KeepGoing& go_on = {});
// api/v1/{sr}/moderators_invited: the users invited to moderate, paged by the reply's after,
// at most 100.
std::vector<Redditor> invited_moderators(Client& client, std::string_view sr,
                                         const KeepGoing& go_on = {});

// api/v1/collections/subreddit_collections with sr_fullname ("t5_...").
std::vector<Collection> subreddit_collections(Client& client, std::string_view sr_fullname);
// r/{sr}/about/rules: the reply's "rules".
std::vector<Rule> rules(Client& client, std::string_view sr);
// api/v1/{sr}/removal_reasons: the reasons of "data" in the order of "order".
std::vector<Thing> removal_reasons(Client& client, std::string_view sr);

// GET api/mod/conversations/{id}: the whole conversation, its messages as the array "messages"
// in the order of its objIds.
ModmailConversation mod_conversation(Client& client, std::string_view id);
// The messages of `conversation`: those it came with when it carries all of them (its
// numMessages), else those of the whole conversation fetched once.
std::vector<Thing> conversation_messages(Client& client, const ModmailConversation& conversation);
// POST api/mod/conversations/read with conversationIds.
void mark_conversation_read(Client& client, std::string_view id);
// POST api/mod/conversations/{id}: a reply that shows its author and is no internal note.
void reply_conversation(Client& client, std::string_view id, std::string_view body);
// POST api/mod/conversations/{id}/archive.
void archive_conversation(Client& client, std::string_view id);

}  // namespace reddit
