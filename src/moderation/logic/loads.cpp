/*
 * Fetches one category from Reddit and pairs each record with its row text, in the order
 * ItemList::show expects. load_category picks the read and hands its answer to `each`, where the
 * row comes from the record alone, or to `queue`, where a comment needs a further request for its
 * post. Settings build their two lists directly. Results gather in a local Loaded, so an exception
 * passes straight to the caller and no partial result gets out.
 */
#include "moderation/logic/loads.h"

#include "moderation/logic/rows.h"
#include "reddit/api.h"
#include "reddit/people.h"

namespace moderation {
namespace {

using reddit::Thing;

// The title of the post a comment belongs to: comments/{id}/ read for it alone.
std::string post_title(reddit::Client& client, const Thing& comment) {
  std::string id = comment.str("link_id");
  // The path takes the bare id, so "t3_abc" becomes "abc". A missing link_id, or a prefix with
  // nothing after it, ends as an empty id and throws before any request is made.
  if (id.rfind("t3_", 0) == 0) id.erase(0, 3);
  if (id.empty()) throw reddit::ApiError(reddit::ErrorKind::BadJSON, "A comment names no post.");
  const reddit::Page page = reddit::parse_listing(client.get_doc(reddit::path("comments", id)));
  if (page.items.empty())
    throw reddit::ApiError(reddit::ErrorKind::BadJSON, "Reddit gave no post for a comment.");
  return reddit::Post(page.items.front()).title();
}

// One record a row, each read as the category reads it.
template <class Things, class Row>
Loaded each(RecordKind kind, const Things& things, Row row) {
  Loaded out;
  for (const auto& thing : things) {
    out.records.push_back({kind, Thing(thing)});
    out.texts.push_back(row(Thing(thing)));
  }
  return out;
}

Loaded queue(reddit::Client& client, const std::vector<Thing>& items,
             const reddit::KeepGoing& go_on) {
  Loaded out;
  for (const Thing& item : items) {
    // Asked before each item, since a comment costs a request. An empty go_on means the reading is
    // never stopped. After a stop the items read so far are returned as a normal result, so the
    // caller has to know that it asked for the stop.
    if (go_on && !go_on()) break;
    // Whatever is not a t3 is taken for a comment, and post_title throws if it has no link_id.
    if (item.kind() == "t3") {
      out.records.push_back({RecordKind::Post, item});
      out.texts.push_back(submission_row(item.str("title")));
    } else {
      out.texts.push_back(comment_row(post_title(client, item)));
      out.records.push_back({RecordKind::Comment, item});
    }
  }
  return out;
}

// Uses the fullname already known and spends a request on the subreddit's about record only when
// it is empty.
std::string fullname_of(reddit::Client& client, const Subreddit& sr) {
  if (!sr.fullname.empty()) return sr.fullname;
  return reddit::subreddit_about(client, sr.name).fullname();
}

}  // namespace

// go_on reaches the reads that accept it and the title requests of `queue`. The categories whose
// reads are not given it, such as rules, flairs and settings, run to their end once started.
Loaded load_category(reddit::Client& client, const Subreddit& sr, Category category,
                     const reddit::KeepGoing& go_on) {
  auto name = [](const Thing& t) { return t.str("name"); };
  auto text = [](const Thing& t) { return t.str("text"); };
  switch (category) {
    case Category::Conversations:
      return each(RecordKind::Conversation, reddit::mod_conversations(client, sr.name, go_on),
                  [](const Thing& t) { return t.str("subject"); });
    case Category::RemovalReasons:
      return each(RecordKind::RemovalReason, reddit::removal_reasons(client, sr.name),
                  [](const Thing& t) { return t.str("title"); });
    case Category::Reports:
      return queue(client, reddit::mod_listing(client, sr.name, "reports", go_on), go_on);
    case Category::Log:
      return each(RecordKind::LogEntry, reddit::mod_listing(client, sr.name, "log", go_on),
                  log_row);
    case Category::Bans:
      return each(RecordKind::Ban, reddit::mod_listing(client, sr.name, "banned", go_on), ban_row);
    case Category::Queue:
      return queue(client, reddit::mod_listing(client, sr.name, "modqueue", go_on), go_on);
    case Category::PostFlairs:
      return each(RecordKind::FlairTemplate, reddit::link_flair_templates(client, sr.name), text);
    case Category::Edited:
      return queue(client, reddit::mod_listing(client, sr.name, "edited", go_on), go_on);
    case Category::Contributors:
      return each(RecordKind::User, reddit::contributors(client, sr.display_name, go_on), name);
    case Category::WikiContributors:
      return each(RecordKind::User, reddit::wiki_contributors(client, sr.display_name, go_on),
                  name);
    case Category::Unmoderated:
      return queue(client, reddit::mod_listing(client, sr.name, "unmoderated", go_on), go_on);
    case Category::Spam:
      return queue(client, reddit::mod_listing(client, sr.name, "spam", go_on), go_on);
    case Category::Settings: {
      Loaded out;
      // setting_row works on a Record, not on a Thing, so the records are made first and the rows
      // are then written from them in the same order.
      out.records = setting_records(reddit::subreddit_settings(client, sr.name));
      for (const Record& r : out.records) out.texts.push_back(setting_row(r));
      return out;
    }
    case Category::Moderators: {
      // Invited moderators follow the current ones in a single list. Both become User records, so
      // the record kind does not tell them apart.
      std::vector<reddit::Redditor> people = reddit::moderators(client, sr.name);
      for (auto& invited : reddit::invited_moderators(client, sr.name, go_on))
        people.push_back(std::move(invited));
      return each(RecordKind::User, people, name);
    }
    case Category::UserFlairs:
      return each(RecordKind::FlairTemplate, reddit::user_flair_templates(client, sr.name), text);
    case Category::Collections:
      return each(RecordKind::Collection,
                  reddit::subreddit_collections(client, fullname_of(client, sr)),
                  [](const Thing& t) { return t.str("title"); });
    case Category::Rules:
      return each(RecordKind::Rule, reddit::rules(client, sr.name),
                  [](const Thing& t) { return t.str("short_name"); });
  }
  // Reached only by a category value that has no case above; it gives no records and no rows.
  return {};
}

}  // namespace moderation
