/*
 * Reads a subreddit's moderation data from Reddit and sends a few modmail actions. Reads fetch a
 * document through the Client, check its JSON shape and wrap nodes of it as records, handing over
 * the DocPtr with each pointer into the document. Modmail differs: conversations and messages
 * arrive in separate tables, so they are joined into fresh JSON first. Longer lists are read page
 * by page, the after value of one page going into the next request, and a KeepGoing callback can
 * end the loop between requests with what has come so far.
 */
#include "reddit/moderation.h"

#include <atomic>
#include <cstdint>

#include "reddit/listing.h"

namespace reddit {
namespace {

using json = nlohmann::json;

// An empty std::function tests false, so a caller who passed no callback gets true here; calling
// the empty function would throw std::bad_function_call.
bool keep_going(const KeepGoing& go_on) { return !go_on || go_on(); }

// The elements of a reply that should be an array; anything else is Reddit answering in a shape
// the program cannot read.
const json& array_reply(const DocPtr& doc, std::string_view what) {
  if (!doc->root.is_array())
    throw ApiError(ErrorKind::BadJSON, "Reddit's " + std::string(what) + " are not a list.");
  // The reference points into doc, so the caller must keep its DocPtr while using the array.
  return doc->root;
}

template <class T>
std::vector<T> elements_of(const DocPtr& doc, const json& array) {
  // `array` must be a node inside doc, not a copy, because each record is given the address of its
  // item.
  std::vector<T> out;
  // Items that are not objects are dropped without an error, so the result can be shorter than the
  // array.
  for (const auto& item : array)
    if (item.is_object()) out.emplace_back(Thing(doc, &item));
  return out;
}

// The users of a UserList or Listing reply ({"data": {"children": [...]}}), or of an object
// holding them as "moderators" (the invitations); the page's after, when the reply gives one.
std::vector<Redditor> users_of(const DocPtr& doc, std::string* after = nullptr) {
  const json& root = doc->root;
  if (!root.is_object())
    throw ApiError(ErrorKind::BadJSON, "Reddit's list of users is unreadable.");
  const json* holder = &root;
  if (auto data = root.find("data"); data != root.end() && data->is_object()) holder = &*data;
  const json* users = nullptr;
  // There is no break, so "moderators" wins over "children" if a holder has both arrays.
  for (const char* key : {"children", "moderators"})
    if (auto found = holder->find(key); found != holder->end() && found->is_array())
      users = &*found;
  // A reply without either array counts as no users, not as an error. `after` then stays as the
  // caller set it, which is why paged_users passes a fresh empty string each round.
  if (!users) return {};
  if (after)
    if (auto a = holder->find("after"); a != holder->end() && a->is_string()) *after = *a;
  return elements_of<Redditor>(doc, *users);
}

}  // namespace

// Joins the three tables of a modmail reply. With conversationIds ["b", "a"] the result is b, then
// a; if b's objIds are {key "messages", id "m1"} and an entry with another key, b gets the array
// [messages["m1"]]. Ids without a conversation and references without a message are skipped, and
// an unreadable reply gives an empty list, which ends the paging in mod_conversations.
std::vector<ModmailConversation> conversations_of(const DocPtr& doc) {
  const json& root = doc->root;
  std::vector<ModmailConversation> out;
  if (!root.is_object()) return out;
  // value() returns a copy, or the default when the key is absent; binding it to a const reference
  // keeps that copy alive to the end of the function.
  const json& ids = root.value("conversationIds", json::array());
  const json& conversations = root.value("conversations", json::object());
  const json& messages = root.value("messages", json::object());
  if (!ids.is_array() || !conversations.is_object()) return out;
  for (const auto& id : ids) {
    if (!id.is_string()) continue;
    auto found = conversations.find(id.get<std::string>());
    if (found == conversations.end() || !found->is_object()) continue;
    // The fetched document is shared and stays unchanged, so the messages are added to a copy,
    // which the new Thing then takes over.
    json conversation = *found;
    json own = json::array();
    for (const auto& ref : conversation.value("objIds", json::array())) {
      if (!ref.is_object() || ref.value("key", "") != "messages") continue;
      const std::string message_id = ref.value("id", "");
      if (messages.is_object() && messages.contains(message_id))
        own.push_back(messages[message_id]);
    }
    conversation["messages"] = std::move(own);
    out.emplace_back(Thing(std::move(conversation)));
  }
  return out;
}

std::vector<ModmailConversation> mod_conversations(Client& client, std::string_view sr,
                                                   const KeepGoing& go_on) {
  std::vector<ModmailConversation> all;
  std::string after;
  while (all.size() < kModeratorListMax && keep_going(go_on)) {
    Params query = {{"entity", std::string(sr)}, {"limit", std::to_string(kModeratorListMax)}};
    if (!after.empty()) query.emplace_back("after", after);
    std::vector<ModmailConversation> page =
        conversations_of(client.get_doc("api/mod/conversations", query));
    if (page.empty()) break;
    // This has to come before the loop below, which moves the conversations out of the page.
    after = page.back().id();
    for (auto& c : page) {
      if (all.size() >= kModeratorListMax) break;
      all.push_back(std::move(c));
    }
  }
  return all;
}

std::vector<Thing> mod_listing(Client& client, std::string_view sr, std::string_view which,
                               const KeepGoing& go_on) {
  std::vector<Thing> all;
  std::string after;
  do {
    if (!keep_going(go_on)) break;
    Params query = {{"limit", std::to_string(kModeratorListMax)}};
    if (!after.empty()) query.emplace_back("after", after);
    // `after` still holds the value this page was asked with, so it can be compared with the
    // page's own below. On the first page it is empty, and a reply without a next page then stops
    // at that same comparison.
    const Page page = parse_listing(client.get_doc(path("r", sr, "about", which), query));
    for (const auto& item : page.items) {
      if (all.size() >= kModeratorListMax) break;
      all.push_back(item);
    }
    // A reply that names the page it came from as the next one would never end.
    if (page.items.empty() || page.after == after) break;
    after = page.after;
  } while (!after.empty() && all.size() < kModeratorListMax);
  return all;
}

std::vector<FlairTemplate> link_flair_templates(Client& client, std::string_view sr) {
  DocPtr doc = client.get_doc(path("r", sr, "api", "link_flair_v2"));
  return elements_of<FlairTemplate>(doc, array_reply(doc, "post flair templates"));
}

std::vector<FlairTemplate> user_flair_templates(Client& client, std::string_view sr) {
  // One counter serves all threads and subreddits: the requests carry 0, 1, 2 and so on, and the
  // atomic increment keeps two simultaneous calls from sending the same number.
  static std::atomic<long> unique{0};
  DocPtr doc =
      client.get_doc(path("r", sr, "api", "user_flair_v2"), {{"unique", std::to_string(unique++)}});
  return elements_of<FlairTemplate>(doc, array_reply(doc, "user flair templates"));
}

namespace {

// A people list that Reddit pages (25 a page unless asked otherwise): limit 100, then after as
// each reply gives it, until a reply names no further page or `most` users have come.
std::vector<Redditor> paged_users(Client& client, const Path& list, std::size_t most,
                                  const KeepGoing& go_on) {
  std::vector<Redditor> all;
  std::string after;
  // A list that never ends (a server bug) must not keep the caller forever.
  for (int pages = 0; pages < 1000 && keep_going(go_on); ++pages) {
    Params query = {{"limit", std::to_string(kModeratorListMax)}};
    if (!after.empty()) query.emplace_back("after", after);
    // Declared inside the loop so that a reply without a text "after" leaves it empty and ends the
    // paging, instead of keeping the previous page's value.
    std::string next;
    std::vector<Redditor> page = users_of(client.get_doc(list, query), &next);
    for (auto& user : page) {
      if (all.size() >= most) break;
      all.push_back(std::move(user));
    }
    // A reply that names the page it came from as the next one would never end.
    if (page.empty() || next.empty() || next == after || all.size() >= most) break;
    after = next;
  }
  return all;
}

}  // namespace

std::vector<Redditor> contributors(Client& client, std::string_view sr, const KeepGoing& go_on) {
  // SIZE_MAX lifts the limit on users, leaving the 1000-page cap of paged_users: at 100 users a
  // page, that is 100,000.
  return paged_users(client, path("r", sr, "about", "contributors"), SIZE_MAX, go_on);
}

std::vector<Redditor> wiki_contributors(Client& client, std::string_view sr,
                                        const KeepGoing& go_on) {
  return paged_users(client, path("r", sr, "about", "wikicontributors"), SIZE_MAX, go_on);
}

std::vector<Redditor> invited_moderators(Client& client, std::string_view sr,
                                         const KeepGoing& go_on) {
  return paged_users(client, path("api", "v1", sr, "moderators_invited"), kModeratorListMax, go_on);
}

std::vector<Collection> subreddit_collections(Client& client, std::string_view sr_fullname) {
  DocPtr doc = client.get_doc("api/v1/collections/subreddit_collections",
                              {{"sr_fullname", std::string(sr_fullname)}});
  return elements_of<Collection>(doc, array_reply(doc, "collections"));
}

std::vector<Rule> rules(Client& client, std::string_view sr) {
  DocPtr doc = client.get_doc(path("r", sr, "about", "rules"));
  const json& root = doc->root;
  // The tests run in this order because operator[] on a const json must not be given a missing
  // key.
  if (!root.is_object() || !root.contains("rules") || !root["rules"].is_array())
    throw ApiError(ErrorKind::BadJSON, "Reddit's rules are unreadable.");
  return elements_of<Rule>(doc, root["rules"]);
}

std::vector<Thing> removal_reasons(Client& client, std::string_view sr) {
  DocPtr doc = client.get_doc(path("api", "v1", sr, "removal_reasons"));
  const json& root = doc->root;
  if (!root.is_object() || !root.contains("data") || !root["data"].is_object())
    throw ApiError(ErrorKind::BadJSON, "Reddit's removal reasons are unreadable.");
  // A reference, not a copy: the addresses handed to the Things below have to lie inside doc.
  const json& reasons = root["data"];
  std::vector<Thing> out;
  // The order list decides what is returned: a reason it does not name is left out, an id without
  // a reason is skipped, and a reply without "order" gives an empty list.
  for (const auto& id : root.value("order", json::array())) {
    if (!id.is_string()) continue;
    auto found = reasons.find(id.get<std::string>());
    if (found != reasons.end() && found->is_object()) out.emplace_back(doc, &*found);
  }
  return out;
}

ModmailConversation mod_conversation(Client& client, std::string_view id) {
  const DocPtr doc = client.get_doc(path("api", "mod", "conversations", id));
  const json& root = doc->root;
  // For a root that is no object this is only a placeholder; the next test checks the root again
  // before it looks at the iterator.
  auto conversation = root.is_object() ? root.find("conversation") : root.end();
  if (!root.is_object() || conversation == root.end() || !conversation->is_object())
    throw ApiError(ErrorKind::BadJSON, "Reddit gave no conversation.");
  // Works on a copy, as conversations_of does, but the messages of a single conversation are
  // looked up in the table at the root of its own reply.
  json one = *conversation;
  json own = json::array();
  const json& messages = root.value("messages", json::object());
  for (const auto& ref : one.value("objIds", json::array())) {
    if (!ref.is_object() || ref.value("key", "") != "messages") continue;
    const std::string message_id = ref.value("id", "");
    if (messages.is_object() && messages.contains(message_id)) own.push_back(messages[message_id]);
  }
  one["messages"] = std::move(own);
  return ModmailConversation(Thing(std::move(one)));
}

std::vector<Thing> conversation_messages(Client& client, const ModmailConversation& conversation) {
  std::vector<Thing> carried = conversation.elements("messages");
  // The array must be present even when its length would do: with numMessages 5 and three messages
  // carried, or with no "messages" field at all, the conversation is fetched again.
  const bool complete = conversation.field("messages") &&
                        conversation.field("messages")->is_array() &&
                        static_cast<long long>(carried.size()) >= conversation.num_messages();
  if (complete) return carried;
  // Checked only now, since a conversation that carries all its messages needs no id.
  if (conversation.id().empty()) throw ApiError(ErrorKind::BadJSON, "The conversation has no id.");
  return mod_conversation(client, conversation.id()).elements("messages");
}

void mark_conversation_read(Client& client, std::string_view id) {
  client.post("api/mod/conversations/read", {{"conversationIds", std::string(id)}});
}

void reply_conversation(Client& client, std::string_view id, std::string_view body) {
  // The path is the one mod_conversation reads with GET; a POST to it adds a message.
  client.post(path("api", "mod", "conversations", id),
              {{"body", std::string(body)}, {"isAuthorHidden", "false"}, {"isInternal", "false"}});
}

void archive_conversation(Client& client, std::string_view id) {
  client.post(path("api", "mod", "conversations", id, "archive"));
}

}  // namespace reddit
