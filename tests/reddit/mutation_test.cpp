// Damaged replies (cut short, fields of the wrong type, fields missing) give an error of the
// right kind or models with defaults, never a crash. Meant to run under ASan and UBSan too
// (scripts/test-sanitized).
#include <gtest/gtest.h>

#include <random>

#include "model_walk.h"
#include "olvo_paths.h"
#include "reddit/client.h"

namespace {

using json = nlohmann::json;
using reddit::ErrorKind;

// Damages recorded replies in a repeatable way and reads the results through read_reply and the
// model walk. available_files picks the usable recordings; the tests then cut their text short or
// change values in their parsed tree. all_values finds the places to change and wrong_type
// supplies the replacement. All the tests end in read_body, which accepts a normal read or one of
// two error kinds.
const std::string kMutationCorpus = std::string(OLVO_CORPUS_DIR) + "/";

// A spread of shapes: listings, comment trees with "more", the inbox, errors, actions, wiki,
// modmail, live threads.
const char* kFiles[] = {
    "comments__3hahrw_limit10.json",
    "comments__4b1tfm_small_with_deleted.json",
    "comments__ga4f7x_poll.json",
    "comments__huw6vs_gallery.json",
    "morechildren__small.json",
    "inbox__message_thread_by_id.json",
    "listing__r_all_new_before.json",
    "listing__duplicates.json",
    "listing__empty.json",
    "user__api_v1_me.json",
    "user__saved.json",
    "multi__single.json",
    "live__about.json",
    "wiki__page_2021.json",
    "modmail__conversation.json",
    "drafts__list.json",
    "action__comment_reply.json",
    "api__json_errors_bad_username.json",
    "subreddit__about_rules.json",
    "collections__subreddit_collections.json",
    "subreddit__link_flair_v2.json",
    "api__info_by_id_comment.json",
};

// Reads a body as the client would; any failure must be one of the reading errors.
void read_body(const std::string& body) {
  // A status of 200 leaves the body as the thing under test, not the HTTP status.
  reddit::Reply reply;
  reply.status = 200;
  reply.reason = "OK";
  reply.body = body;
  try {
    // Only ApiError is caught. An exception of another type, such as one from the JSON library,
    // escapes and fails the test.
    olvo_test::exercise_document(reddit::read_reply(reply));
  } catch (const reddit::ApiError& e) {
    EXPECT_TRUE(e.kind() == ErrorKind::BadJSON || e.kind() == ErrorKind::APIException)
        << reddit::kind_name(e.kind());
  }
}

std::vector<json*> all_values(json& root) {
  // The root comes first, so a mutation can replace the whole document. The pointers lead into the
  // tree and hold only until it is changed.
  std::vector<json*> out{&root};
  // An index is used because push_back can move the vector's storage, which would break an
  // iterator. The reference v stays good, as it refers to the JSON value and not to the vector's
  // slot.
  for (size_t i = 0; i < out.size(); ++i) {
    json& v = *out[i];
    if (v.is_object() || v.is_array())
      for (auto& child : v) out.push_back(&child);
  }
  return out;
}

json wrong_type(const json& v, std::mt19937& rng) {
  // The extreme numbers are here for conversions: 1e300 fits no integer type, and the last value
  // is one above the signed 64-bit minimum.
  static const json choices[] = {nullptr,
                                 "text",
                                 42,
                                 -1.5,
                                 true,
                                 json::array(),
                                 json::object(),
                                 json::array({1, "x"}),
                                 1e300,
                                 -9223372036854775807LL};
  // Draws again until the type differs. The library keeps signed, unsigned and floating numbers as
  // separate types, so a parsed 3, which is unsigned, may still be replaced by the signed 42.
  json pick = choices[rng() % std::size(choices)];
  while (pick.type() == v.type()) pick = choices[rng() % std::size(choices)];
  return pick;
}

// The replies the mutations start from; one gone missing fails instead of shrinking the test.
std::vector<std::string> available_files() {
  std::vector<std::string> out;
  for (const char* f : kFiles) {
    std::string text = olvo_test::read_file(kMutationCorpus + f);
    EXPECT_FALSE(text.empty()) << "missing corpus file " << kMutationCorpus + f;
    // An empty text must stay out of the list, because the cutting test takes a remainder by the
    // text's size.
    if (!text.empty()) out.push_back(f);
  }
  return out;
}

TEST(Mutation, RepliesCutShortAreBadJsonOrStillRead) {
  // A fixed seed gives the same cuts on each run, so a failure can be repeated.
  std::mt19937 rng(20240601);
  for (const auto& file : available_files()) {
    SCOPED_TRACE(file);
    std::string text = olvo_test::read_file(kMutationCorpus + file);
    // The length runs from 0 to size - 1, so at least one byte is lost and an empty body is
    // possible.
    for (int i = 0; i < 40; ++i) read_body(text.substr(0, rng() % text.size()));
  }
}

TEST(Mutation, FieldsOfTheWrongTypeOrMissingGiveDefaults) {
  std::mt19937 rng(7);
  for (const auto& file : available_files()) {
    SCOPED_TRACE(file);
    const json original = json::parse(olvo_test::read_file(kMutationCorpus + file));
    for (int round = 0; round < 60; ++round) {
      json mutated = original;
      // Makes 1 to 8 changes: round 0 makes one, round 7 makes eight and round 8 starts again at
      // one.
      for (int k = 0; k < 1 + round % 8; ++k) {
        // Collected anew for each change, since the one before may have destroyed values that
        // older pointers led to.
        auto values = all_values(mutated);
        json* target = values[rng() % values.size()];
        // A non-empty object loses a member about half the time. Otherwise the chosen value itself
        // is replaced, with everything beneath it.
        if (target->is_object() && !target->empty() && rng() % 2) {
          auto it = target->begin();
          std::advance(it, rng() % target->size());
          target->erase(it.key());  // a missing field
        } else {
          *target = wrong_type(*target, rng);
        }
      }
      // Written out as text again so that the parser and the error checks take part, not only the
      // models.
      read_body(mutated.dump());
    }
  }
}

TEST(Mutation, EveryFieldOfAThingTakesEveryWrongType) {
  // One comment, each field in turn replaced by every other type.
  const json comment = json::parse(R"({"kind": "t1", "data": {
      "id": "x", "name": "t1_x", "author": "a", "body": "b", "score": 3, "likes": null,
      "parent_id": "t3_p", "link_id": "t3_p", "depth": 1, "created_utc": 1.5,
      "gildings": {"gid_1": 1}, "all_awardings": [], "distinguished": null,
      "replies": {"kind": "Listing", "data": {"children": [
        {"kind": "more", "data": {"id": "_", "parent_id": "t1_x", "count": 0, "children": []}}]}}}})");
  std::mt19937 rng(3);
  // Walks the untouched comment and changes a copy, so the iterator stays valid.
  for (auto it = comment["data"].begin(); it != comment["data"].end(); ++it) {
    for (int i = 0; i < 8; ++i) {
      json mutated = comment;
      mutated["data"][it.key()] = wrong_type(it.value(), rng);
      // A comment page is an array of two listings, the post's and the comments'. The post's is
      // left empty and the changed comment goes into the second.
      read_body(
          json::array({json{{"kind", "Listing"}, {"data", {{"children", json::array()}}}},
                       json{{"kind", "Listing"}, {"data", {{"children", json::array({mutated})}}}}})
              .dump());
    }
  }
}

TEST(Mutation, ErrorListsOfOddShapes) {
  // The list, its entries and the parts of an entry are each given shapes other than the usual
  // code, message and field.
  for (const char* body :
       {R"({"json": {"errors": [["CODE"]]}})", R"({"json": {"errors": [[1, 2, 3]]}})",
        R"({"json": {"errors": ["just text"]}})", R"({"json": {"errors": [{}]}})",
        R"({"json": {"errors": [[]]}})", R"({"json": {"errors": {}}})", R"({"json": []})",
        R"({"json": {"errors": [null]}})"})
    read_body(body);
}

}  // namespace
