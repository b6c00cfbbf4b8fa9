// The spell checker finds Debian's dictionary for each of the six languages and learns the
// user's words.
#include "compose/spell_checker.h"

#include <gtest/gtest.h>

namespace {

TEST(SpellChecker, EachLanguageKnowsItsOwnWords) {
  const struct {
    const char* language;
    const char* known;
  } cases[] = {{"en", "hello"}, {"es", "hola"},  {"fr", "bonjour"},
               {"pt", "olá"},   {"de", "Hallo"}, {"ru", "привет"}};
  for (const auto& c : cases) {
    SpellChecker checker(c.language);
    // A checker without a dictionary accepts every word, so the known word below would pass for
    // nothing; the assertion stops the test at the first language whose dictionary is not found.
    ASSERT_TRUE(checker.has_dictionary()) << c.language;
    EXPECT_TRUE(checker.check(c.known)) << c.language;
    EXPECT_FALSE(checker.check("qxzvwkj")) << c.language;
  }
}

TEST(SpellChecker, AddedWordsBecomeKnown) {
  SpellChecker checker("en");
  // Must come before the add: it shows that the later true result comes from add and not from the
  // dictionary.
  EXPECT_FALSE(checker.check("Olvo"));
  EXPECT_FALSE(checker.suggest("helo").empty());
  checker.add("Olvo");
  EXPECT_TRUE(checker.check("Olvo"));
}

TEST(SpellChecker, MissingDictionaryFlagsNothing) {
  SpellChecker checker("en", "/nonexistent");
  EXPECT_FALSE(checker.has_dictionary());
  // The same letters are refused in all six languages when a dictionary is loaded; here true means
  // "not flagged", not "found".
  EXPECT_TRUE(checker.check("qxzvwkj"));
}

}  // namespace
