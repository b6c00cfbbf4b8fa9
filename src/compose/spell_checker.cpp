/*
 * Checks, suggests and learns words through Hunspell, which is loaded once and on demand. check()
 * and suggest() go through dictionary(), whose first call does the load while other callers wait
 * for it. add() never triggers a load: until one has happened it queues words under added_mutex_,
 * and the load empties that queue. Callers use UTF-8, so words are converted on the way in, and
 * suggestions on the way out, when the dictionary declares another encoding.
 */
#include "compose/spell_checker.h"

#include <iconv.h>

#include <cstdio>
#include <hunspell/hunspell.hxx>

#include "compose/logic/dictionary.h"
#include "core/ui/worker.h"

namespace {

bool is_utf8(std::string name) {
  for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return name == "UTF-8" || name == "UTF8";
}

// `text` from one encoding to another, whole or not at all.
std::optional<std::string> convert(std::string_view text, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // Four output bytes for each input byte plus eight leaves room for growth: a 3-byte word gets
  // 20.
  std::string out(text.size() * 4 + 8, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  char* put = out.data();
  std::size_t out_left = out.size();
  const std::size_t done = iconv(cd, &in, &in_left, &put, &out_left);
  iconv_close(cd);
  // An unconvertible character gives -1 and leftover input means an incomplete result, so either
  // one discards the whole word.
  if (done == static_cast<std::size_t>(-1) || in_left != 0) return std::nullopt;
  out.resize(out.size() - out_left);
  return out;
}

}  // namespace

SpellChecker::SpellChecker(std::string_view language, const std::filesystem::path& folder)
    : language_(language), folder_(folder) {}

Hunspell* SpellChecker::dictionary() const {
  std::call_once(read_, [this] {
    const std::string dict = compose::dictionary_for(language_);
    const auto aff = folder_ / (dict + ".aff");
    const auto dic = folder_ / (dict + ".dic");
    // With the error code, a folder that cannot be examined counts as having no dictionary instead
    // of throwing.
    std::error_code ec;
    if (std::filesystem::exists(aff, ec) && std::filesystem::exists(dic, ec)) {
      hunspell_ = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
      const std::string& declared = hunspell_->get_dict_encoding();
      if (!declared.empty() && !is_utf8(declared)) encoding_ = declared;
    } else {
      std::fprintf(stderr, "No spell-check dictionary for \"%s\" in %s\n", language_.c_str(),
                   folder_.c_str());
    }
    // Words added while the dictionary was being read are learnt before anyone can add more.
    std::lock_guard lock(added_mutex_);
    // encoding_ is already set here, as to_dictionary() needs. Holding the lock until loaded_ is
    // true means that a concurrent add() either gets its word into this queue or finds the load
    // finished, so no word falls between the two.
    if (hunspell_)
      for (const auto& word : added_)
        if (auto local = to_dictionary(word)) hunspell_->add(*local);
    added_.clear();
    // Set even when no dictionary was found, so that add() stops queueing.
    loaded_ = true;
  });
  return hunspell_.get();
}

bool SpellChecker::loaded() const {
  std::lock_guard lock(added_mutex_);
  return loaded_;
}

void SpellChecker::read_soon(const std::shared_ptr<SpellChecker>& checker) {
  if (!checker || checker->loaded()) return;
  // The lambda's own shared_ptr keeps the checker alive until the worker is done.
  ui::run_worker("spell-check dictionary", [checker] { checker->dictionary(); });
}

SpellChecker::~SpellChecker() = default;

std::shared_ptr<SpellChecker> SpellChecker::with_words(std::string_view language,
                                                       const std::vector<std::string>& words) {
  auto checker = std::make_shared<SpellChecker>(language);
  for (const auto& word : words) checker->add(word);
  return checker;
}

std::optional<std::string> SpellChecker::to_dictionary(std::string_view utf8) const {
  if (encoding_.empty()) return std::string(utf8);
  return convert(utf8, encoding_.c_str(), "UTF-8");
}

std::optional<std::string> SpellChecker::from_dictionary(const std::string& word) const {
  if (encoding_.empty()) return word;
  return convert(word, "UTF-8", encoding_.c_str());
}

bool SpellChecker::check(std::string_view word) const {
  if (word.empty()) return true;
  Hunspell* words = dictionary();
  if (!words) return true;
  const auto local = to_dictionary(word);
  return local && words->spell(*local);
}

std::vector<std::string> SpellChecker::suggest(std::string_view word) const {
  Hunspell* words = dictionary();
  if (!words) return {};
  const auto local = to_dictionary(word);
  if (!local) return {};
  std::vector<std::string> out;
  for (const auto& s : words->suggest(*local))
    if (auto back = from_dictionary(s)) out.push_back(std::move(*back));
  return out;
}

void SpellChecker::add(std::string_view word) {
  if (word.empty()) return;
  {
    // Kept until the dictionary is read, which then learns them all at once.
    std::lock_guard lock(added_mutex_);
    if (!loaded_) {
      added_.emplace_back(word);
      return;
    }
  }
  // Loaded, but without a dictionary: the word can be dropped because check() then accepts
  // everything.
  if (!hunspell_) return;
  if (auto local = to_dictionary(word)) hunspell_->add(*local);
}
