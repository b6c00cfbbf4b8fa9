// The spell checker of the editors: Hunspell with the system's dictionaries, plus the user's words.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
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

  // Words are UTF-8, whatever the dictionary's own encoding. `check` is true for a known word
  // (and for the empty word); a word the dictionary's encoding cannot hold is unknown.
  bool check(std::string_view word) const;
  std::vector<std::string> suggest(std::string_view word) const;
  // Adds a word to this checker's word list (for this run).
  void add(std::string_view word);

 private:
  // The word in the dictionary's encoding, and a suggestion back in UTF-8; none when it has no
  // form there.
  std::optional<std::string> to_dictionary(std::string_view utf8) const;
  std::optional<std::string> from_dictionary(const std::string& word) const;

  std::string language_;
  std::string encoding_;  // empty when the dictionary is UTF-8
  std::unique_ptr<Hunspell> hunspell_;
};
