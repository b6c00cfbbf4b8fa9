// Reads a reply through every part of the model layer, as the screens would.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "reddit/api.h"

namespace olvo_test {

// Reads a parsed reply through the model wrappers and counts the things it meets, so that a caller
// can learn whether any accessor fails on odd data. exercise_document is the way in: it takes the
// root as a thing, as a listing and, for an array, as a comment page. exercise_thing and
// exercise_listing call each other to go down into replies, passing the depth along. The document
// pointer travels with the nodes, which are references into its tree.
inline std::string read_file(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Declared ahead because exercise_listing calls it before its definition. The default depth may
// stand only here; repeating it at the definition would not compile.
inline size_t exercise_thing(const reddit::Thing& t, int depth = 0);

inline size_t exercise_listing(const reddit::DocPtr& doc, const nlohmann::json& node, int depth) {
  size_t n = 0;
  for (const auto& item : reddit::parse_listing_node(doc, node).items)
    n += exercise_thing(item, depth + 1);
  return n;
}

// Touches every typed accessor; answers how many things it saw.
inline size_t exercise_thing(const reddit::Thing& t, int depth) {
  // Bounds the recursion: things at depths 0 to 40 are read, and anything deeper counts as 0.
  if (depth > 40) return 0;
  size_t n = 1;
  // Volatile makes the additions observable, so the optimizer can't drop the sums built from the
  // accessors' results.
  volatile size_t sink = 0;
  sink = sink + t.kind().size() + t.fullname().size() + static_cast<size_t>(t.created_utc() != 0);
  // The same thing is wrapped as each model in turn, whatever its kind, so accessors also meet
  // data that lacks their fields.
  reddit::Comment c(t);
  sink = sink + c.author().size() + c.body().size() + c.body_html().size() +
         static_cast<size_t>(c.score()) + c.likes().has_value() + c.parent_id().size() +
         static_cast<size_t>(c.depth()) + c.distinguished().has_value() + c.is_root();
  reddit::Post p(t);
  sink = sink + p.title().size() + p.url().size() + static_cast<size_t>(p.num_comments()) +
         p.is_self() + p.stickied() + p.selftext_html().size() + p.link_flair_text().size();
  reddit::Message m(t);
  sink = sink + m.subject().size() + m.dest().size() + m.is_new() + m.was_comment();
  // The depth goes on unchanged here, as exercise_listing adds one for its items.
  if (m.replies()) n += exercise_listing(t.document(), m.replies().node(), depth);
  reddit::Subreddit s(t);
  sink = sink + s.display_name().size() + static_cast<size_t>(s.subscribers()) +
         s.user_is_subscriber().has_value();
  reddit::Redditor r(t);
  sink = sink + r.name().size() + static_cast<size_t>(r.total_karma());
  reddit::More more(t);
  sink = sink + more.children().size() + more.is_continue_thread();
  sink = sink + reddit::Multireddit(t).subreddit_names().size() +
         reddit::Collection(t).link_ids().size() + reddit::WikiPage(t).content_md().size() +
         reddit::LiveUpdate(t).body().size() + reddit::Draft(t).title().size() +
         reddit::FlairTemplate(t).flair_template_id().size() + reddit::Rule(t).short_name().size() +
         reddit::ModmailConversation(t).subject().size();
  for (const auto& [key, value] : t.ordered_members("gildings")) sink = sink + key.size();
  for (const auto& e : t.elements("all_awardings")) sink = sink + e.str("name").size();
  // The pointer is null when there is no such field, so it is tested before use.
  if (const auto* replies = t.field("replies"))
    for (const auto& node : reddit::build_nodes(t.document(), *replies, nullptr))
      n += exercise_thing(node->thing, depth + 1);
  (void)sink;
  return n;
}

// Everything the model layer can make of one parsed reply.
inline size_t exercise_document(const reddit::DocPtr& doc) {
  // The root is read again as a listing below, so one thing can be counted more than once. The
  // total is a measure of work done, not of distinct things.
  size_t n = exercise_thing(reddit::Thing(doc, &doc->root));
  n += exercise_listing(doc, doc->root, 0);
  if (doc->root.is_array()) {
    for (const auto& e : doc->root) n += exercise_thing(reddit::Thing(doc, &e));
    reddit::CommentForest forest = reddit::CommentForest::from_reply(doc);
    for (const auto& node : forest.flatten()) n += exercise_thing(node->thing, 1);
    // Adds 1 when the forest knows its link's fullname, otherwise 0.
    n += forest.link_fullname().size() > 0;
  }
  for (const auto& t : reddit::things_of(doc)) n += exercise_thing(t);
  return n;
}

}  // namespace olvo_test
