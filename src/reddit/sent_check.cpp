#include "reddit/sent_check.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "reddit/api.h"
#include "reddit/client.h"
#include "reddit/inbox.h"
#include "reddit/listing.h"

namespace reddit {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How many of the newest items are read: the one sent is the newest but for what the account
// did elsewhere meanwhile.
constexpr const char* kNewest = "10";

// Reddit keeps a text as sent, but for its line ends and (for some fields) the blanks around it.
std::string plain_text(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '\r') out += c;
  const size_t first = out.find_first_not_of(" \t\n");
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of(" \t\n") - first + 1);
}

// A redditor's or subreddit's name whatever its case, and with or without its "u/" or "r/".
std::string plain_name(std::string_view name, char prefix) {
  std::string out = plain_text(name);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string with_slash = std::string("/") + prefix + "/";
  if (out.rfind(with_slash, 0) == 0) return out.substr(3);
  if (out.rfind(with_slash.substr(1), 0) == 0) return out.substr(2);
  return out;
}

// Whom a message went to, as the sent box names them: a message to a subreddit's moderators
// shows there as "#name". Only "/r/name" sends one; Reddit reads "r/name" as a user name.
std::string recipient(std::string_view to) {
  const std::string name = plain_name(to, 'u');
  return name.rfind("/r/", 0) == 0 ? "#" + name.substr(3) : name;
}

bool same_text(const Thing& item, std::string_view field, std::string_view sent) {
  const auto value = item.opt_str(field);
  return value && plain_text(*value) == plain_text(sent);
}

template <class Same>
std::optional<Thing> first_of(const std::vector<Thing>& items, Same same) {
  const auto it = std::find_if(items.begin(), items.end(), same);
  return it == items.end() ? std::nullopt : std::optional<Thing>(*it);
}

// The requests of one look-up, together within the client's look-up time-out.
class LookUp {
 public:
  explicit LookUp(Client& client)
      : client_(client),
        deadline_(Clock::now() + milliseconds(client.config().lookup_timeout_ms)) {}

  std::vector<Thing> newest(const Path& listing) {
    return parse_listing(get(listing, {{"limit", kNewest}, {"sort", "new"}})).items;
  }

  std::string my_name() {
    const DocPtr doc = get("api/v1/me", {});
    return Redditor(Thing(doc, &doc->root)).name();
  }

 private:
  DocPtr get(const Path& p, Params query) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline_ - Clock::now()).count();
    if (left <= 0) throw ApiError(ErrorKind::RequestException, "The look-up took too long.");
    Request r;
    r.path = p;
    r.query = std::move(query);
    r.timeout_ms = static_cast<long>(left);
    return client_.send_doc(r);
  }

  Client& client_;
  Clock::time_point deadline_;
};

// Runs `send`; after a failure that went unanswered, looks once with `find` and answers what it
// found. Any other failure, and one whose item is not found, is thrown as it came.
template <class Send, class Find>
auto sent_or_found(Send send, Find find) -> decltype(send()) {
  try {
    return send();
  } catch (const std::exception& e) {
    if (!went_unanswered(e)) throw;
    std::optional<decltype(send())> found;
    try {
      found = find();
    } catch (const std::exception&) {
      // Nothing is known then: the send failed, as far as the user can tell.
    }
    if (!found) throw;
    return *std::move(found);
  }
}

}  // namespace

bool went_unanswered(const std::exception& error) {
  const auto* api = dynamic_cast<const ApiError*>(&error);
  return api && api->kind() == ErrorKind::RequestException && api->unanswered();
}

std::optional<Thing> same_reply(const std::vector<Thing>& items, const SentReply& sent) {
  const std::string kind = sent.parent.rfind("t4_", 0) == 0 ? "t4" : "t1";
  return first_of(items, [&](const Thing& item) {
    return item.kind() == kind && item.str("parent_id") == sent.parent &&
           same_text(item, "body", sent.body);
  });
}

std::optional<Thing> same_message(const std::vector<Thing>& items, const SentMessage& sent) {
  return first_of(items, [&](const Thing& item) {
    return item.kind() == "t4" && plain_name(item.str("dest"), 'u') == recipient(sent.to) &&
           same_text(item, "subject", sent.subject) && same_text(item, "body", sent.body);
  });
}

std::optional<Thing> same_post(const std::vector<Thing>& items, const SentPost& sent) {
  return first_of(items, [&](const Thing& item) {
    return item.kind() == "t3" &&
           plain_name(item.str("subreddit"), 'r') == plain_name(sent.sr, 'r') &&
           same_text(item, "title", sent.title) &&
           (!sent.text || same_text(item, "selftext", *sent.text)) &&
           (!sent.url || same_text(item, "url", *sent.url));
  });
}

Thing reply_or_find(Client& client, std::string_view parent_fullname, std::string_view text) {
  const SentReply sent{std::string(parent_fullname), std::string(text)};
  return sent_or_found([&] { return reply(client, parent_fullname, text); },
                       [&]() -> std::optional<Thing> {
                         LookUp look(client);
                         // A private reply shows in the sent box, a comment on the profile.
                         if (sent.parent.rfind("t4_", 0) == 0)
                           return same_reply(look.newest("message/sent"), sent);
                         return same_reply(look.newest(path("user", look.my_name(), "comments")),
                                           sent);
                       });
}

void compose_message_or_find(Client& client, std::string_view to, std::string_view subject,
                             std::string_view text, std::string_view from_sr) {
  const SentMessage sent{std::string(to), std::string(subject), std::string(text)};
  sent_or_found(
      [&] {
        compose_message(client, to, subject, text, from_sr);
        return true;
      },
      [&]() -> std::optional<bool> {
        if (!same_message(LookUp(client).newest("message/sent"), sent)) return std::nullopt;
        return true;
      });
}

std::string submit_or_find(Client& client, const Submission& post) {
  SentPost sent{post.sr, post.title, std::nullopt, std::nullopt};
  if (post.link)
    sent.url = post.url;
  else if (!post.richtext)
    sent.text = post.text;
  return sent_or_found([&] { return submit(client, post); },
                       [&]() -> std::optional<std::string> {
                         LookUp look(client);
                         const auto found = same_post(
                             look.newest(path("user", look.my_name(), "submitted")), sent);
                         if (!found) return std::nullopt;
                         return found->fullname();
                       });
}

}  // namespace reddit
