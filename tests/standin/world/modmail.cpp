// Moderation: lifting bans, and what moderators do with modmail conversations.
#include <algorithm>

#include "standin/world.h"
#include "standin/world/shapes.h"

namespace standin {

using namespace shapes;

// A ban can sit in two places, the "banned" list under moderation_ and the entries of bans_, and
// both are cleared so that the name is not left banned by the other one. Names and subreddits
// match without regard to case. The result is true if either place lost an entry, and false for an
// unknown subreddit or name.
bool World::unban(const std::string& subreddit, const std::string& name) {
  auto same = [&](const json& ban) { return lower(ban.value("name", "")) == lower(name); };
  bool lifted = false;
  if (auto it = moderation_.find(lower(subreddit));
      it != moderation_.end() && it->second.contains("banned")) {
    json& seeded = it->second["banned"];
    const auto before = seeded.size();
    json kept = json::array();
    for (const json& ban : seeded)
      if (!same(ban)) kept.push_back(ban);
    lifted = kept.size() != before;
    seeded = kept;
  }
  if (auto it = bans_.find(lower(subreddit)); it != bans_.end()) {
    const auto before = it->second.size();
    std::erase_if(it->second, same);
    // The earlier result is kept, since a name may be found in the seeded list alone.
    lifted = lifted || it->second.size() != before;
  }
  return lifted;
}

namespace {

// Found through every moderated subreddit's modmail: ids are unique across them.
template <class Moderation>
auto conversation_in(Moderation& moderation, const std::string& id)
    -> decltype(&moderation.begin()->second) {
  for (auto& [sub, lists] : moderation) {
    auto convs = lists.find("conversations");
    if (convs == lists.end()) continue;
    for (auto& conv : *convs)
      if (conv.value("id", "") == id) return &conv;
  }
  // The pointer type follows the map passed in: a const map gives a pointer to const for
  // mod_conversation, a mutable one lets the methods that change a conversation write through it.
  return nullptr;
}

}  // namespace

json World::mod_conversation(const std::string& id) const {
  const json* found = conversation_in(moderation_, id);
  return found ? *found : json(nullptr);
}

bool World::read_conversation(const std::string& id) {
  json* conv = conversation_in(moderation_, id);
  if (!conv) return false;
  (*conv)["lastUnread"] = nullptr;
  return true;
}

bool World::reply_conversation(const std::string& id, const std::string& body_markdown) {
  json* conv = conversation_in(moderation_, id);
  if (!conv) return false;
  // A conversation without messages gets a null here, which counts as size 0 and becomes an array
  // on the first push_back.
  json& messages = (*conv)["messages"];
  const json who = {{"name", user_},     {"isMod", true},          {"isAdmin", false},
                    {"isOp", false},     {"isParticipant", false}, {"isDeleted", false},
                    {"isHidden", false}, {"isApproved", false},    {"id", 999}};
  // The id is built before the push, so a reply to "abc" holding two messages becomes "abcm3".
  messages.push_back({{"id", id + "m" + std::to_string(messages.size() + 1)},
                      {"author", who},
                      {"body", md_html(body_markdown)},
                      {"bodyMarkdown", body_markdown},
                      {"isInternal", false},
                      {"date", "2023-03-06T10:00:00.000000+00:00"}});
  (*conv)["numMessages"] = messages.size();
  return true;
}

bool World::archive_conversation(const std::string& id) {
  json* conv = conversation_in(moderation_, id);
  if (!conv) return false;
  (*conv)["state"] = 2;  // Reddit's archived state
  return true;
}

}  // namespace standin
