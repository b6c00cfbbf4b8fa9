// Every recorded Reddit reply goes through the client's reading and the model layer; the
// error replies map to their kinds.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "model_walk.h"
#include "olvo_paths.h"
#include "reddit/client.h"
#include "reddit/reply_text.h"

namespace {

using reddit::ErrorKind;

// The trailing slash lets a bare file name from the index, or one written out in a test, be
// appended directly to make a full path.
const std::string kCorpus = std::string(OLVO_CORPUS_DIR) + "/";

// One row of the index, cut down to the columns used here. `file` is both the name of the recorded
// body and the key looked up in kExpected.
struct Entry {
  std::string file, method, path;
  long status = 0;
  std::string headers;
};

// Empty fields are kept, so a column's position never shifts: "a\t\tb" gives three fields, the
// middle one empty. A line without the separator comes back as one field.
std::vector<std::string> split(const std::string& line, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : line) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  // The last field has no separator after it, so it is added here. "a\t" therefore gives "a" and
  // an empty string, and an empty line gives one empty string.
  out.push_back(cur);
  return out;
}

std::vector<Entry> corpus_index() {
  std::vector<Entry> out;
  std::istringstream in(olvo_test::read_file(kCorpus + "index.tsv"));
  std::string line;
  std::getline(in, line);  // column names
  while (std::getline(in, line)) {
    auto cols = split(line, '\t');
    // The headers are read from cols[12], so a row needs at least 13 fields. A blank line has only
    // one and is skipped rather than read past its end.
    if (cols.size() < 13) continue;
    // std::stol throws on a status that does not start with a number, so a damaged row stops the
    // test instead of being read as status 0.
    out.push_back({cols[0], cols[1], cols[2], std::stol(cols[3]), cols[12]});
  }
  return out;
}

// The recorded headers column: "name: value" (the corpus records at most one per reply).
reddit::Reply reply_of(const Entry& e) {
  reddit::Reply r;
  r.status = e.status;
  r.reason = std::string(reddit::reason_phrase(e.status));
  // Only the first ": " separates name from value, so a value may hold another one. An empty
  // headers column has no separator and leaves the reply without headers.
  if (size_t colon = e.headers.find(": "); colon != std::string::npos)
    r.headers.emplace_back(e.headers.substr(0, colon), e.headers.substr(colon + 2));
  r.body = olvo_test::read_file(kCorpus + e.file);
  return r;
}

// What each error reply of the corpus must become; every other file is a success.
const std::map<std::string, ErrorKind> kExpected = {
    {"oauth__access_token__error_invalid_grant_http200.json", ErrorKind::OAuthException},
    {"oauth__access_token__error_unauthorized_client_http200.json", ErrorKind::OAuthException},
    {"oauth__access_token__error_400.json", ErrorKind::OAuthException},
    {"oauth__access_token__error_429.json", ErrorKind::TooManyRequests},
    {"http__401_invalid_token.json", ErrorKind::InvalidToken},
    {"http__403_insufficient_scope.json", ErrorKind::InsufficientScope},
    {"http__403_quarantined_subreddit.json", ErrorKind::Forbidden},
    {"http__404_wiki_page_not_created.json", ErrorKind::NotFound},
    {"http__400_gold_required.json", ErrorKind::BadRequest},
    {"http__400_submit_validation.json", ErrorKind::BadRequest},
    {"http__400_bare.json", ErrorKind::BadRequest},
    {"http__400_html_body.html", ErrorKind::BadRequest},
    {"http__409_wiki_edit_conflict.json", ErrorKind::Conflict},
    {"http__413_upload_too_large_html.txt", ErrorKind::TooLarge},
    {"http__414_uri_too_long_text.txt", ErrorKind::URITooLong},
    {"http__415_special_errors.json", ErrorKind::SpecialError},
    {"http__429_html_retry_after.html", ErrorKind::TooManyRequests},
    {"http__451_empty.txt", ErrorKind::UnavailableForLegalReasons},
    {"http__500_empty.txt", ErrorKind::ServerError},
    {"http__502_empty.txt", ErrorKind::ServerError},
    {"http__503_empty.txt", ErrorKind::ServerError},
    {"http__522_empty.txt", ErrorKind::ServerError},
    {"http__200_truncated_json.json", ErrorKind::BadJSON},
    {"http__301_redirect_empty.txt", ErrorKind::Redirect},
    {"http__302_sticky_redirect.txt", ErrorKind::Redirect},
    {"api__json_errors_bad_username.json", ErrorKind::APIException},
    {"api__json_errors_galleries_disabled.json", ErrorKind::APIException},
    {"inbox__message_by_id_403.json", ErrorKind::Forbidden},
    {"user__saved_403_other_user.json", ErrorKind::Forbidden},
    {"wiki__page_404.json", ErrorKind::NotFound},
    {"wiki__page_400_invalid_name.json", ErrorKind::BadRequest},
};

// Gives the kind of the error that the reply produced, or nullopt when it was read as a success.
// Only ApiError is turned into a kind; any other exception leaves the function and fails the test
// that called it.
std::optional<ErrorKind> read_as_client(const Entry& e, const reddit::Reply& reply) {
  try {
    // Replies of the token endpoint take their own route: an OAuth error may arrive with status
    // 200, so the body has to be judged with the flag set to true. A reply without such an error
    // must still parse, and a parse error is caught below like the others.
    if (e.path.find("api/v1/access_token") != std::string::npos) {
      if (auto error = reddit::error_for_reply(reply, true)) return error->kind();
      reddit::parse_document(reply.body);
      return std::nullopt;
    }
    // The walk through the model is inside the try as well, so an ApiError thrown while reading
    // the document's parts counts as this entry's result.
    olvo_test::exercise_document(reddit::read_reply(reply));
  } catch (const reddit::ApiError& error) {
    return error.kind();
  }
  return std::nullopt;
}

TEST(Corpus, EveryReplyReadsAndErrorsMapToTheirKinds) {
  auto index = corpus_index();
  // Without this floor, an index that came out empty would let the loop below check nothing and
  // pass.
  ASSERT_GT(index.size(), 100u);
  size_t errors_seen = 0;
  for (const auto& e : index) {
    SCOPED_TRACE(e.file);
    auto kind = read_as_client(e, reply_of(e));
    auto want = kExpected.find(e.file);
    if (want == kExpected.end()) {
      EXPECT_FALSE(kind.has_value()) << reddit::kind_name(kind.value_or(ErrorKind::General));
    } else {
      ++errors_seen;
      // This must stop the test, because the next check dereferences `kind`. The names are
      // compared instead of the enum values so that a mismatch prints as readable text.
      ASSERT_TRUE(kind.has_value());
      EXPECT_EQ(reddit::kind_name(*kind), reddit::kind_name(want->second));
    }
  }
  // Catches the opposite mistake: a name in kExpected that matches no row of the index would
  // otherwise never be looked at.
  EXPECT_EQ(errors_seen, kExpected.size());
}

TEST(Corpus, ErrorsCarryWhatTheExplainerShows) {
  // Reads the index again on each call. An unknown file is recorded as a failure and yields a
  // blank reply, so the checks after it still run.
  auto find = [](const std::string& file) {
    for (const auto& e : corpus_index())
      if (e.file == file) return reply_of(e);
    ADD_FAILURE() << file;
    return reddit::Reply{};
  };
  // Turns the thrown error into a value that can be inspected. If nothing is thrown, the "no
  // error" placeholder comes back and the expectations on its message or headers fail.
  auto error_of = [](const reddit::Reply& r) {
    try {
      reddit::read_reply(r);
    } catch (const reddit::ApiError& e) {
      return e;
    }
    return reddit::ApiError(ErrorKind::General, "no error");
  };

  auto too_many = error_of(find("http__429_html_retry_after.html"));
  // rfind with position 0 can match only at the very start, so this is a prefix test. The next
  // check makes sure no HTML tag is left in the text shown to the user.
  EXPECT_EQ(too_many.message().rfind("whoa there, pardner!", 0), 0u) << too_many.message();
  EXPECT_EQ(too_many.message().find('<'), std::string::npos) << too_many.message();
  EXPECT_EQ(too_many.header("Retry-After"), "4");
  EXPECT_EQ(reddit::retry_after(too_many), 4.0);
  EXPECT_EQ(too_many.reason(), "Too Many Requests");

  auto special = error_of(find("http__415_special_errors.json"));
  EXPECT_NE(special.message().find("invalid value for `action`"), std::string::npos);

  auto api = error_of(find("api__json_errors_bad_username.json"));
  EXPECT_EQ(api.message(), "invalid user name");
  // An error taken from the reply's own error list carries no reply; its details are in
  // api_errors. Compare the 404 below, which keeps its status and reason.
  EXPECT_FALSE(api.has_reply());
  ASSERT_EQ(api.api_errors().size(), 1u);
  EXPECT_EQ(api.api_errors()[0].code, "BAD_USERNAME");

  auto sticky = error_of(find("http__302_sticky_redirect.txt"));
  EXPECT_NE(sticky.header("location").find("/comments/4s2idz/"), std::string::npos);

  auto not_found = error_of(find("http__404_wiki_page_not_created.json"));
  EXPECT_TRUE(not_found.has_reply());
  EXPECT_EQ(not_found.status(), 404);
  EXPECT_EQ(not_found.reason(), "Not Found");
  EXPECT_EQ(std::string(not_found.what()), "NotFound: Not Found (404)");

  // Judged as a token reply, as read_as_client does. The status stays 200 although the result is
  // an error, so status alone cannot tell the two apart.
  auto oauth = reddit::error_for_reply(
      find("oauth__access_token__error_unauthorized_client_http200.json"), true);
  ASSERT_TRUE(oauth);
  EXPECT_EQ(oauth->message(), "unauthorized_client: Only script apps may use password auth");
  EXPECT_EQ(oauth->status(), 200);
}

TEST(Corpus, LargestCommentReplyBuildsItsWholeForest) {
  auto doc = reddit::parse_document(
      olvo_test::read_file(kCorpus + "comments__fo7p5b_poll_492_comments.json"));
  auto forest = reddit::CommentForest::from_reply(doc);
  size_t comments = 0, more = 0;
  // The conditional chooses which of the two counters is incremented. Together they cover the
  // flattened forest: 492 comments and 222 "more" items make 714 nodes.
  for (const auto& n : forest.flatten()) (n->is_more ? more : comments)++;
  EXPECT_EQ(comments, 492u);
  EXPECT_EQ(more, 222u);
  EXPECT_EQ(forest.post().id(), "fo7p5b");
}

}  // namespace
