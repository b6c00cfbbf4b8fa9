// Reddit things (comments, posts, messages, ...) as thin typed views over their JSON.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reddit/document.h"

namespace reddit {

enum class Presence { Absent, Null, Present };

// A view of one thing of a reply. Cheap to copy: it shares the parsed document. Every accessor
// tolerates a missing field, a null and a value of the wrong type, returning the default.
class Thing {
 public:
  Thing() = default;
  Thing(DocPtr doc, const nlohmann::json* node);
  explicit Thing(nlohmann::json value);  // owns its own copy

  bool valid() const { return node_ != nullptr; }
  explicit operator bool() const { return valid(); }

  // "t1", "t3", "more", "LiveUpdate", "LabeledMulti", "wikipage", ... ("" when there is none).
  std::string kind() const;
  // The object holding the fields: the "data" member of a {kind, data} wrapper, else the node.
  const nlohmann::json& data() const;
  const nlohmann::json& node() const;  // the whole node as the reply has it
  const DocPtr& document() const { return doc_; }

  Presence presence(std::string_view key) const;
  bool has(std::string_view key) const { return presence(key) == Presence::Present; }
  bool is_null(std::string_view key) const { return presence(key) == Presence::Null; }
  const nlohmann::json* field(std::string_view key) const;  // nullptr when absent

  std::string str(std::string_view key, std::string_view fallback = "") const;
  std::optional<std::string> opt_str(std::string_view key) const;
  long long integer(std::string_view key, long long fallback = 0) const;  // numbers, truncated
  std::optional<long long> opt_integer(std::string_view key) const;
  double number(std::string_view key, double fallback = 0) const;
  bool boolean(std::string_view key, bool fallback = false) const;
  std::optional<bool> opt_bool(std::string_view key) const;
  // A child object or array as a Thing sharing this document (invalid when absent or scalar).
  Thing child(std::string_view key) const;
  // The members of an object field in the order the service sent them (gildings, ...).
  std::vector<std::pair<std::string, const nlohmann::json*>> ordered_members(
      std::string_view key) const;
  // The elements of an array field as things.
  std::vector<Thing> elements(std::string_view key) const;

  std::string id() const;        // data.id
  std::string fullname() const;  // data.name, else kind + "_" + id
  double created_utc() const;

  // Local change after an action (a vote, a save): copies the data on first write.
  void set(std::string_view key, nlohmann::json value);

 private:
  DocPtr doc_;
  const nlohmann::json* node_ = nullptr;
};

// Things of the reply's kinds. Each adds the accessors the program reads; any other field is
// still reachable through the generic accessors above.
class Comment : public Thing {  // t1
 public:
  using Thing::Thing;
  explicit Comment(Thing t) : Thing(std::move(t)) {}
  std::string author() const { return str("author"); }
  std::string body() const { return str("body"); }
  std::string body_html() const { return str("body_html"); }
  long long score() const { return integer("score"); }
  std::optional<bool> likes() const { return opt_bool("likes"); }  // null: no vote
  std::string parent_id() const { return str("parent_id"); }
  std::string link_id() const { return str("link_id"); }
  std::string subreddit() const { return str("subreddit"); }
  std::string permalink() const { return str("permalink"); }
  long long depth() const { return integer("depth"); }
  bool saved() const { return boolean("saved"); }
  bool is_submitter() const { return boolean("is_submitter"); }
  std::optional<std::string> distinguished() const { return opt_str("distinguished"); }
  std::string author_flair_text() const { return str("author_flair_text"); }
  bool is_root() const { return parent_id().rfind("t3_", 0) == 0; }
};

class Post : public Thing {  // t3
 public:
  using Thing::Thing;
  explicit Post(Thing t) : Thing(std::move(t)) {}
  std::string title() const { return str("title"); }
  std::string author() const { return str("author"); }
  std::string selftext() const { return str("selftext"); }
  std::string selftext_html() const { return str("selftext_html"); }
  std::string url() const { return str("url"); }
  std::string permalink() const { return str("permalink"); }
  std::string subreddit() const { return str("subreddit"); }
  std::string domain() const { return str("domain"); }
  long long score() const { return integer("score"); }
  long long num_comments() const { return integer("num_comments"); }
  std::optional<bool> likes() const { return opt_bool("likes"); }
  bool is_self() const { return boolean("is_self"); }
  bool stickied() const { return boolean("stickied"); }
  bool locked() const { return boolean("locked"); }
  bool over_18() const { return boolean("over_18"); }
  bool spoiler() const { return boolean("spoiler"); }
  bool saved() const { return boolean("saved"); }
  bool hidden() const { return boolean("hidden"); }
  std::string link_flair_text() const { return str("link_flair_text"); }
  std::string author_flair_text() const { return str("author_flair_text"); }
  std::optional<std::string> distinguished() const { return opt_str("distinguished"); }
  std::string crosspost_parent() const { return str("crosspost_parent"); }
};

class Message : public Thing {  // t4 (and t1 replies in the inbox, which have was_comment)
 public:
  using Thing::Thing;
  explicit Message(Thing t) : Thing(std::move(t)) {}
  std::string author() const { return str("author"); }
  std::string dest() const { return str("dest"); }
  std::string subject() const { return str("subject"); }
  std::string body() const { return str("body"); }
  std::string body_html() const { return str("body_html"); }
  bool is_new() const { return boolean("new"); }
  bool was_comment() const { return boolean("was_comment"); }
  std::string context() const { return str("context"); }
  std::string parent_id() const { return str("parent_id"); }
  std::string first_message_name() const { return str("first_message_name"); }
  Thing replies() const { return child("replies"); }  // a Listing, or invalid when ""
};

class Subreddit : public Thing {  // t5
 public:
  using Thing::Thing;
  explicit Subreddit(Thing t) : Thing(std::move(t)) {}
  std::string display_name() const { return str("display_name"); }
  std::string title() const { return str("title"); }
  std::string public_description() const { return str("public_description"); }
  std::string description_html() const { return str("description_html"); }
  long long subscribers() const { return integer("subscribers"); }
  std::optional<bool> user_is_subscriber() const { return opt_bool("user_is_subscriber"); }
  std::optional<bool> user_is_moderator() const { return opt_bool("user_is_moderator"); }
  bool over18() const { return boolean("over18"); }
  std::string subreddit_type() const { return str("subreddit_type"); }
};

class Redditor : public Thing {  // t2
 public:
  using Thing::Thing;
  explicit Redditor(Thing t) : Thing(std::move(t)) {}
  std::string name() const { return str("name"); }
  long long link_karma() const { return integer("link_karma"); }
  long long comment_karma() const { return integer("comment_karma"); }
  long long total_karma() const { return integer("total_karma"); }
  bool is_friend() const { return boolean("is_friend"); }
  bool is_suspended() const { return boolean("is_suspended"); }
  bool has_verified_email() const { return boolean("has_verified_email"); }
};

class More : public Thing {  // more
 public:
  using Thing::Thing;
  explicit More(Thing t) : Thing(std::move(t)) {}
  std::vector<std::string> children() const;  // ids without the t1_ prefix
  long long count() const { return integer("count"); }
  std::string parent_id() const { return str("parent_id"); }
  long long depth() const { return integer("depth"); }
  // "continue this thread": id "_", no children; fetched through comments/{post}/_/{parent}.
  bool is_continue_thread() const { return id() == "_"; }
};

class LiveThread : public Thing {
 public:
  using Thing::Thing;
  explicit LiveThread(Thing t) : Thing(std::move(t)) {}
  std::string title() const { return str("title"); }
  std::string description() const { return str("description"); }
  std::string state() const { return str("state"); }
  long long viewer_count() const { return integer("viewer_count"); }
};

class LiveUpdate : public Thing {
 public:
  using Thing::Thing;
  explicit LiveUpdate(Thing t) : Thing(std::move(t)) {}
  std::string author() const { return str("author"); }
  std::string body() const { return str("body"); }
  std::string body_html() const { return str("body_html"); }
  bool stricken() const { return boolean("stricken"); }
};

class Multireddit : public Thing {  // LabeledMulti
 public:
  using Thing::Thing;
  explicit Multireddit(Thing t) : Thing(std::move(t)) {}
  std::string name() const { return str("name"); }
  std::string display_name() const { return str("display_name"); }
  std::string path() const { return str("path"); }
  std::vector<std::string> subreddit_names() const;
};

class WikiPage : public Thing {  // wikipage
 public:
  using Thing::Thing;
  explicit WikiPage(Thing t) : Thing(std::move(t)) {}
  std::string content_md() const { return str("content_md"); }
  std::string content_html() const { return str("content_html"); }
  std::string revision_id() const { return str("revision_id"); }
  double revision_date() const { return number("revision_date"); }
  bool may_revise() const { return boolean("may_revise"); }
};

class ModmailConversation : public Thing {
 public:
  using Thing::Thing;
  explicit ModmailConversation(Thing t) : Thing(std::move(t)) {}
  std::string subject() const { return str("subject"); }
  std::string state() const { return str("state"); }
  long long num_messages() const { return integer("numMessages"); }
  bool is_internal() const { return boolean("isInternal"); }
};

class Draft : public Thing {
 public:
  using Thing::Thing;
  explicit Draft(Thing t) : Thing(std::move(t)) {}
  std::string title() const { return str("title"); }
  std::string body() const { return str("body"); }
  std::string kind_of_post() const { return str("kind"); }
  std::string subreddit() const { return str("subreddit"); }
  double modified() const { return number("modified"); }
};

class FlairTemplate : public Thing {
 public:
  using Thing::Thing;
  explicit FlairTemplate(Thing t) : Thing(std::move(t)) {}
  std::string text() const { return str("text"); }
  bool text_editable() const { return boolean("text_editable"); }
  std::string css_class() const { return str("css_class"); }
  std::string flair_template_id() const {
    return has("flair_template_id") ? str("flair_template_id") : id();
  }
};

class Rule : public Thing {
 public:
  using Thing::Thing;
  explicit Rule(Thing t) : Thing(std::move(t)) {}
  std::string short_name() const { return str("short_name"); }
  std::string description() const { return str("description"); }
  std::string description_html() const { return str("description_html"); }
  std::string violation_reason() const { return str("violation_reason"); }
  std::string rule_kind() const { return str("kind"); }
  long long priority() const { return integer("priority"); }
};

class Collection : public Thing {
 public:
  using Thing::Thing;
  explicit Collection(Thing t) : Thing(std::move(t)) {}
  std::string collection_id() const { return str("collection_id"); }
  std::string title() const { return str("title"); }
  std::string description() const { return str("description"); }
  std::vector<std::string> link_ids() const;
};

}  // namespace reddit
