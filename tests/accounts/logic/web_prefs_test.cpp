// The web preferences without windows: which rows of prefs.json are offered, their options, the
// current one, and the value a chosen row sends.
#include "accounts/logic/web_prefs.h"

#include <gmock/gmock.h>

#include <fstream>

#include "olvo_paths.h"

namespace {

using nlohmann::json;
using testing::ElementsAre;
using testing::ElementsAreArray;

// Follows a web preference from its table row to the value that is sent. preference_rows drops
// rows that do not fit, and the JSON kind of a row's third item decides its options: true and
// false, ten steps of a number, or the texts of an array. preselected_option then finds the row
// for the current value, and chosen_value turns a row's text back into a value of the right kind.
// The helper gives the options as texts.
std::vector<std::string> texts(const accounts::Preference& p) {
  std::vector<std::string> out;
  for (const auto& v : accounts::option_values(p)) out.push_back(accounts::option_text(v));
  return out;
}

TEST(WebPrefs, RowsOutsideTheFormatAreLeftOut) {
  // The third item must be false, a non-zero whole number or an array, so true, 0, 2.5, a text and
  // an object are dropped. Extra items do no harm, but a short row or a key that is not a text
  // does.
  const json table = json::parse(R"([
    ["over_18", "Adult", false],
    ["x", "X", true],
    ["zero", "Zero", 0],
    ["half", "Half", 2.5],
    ["text", "Text", "yes"],
    ["object", "Object", {}],
    ["short", "Short"],
    "not a row",
    [1, "Numbered key", false],
    ["min_score", "Score", 25, "extra"],
    ["lang", "Lang", ["en", "de"]]
  ])");
  std::vector<std::string> labels;
  for (const auto& row : accounts::preference_rows(table)) labels.push_back(row.label);
  EXPECT_THAT(labels, ElementsAre("Adult", "Score", "Lang"));
  EXPECT_TRUE(accounts::preference_rows(json::object()).empty());
}

TEST(WebPrefs, TheShippedTableKeepsEveryRow) {
  json table;
  std::ifstream(std::string(OLVO_SOURCE_DIR) + "/data/prefs.json") >> table;
  // Adding a row to the data file means raising both counts; the second shows that the format
  // check dropped nothing.
  ASSERT_EQ(table.size(), 18u);
  EXPECT_EQ(accounts::preference_rows(table).size(), 18u);
}

// A number n gives n*1/10 to n*10/10, cut toward zero: 25 starts with 2 and -25 with -2. Small
// numbers repeat options, and the first equal one is selected, so 2 out of 5 picks row 3. A
// current value that matches no option, such as 11, selects row 0.
TEST(WebPrefs, OptionsAndTheRowTheCurrentValueSelects) {
  struct Case {
    json choices;
    std::vector<std::string> rows;
    json current;
    int selected;
  } const cases[] = {
      {false, {"True", "False"}, true, 0},
      {false, {"True", "False"}, false, 1},
      {25, {"2", "5", "7", "10", "12", "15", "17", "20", "22", "25"}, 11, 0},
      {25, {"2", "5", "7", "10", "12", "15", "17", "20", "22", "25"}, 22, 8},
      {5, {"0", "1", "1", "2", "2", "3", "3", "4", "4", "5"}, 2, 3},
      {-25, {"-2", "-5", "-7", "-10", "-12", "-15", "-17", "-20", "-22", "-25"}, -25, 9},
      {json::array({"en", "de"}), {"en", "de"}, "de", 1},
      {json::array({"en", "de"}), {"en", "de"}, true, 0},  // a value of another kind
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choices.dump() + " " + c.current.dump());
    const accounts::Preference p{"k", "K", c.choices};
    EXPECT_THAT(texts(p), ElementsAreArray(c.rows));
    EXPECT_EQ(accounts::preselected_option(accounts::option_values(p), &c.current), c.selected);
  }
  const accounts::Preference p{"k", "K", false};
  // A null pointer means there is no current value, which also selects the first row.
  EXPECT_EQ(accounts::preselected_option(accounts::option_values(p), nullptr), 0);
}

TEST(WebPrefs, AChosenRowSendsTheValueOfItsKind) {
  struct Case {
    json choices;
    const char* text;
    std::optional<json> sent;
  } const cases[] = {
      {false, "False", json(false)},
      {false, "True", json(true)},
      {100, "30", json(30)},
      {-100, "-30", json(-30)},
      {100, "thirty", std::nullopt},
      {json::array({"en", "de"}), "de", json("de")},
      {json::array({"1", "2"}), "2", json("2")},  // an array sends a text, even of digits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    const auto sent = accounts::chosen_value({"k", "K", c.choices}, c.text);
    ASSERT_EQ(sent.has_value(), c.sent.has_value());
    if (sent) {
      EXPECT_EQ(*sent, *c.sent);
      // The JSON library compares numbers by value across its number types, so 30.0 would equal
      // 30; the type needs its own check.
      EXPECT_EQ(sent->type(), c.sent->type());
    }
  }
}

}  // namespace
