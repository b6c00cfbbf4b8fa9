// What the crosspost dialog and the award picker list and choose, without a window.
#include "compose/logic/pickers.h"

#include <gmock/gmock.h>

namespace {

using nlohmann::json;
using testing::ElementsAre;
using testing::IsEmpty;

// The envelope has the shape of a Reddit reply: "name" in the data is the full name such as t5_c,
// while display_name is the name people read. The ties below are told apart by the full name.
reddit::Subreddit sub(const std::string& name, const std::string& fullname) {
  return reddit::Subreddit(
      reddit::Thing(json{{"kind", "t5"}, {"data", {{"display_name", name}, {"name", fullname}}}}));
}

// Checks on the way that each choice carries its own subreddit's display name, so a sort that
// moved names without their subreddits would fail in every test that lists choices.
std::vector<std::string> names(const std::vector<compose::SubredditChoice>& choices) {
  std::vector<std::string> out;
  for (const auto& [subreddit, name] : choices) {
    EXPECT_EQ(subreddit.display_name(), name);
    out.push_back(name);
  }
  return out;
}

TEST(SubredditChoices, SortByLowerCaseNameKeepingRedditsOrderForEqualNames) {
  EXPECT_THAT(names(compose::subreddit_choices(
                  {sub("cherry", "t5_c"), sub("Banana", "t5_b"), sub("apple", "t5_a")})),
              ElementsAre("apple", "Banana", "cherry"));
  // The last three names are equal in lower case and must stay as given, which needs a stable
  // sort. Zed comes in first and must end last, so input order alone cannot pass.
  const auto tied = compose::subreddit_choices(
      {sub("Zed", "t5_z"), sub("python", "t5_1"), sub("Python", "t5_2"), sub("PYTHON", "t5_3")});
  EXPECT_THAT(names(tied), ElementsAre("python", "Python", "PYTHON", "Zed"));
  EXPECT_EQ(tied[1].first.fullname(), "t5_2");
  EXPECT_THAT(compose::subreddit_choices({}), IsEmpty());
}

TEST(FlairList, NoFlairComesFirstOnlyWhenTheSubredditOffersTemplates) {
  const json reply = {{"choices",
                       {{{"flair_template_id", "flair-1"}, {"flair_text", "Question"}},
                        "not a template",
                        {{"flair_template_id", "flair-2"}, {"flair_text", "Discussion"}}}},
                      {"current", {{"flair_template_id", nullptr}}}};
  // The string between the two templates gives no row, and "No Flair" takes row 0, so flair-1
  // lands on row 1 and flair-2 on row 2.
  const auto s = compose::flair_list(reply);
  std::vector<std::string> rows;
  for (const auto& element : s) rows.push_back(compose::flair_row_text(element));
  EXPECT_THAT(rows, ElementsAre("No Flair", "Question", "Discussion"));

  // The row decides what is sent: "No Flair", no row and rows beyond the list send none.
  EXPECT_EQ(compose::chosen_flair(s, 0), std::nullopt);
  EXPECT_EQ(compose::chosen_flair(s, 1), std::optional<std::string>("flair-1"));
  EXPECT_EQ(compose::chosen_flair(s, 2), std::optional<std::string>("flair-2"));
  EXPECT_EQ(compose::chosen_flair(s, -1), std::nullopt);
  // The list has three rows, 0 to 2, so 3 is the first row past its end.
  EXPECT_EQ(compose::chosen_flair(s, 3), std::nullopt);

  // None of these replies holds a usable template: an empty list, no "choices" at all, a reply
  // that is plain text, and "choices" that is an object instead of a list. No lone "No Flair" row
  // may appear for them.
  for (const json& none : {json{{"choices", json::array()}}, json::object(), json("<html>"),
                           json{{"choices", {{"flair_text", 1}}}}})
    EXPECT_THAT(compose::flair_list(none), IsEmpty()) << none.dump();
}

TEST(SameSubreddit, TheSubredditsFullNameDecidesAndItsNameWhenThePostLacksIt) {
  const reddit::Post in_python(
      reddit::Thing(json{{"subreddit", "python"}, {"subreddit_id", "t5_py"}}));
  EXPECT_TRUE(compose::same_subreddit(in_python, sub("python", "t5_py")));
  EXPECT_FALSE(compose::same_subreddit(in_python, sub("Blind", "t5_bl")));
  // Without a subreddit_id the names are compared, and "Python" matching "python" shows that case
  // does not count.
  const reddit::Post bare(reddit::Thing(json{{"subreddit", "Python"}}));
  EXPECT_TRUE(compose::same_subreddit(bare, sub("python", "t5_py")));
  EXPECT_FALSE(compose::same_subreddit(bare, sub("Blind", "t5_bl")));
}

TEST(AwardRow, PriceCoinsNameAndDescription) {
  // An award is a plain array in the order name, id, description, price, and the price is text.
  const json gold = {"Gold", "g1", "desc", "500"};
  EXPECT_EQ(compose::award_row(gold), "500 coins, Gold, desc");
  EXPECT_EQ(compose::award_id(gold), "g1");
  // Fields past the end of a short array read as empty text while the separators stay.
  EXPECT_EQ(compose::award_row(json{"Short"}), " coins, Short, ");
  EXPECT_EQ(compose::award_id(json::object()), "");
}

}  // namespace
