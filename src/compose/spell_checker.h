// The spell checker of the editors: Hunspell with the system's dictionaries, plus the user's words.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Hunspell;

class SpellChecker {
 public:
  // The checker of `language` ("en", "es", "fr", "pt", "de", "ru"), whose dictionary in `folder`
  // is read only when first needed (a check or a suggestion): a dictionary takes megabytes and
  // up to a second, and many sessions never spell-check. Without that dictionary the checker
  // knows every word, so nothing is flagged.
  explicit SpellChecker(std::string_view language,
                        const std::filesystem::path& folder = "/usr/share/hunspell");
  ~SpellChecker();
  // A checker for `language` that also knows `words` (the user's added words).
  static std::shared_ptr<SpellChecker> with_words(std::string_view language,
                                                  const std::vector<std::string>& words);
  SpellChecker(const SpellChecker&) = delete;
  SpellChecker& operator=(const SpellChecker&) = delete;

  bool has_dictionary() const { return dictionary() != nullptr; }
  const std::string& language() const { return language_; }
  // Whether the dictionary has been read yet (any thread).
  bool loaded() const;
  // Reads the dictionary on a worker now, so that an editor's first word does not wait for it.
  // A check made meanwhile waits for that read rather than starting its own.
  static void read_soon(const std::shared_ptr<SpellChecker>& checker);

  // Words are UTF-8, whatever the dictionary's own encoding. `check` is true for a known word
  // (and for the empty word); a word the dictionary's encoding cannot hold is unknown.
  bool check(std::string_view word) const;
  std::vector<std::string> suggest(std::string_view word) const;
  // Adds a word to this checker's word list (for this run).
  void add(std::string_view word);

 private:
  // The dictionary, read on the first call; null when there is none.
  Hunspell* dictionary() const;
  // The word in the dictionary's encoding, and a suggestion back in UTF-8; none when it has no
  // form there.
  std::optional<std::string> to_dictionary(std::string_view utf8) const;
  std::optional<std::string> from_dictionary(const std::string& word) const;

  std::string language_;
  std::filesystem::path folder_;
  mutable std::once_flag read_;
  mutable std::mutex added_mutex_;  // the two below, between a worker's read and the GUI
  mutable bool loaded_ = false;
  mutable std::vector<std::string> added_;  // added before the dictionary was read
  mutable std::string encoding_;            // empty when the dictionary is UTF-8
  mutable std::unique_ptr<Hunspell> hunspell_;
};
