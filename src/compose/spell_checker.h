// The spell checker of the editors: Hunspell with the system's dictionaries, plus the user's words.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Hunspell;

class SpellChecker {
 public:
  // Loads the dictionary of `language` ("en", "es", "fr", "pt", "de", "ru") from `folder`.
  // Without that dictionary the checker knows every word, so nothing is flagged.
  explicit SpellChecker(std::string_view language,
                        const std::filesystem::path& folder = "/usr/share/hunspell");
  ~SpellChecker();
  // A checker for `language` that also knows `words` (the user's added words).
  static std::shared_ptr<SpellChecker> with_words(std::string_view language,
                                                  const std::vector<std::string>& words);
  SpellChecker(const SpellChecker&) = delete;
  SpellChecker& operator=(const SpellChecker&) = delete;

  bool has_dictionary() const { return hunspell_ != nullptr; }
  const std::string& language() const { return language_; }

  // Words are UTF-8. `check` is true for a known word.
  bool check(std::string_view word) const;
  std::vector<std::string> suggest(std::string_view word) const;
  // Adds a word to this checker's word list (for this run).
  void add(std::string_view word);

 private:
  std::string language_;
  std::unique_ptr<Hunspell> hunspell_;
};
