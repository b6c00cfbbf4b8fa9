// The spell checker finds Debian's dictionary for each of the six languages, reads words beyond
// ASCII whatever the dictionary's encoding, and learns the user's words.
#include "compose/spell_checker.h"

#include <gmock/gmock.h>

#include "olvo_paths.h"

namespace {

using testing::Contains;

TEST(SpellChecker, EachLanguageKnowsItsWordsAndFlagsAMisspeltOne) {
  const struct {
    const char* language;
    const char* known;
    const char* misspelt;
  } cases[] = {{"en", "don’t", "helo"},         {"es", "español", "espanyol"},
               {"fr", "français", "franssais"}, {"pt", "olá", "olláa"},
               {"de", "Straße", "Strasze"},     {"ru", "привет", "привед"}};
  for (const auto& c : cases) {
    SpellChecker checker(c.language);
    ASSERT_TRUE(checker.has_dictionary()) << c.language;
    EXPECT_TRUE(checker.check(c.known)) << c.language;
    EXPECT_FALSE(checker.check(c.misspelt)) << c.language;
  }
}

// A dictionary in a single-byte encoding gets its words converted both ways.
TEST(SpellChecker, ConvertsToAndFromTheDictionarysEncoding) {
  // GCC 12 inlines the moves of this temporary string and warns about their copy of the small
  // string buffer, a branch taken only by strings of at most 15 characters, which a path of the
  // fixture folder never is: its known false positive, not an overrun. Which of the two warnings
  // it gives depends on the length of the clone's path.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
  SpellChecker checker("latin1", std::string(OLVO_FIXTURES_DIR) + "/hunspell");
#pragma GCC diagnostic pop
  ASSERT_TRUE(checker.has_dictionary());
  EXPECT_TRUE(checker.check("café"));
  EXPECT_TRUE(checker.check("naïve"));
  EXPECT_FALSE(checker.check("привет")) << "not in the encoding: unknown, never a crash";
  EXPECT_THAT(checker.suggest("cafe"), Contains("café"));
  checker.add("señor");
  EXPECT_TRUE(checker.check("señor"));
}

TEST(SpellChecker, AddedWordsBecomeKnown) {
  SpellChecker checker("en");
  EXPECT_FALSE(checker.check("Olvo"));
  EXPECT_FALSE(checker.suggest("helo").empty());
  checker.add("Olvo");
  EXPECT_TRUE(checker.check("Olvo"));
  EXPECT_TRUE(SpellChecker::with_words("en", {"Olvo", "zuvo"})->check("zuvo"));
}

// Nothing is read until the first check or suggestion; words added before it are known then.
TEST(SpellChecker, ReadsItsDictionaryOnlyWhenFirstAsked) {
  const auto checker = SpellChecker::with_words("fr", {"zuvo"});
  checker->add("olvo");
  EXPECT_FALSE(checker->loaded());
  EXPECT_EQ(checker->language(), "fr");
  EXPECT_TRUE(checker->check("olvo"));
  EXPECT_TRUE(checker->loaded());
  EXPECT_TRUE(checker->check("zuvo"));
  EXPECT_FALSE(checker->check("franssais"));
  checker->add("franssais");
  EXPECT_TRUE(checker->check("franssais"));
}

TEST(SpellChecker, MissingDictionaryFlagsNothing) {
  SpellChecker checker("en", "/nonexistent");
  EXPECT_FALSE(checker.has_dictionary());
  EXPECT_TRUE(checker.check("qxzvwkj"));
}

}  // namespace
