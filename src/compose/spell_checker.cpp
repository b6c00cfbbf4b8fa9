#include "compose/spell_checker.h"

#include <cstdio>
#include <hunspell/hunspell.hxx>

#include "compose/logic/dictionary.h"

SpellChecker::SpellChecker(std::string_view language, const std::filesystem::path& folder)
    : language_(language) {
  const std::string dict = compose::dictionary_for(language);
  const auto aff = folder / (dict + ".aff");
  const auto dic = folder / (dict + ".dic");
  std::error_code ec;
  if (!std::filesystem::exists(aff, ec) || !std::filesystem::exists(dic, ec)) {
    std::fprintf(stderr, "No spell-check dictionary for \"%s\" in %s\n", language_.c_str(),
                 folder.c_str());
    return;
  }
  hunspell_ = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
}

SpellChecker::~SpellChecker() = default;

bool SpellChecker::check(std::string_view word) const {
  return !hunspell_ || word.empty() || hunspell_->spell(std::string(word));
}

std::vector<std::string> SpellChecker::suggest(std::string_view word) const {
  if (!hunspell_) return {};
  return hunspell_->suggest(std::string(word));
}

void SpellChecker::add(std::string_view word) {
  if (hunspell_ && !word.empty()) hunspell_->add(std::string(word));
}

std::shared_ptr<SpellChecker> SpellChecker::with_words(std::string_view language,
                                                       const std::vector<std::string>& words) {
  auto checker = std::make_shared<SpellChecker>(language);
  for (const auto& word : words) checker->add(word);
  return checker;
}
