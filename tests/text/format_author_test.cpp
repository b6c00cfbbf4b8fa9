/*
 * Checks which name is given for an item: its author, its recipient or the moderator who acted,
 * with "Deleted." when no name can be read. Each row of the table holds an item as JSON text, two
 * flags and the expected name. One parameterized test parses the text as both sorted and ordered
 * JSON and expects the same answer from each. A new case needs only a new row.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/format.h"

namespace {

using nlohmann::json;

struct AuthorCase {
  // Becomes the last part of the test's name, so it must be unique and made of letters, digits and
  // underscores only.
  const char* name;
  // Kept as text and not as a parsed value, so that the test can parse it into either JSON type.
  const char* item;
  // Asks for the acting moderator; an item without one gives "Deleted." even if it has an author.
  bool mod;
  // Asks for the recipient, read from "dest" in a message. It has no effect when mod is set too.
  bool too;
  const char* expected;
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of AuthorCase. It
// makes a failure show the case's name instead of the raw bytes of the struct.
void PrintTo(const AuthorCase& c, std::ostream* os) { *os << c.name; }

// Empty, since the cases share no setup; TEST_P needs a fixture class that carries the parameter
// type.
class FormatAuthor : public testing::TestWithParam<AuthorCase> {};

TEST_P(FormatAuthor, NamesThePerson) {
  const AuthorCase& c = GetParam();
  json item = json::parse(c.item);
  EXPECT_EQ(text::format_author(item, c.mod, c.too), c.expected);
  EXPECT_EQ(text::format_author(nlohmann::ordered_json::parse(c.item), c.mod, c.too), c.expected);
}

// Neighbouring rows often differ in one point that decides the result. "#pics" loses its "#" as
// the recipient of a "t4" message, but "#dave" on a "t1" keeps it. A bare record with karma fields
// gives its own name, while a bare comment named "t1_x" gives "Deleted.".
INSTANTIATE_TEST_SUITE_P(
    Format, FormatAuthor,
    testing::Values(
        AuthorCase{"post_author", R"({"kind":"t3","data":{"author":"bob"}})", false, false, "bob"},
        AuthorCase{"deleted_post", R"({"kind":"t3","data":{"author":"[deleted]"}})", false, false,
                   "Deleted."},
        AuthorCase{"comment_null_author", R"({"kind":"t1","data":{"author":null}})", false, false,
                   "Deleted."},
        AuthorCase{"bare_comment_without_author", R"({"name":"t1_x","subreddit":"pics"})", false,
                   false, "Deleted."},
        AuthorCase{"user_record", R"({"kind":"t2","data":{"name":"carol","author":"x"}})", false,
                   false, "carol"},
        AuthorCase{"bare_user_record", R"({"name":"carol","link_karma":1,"comment_karma":2})",
                   false, false, "carol"},
        AuthorCase{"message_from_subreddit",
                   R"({"kind":"t4","data":{"author":null,"subreddit":"pics"}})", false, false,
                   "pics"},
        AuthorCase{"message_from_nobody",
                   R"({"kind":"t4","data":{"author":null,"subreddit":null}})", false, false,
                   "Deleted."},
        AuthorCase{"message_to_subreddit",
                   R"({"kind":"t4","data":{"author":"bob","dest":"#pics"}})", false, true, "pics"},
        AuthorCase{"message_recipient", R"({"kind":"t4","data":{"author":"bob","dest":"dave"}})",
                   false, true, "dave"},
        AuthorCase{"inbox_comment_recipient_unchanged",
                   R"({"kind":"t1","data":{"author":"bob","dest":"#dave"}})", false, true, "#dave"},
        AuthorCase{"acting_moderator", R"({"kind":"modaction","data":{"mod":"erin"}})", true, false,
                   "erin"},
        AuthorCase{"mod_wins_over_too", R"({"kind":"modaction","data":{"mod":"erin","dest":"x"}})",
                   true, true, "erin"},
        AuthorCase{"post_has_no_moderator", R"({"kind":"t3","data":{"author":"bob"}})", true, false,
                   "Deleted."},
        AuthorCase{"person_record", R"({"author":{"name":"frank","isMod":true}})", false, false,
                   "frank"},
        AuthorCase{"subreddit_record", R"({"author":{"display_name":"pics"}})", false, false,
                   "pics"},
        AuthorCase{"unreadable_record", R"({"kind":"t1","data":{"author":{"id":1}}})", false, false,
                   "Deleted."},
        AuthorCase{"bare_name", R"("grace")", false, false, "grace"},
        AuthorCase{"not_an_item", "[1, 2]", false, false, "Deleted."}),
    [](const testing::TestParamInfo<AuthorCase>& info) { return info.param.name; });

}  // namespace
