/*
 * Works on texts held as code points: splits them into blank-separated words, cleans those for a
 * spell checker, finds the word at a position, corrects whole words and supplies the strings of
 * the markdown menu. UTF-8 enters through to_u32 and leaves through to_utf8, so a position in
 * between counts characters and not bytes. Splitting and trimming work on views of a text, and the
 * functions open to callers copy their words into strings of their own. The one shared state is a
 * locale made on first use.
 */
#include "compose/logic/spelling.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>

#include "core/g.h"
#include "text/strings.h"
#include "text/webhandler_utf.h"

namespace compose {
namespace {

// Unicode character classes without touching the program's own locale; null when the system
// has no UTF-8 locale, and then every character beyond ASCII counts as a letter.
locale_t unicode_locale() {
  // Made once, on the first call, and kept from then on, so callers must not free the handle.
  static const locale_t loc = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (!l) l = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", static_cast<locale_t>(0));
    return l;
  }();
  return loc;
}

// ASCII is answered without the locale, 'A' (65) becoming 'a' (97). With no locale, characters
// beyond ASCII come back unchanged.
char32_t lower(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  locale_t loc = unicode_locale();
  return loc ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), loc)) : c;
}

std::u32string_view trim(std::u32string_view s, std::u32string_view chars) {
  const auto first = s.find_first_not_of(chars);
  // A text made only of `chars` ends here, so the subtraction below has two real positions:
  // trimming blanks from "  ab " finds 2 and 3 and keeps two characters.
  if (first == std::u32string_view::npos) return {};
  const auto last = s.find_last_not_of(chars);
  return s.substr(first, last - first + 1);
}

std::u32string delete_table_chars(const DeletionTable& table, std::u32string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (char32_t c : s)
    if (!table.removes(c)) out += c;
  return out;
}

// Splits at every `sep`; n separators give n + 1 pieces.
std::vector<std::u32string_view> split(std::u32string_view s, char32_t sep) {
  // The pieces are views into `s`, whose text must outlive them. An empty `s` gives one empty
  // piece, so the result is never empty.
  std::vector<std::u32string_view> pieces;
  std::size_t start = 0;
  for (;;) {
    const auto at = s.find(sep, start);
    if (at == std::u32string_view::npos) {
      pieces.push_back(s.substr(start));
      return pieces;
    }
    pieces.push_back(s.substr(start, at - start));
    start = at + 1;
  }
}

// The piece of `pieces` (joined by one separator each) whose span, both ends included, holds
// `position`; none when the position lies beyond them all.
std::optional<std::u32string_view> piece_at(const std::vector<std::u32string_view>& pieces,
                                            long position, long* piece_start = nullptr) {
  long start = 0;
  for (auto piece : pieces) {
    const long length = static_cast<long>(piece.size());
    // Where two spans meet, the separator's own position belongs to the earlier piece: in "ab cd",
    // position 2 gives "ab" and position 3 gives "cd".
    if (position >= start && position <= start + length) {
      if (piece_start) *piece_start = start;
      return piece;
    }
    start += length + 1;
  }
  return std::nullopt;
}

}  // namespace

std::u32string to_u32(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  // The loop header has no step because next moves `i` past the bytes it reads.
  for (std::size_t i = 0; i < utf8.size();) out += webhandler::utf::next(utf8, i);
  return out;
}

std::string to_utf8(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) text::append_utf8(out, c);
  return out;
}

std::vector<std::u32string> check_pieces(std::u32string_view text) {
  std::u32string flat;
  flat.reserve(text.size());
  for (char32_t c : text) {
    // Dropped before the line feed becomes a blank, so "a\r\nb" gives the pieces "a" and "b" with
    // no stray carriage return on the first.
    if (c == U'\r') continue;
    flat += c == U'\n' ? U' ' : c;
  }
  std::vector<std::u32string> pieces;
  for (auto piece : split(flat, U' ')) pieces.emplace_back(piece);
  return pieces;
}

std::u32string clean_word(const DeletionTable& table, std::u32string_view piece) {
  // `word` stays a view into `kept` through the trims, so the result has to be copied out before
  // `kept` ends.
  const std::u32string kept = delete_table_chars(table, piece);
  std::u32string_view word = kept;
  word = trim(word, U"\n");
  word = trim(word, U"\r");
  word = trim(word, U" ");
  return std::u32string(word);
}

std::u32string last_typed_word(const DeletionTable& table, std::u32string_view text) {
  const auto blank = text.rfind(U' ');
  std::u32string_view piece = blank == std::u32string_view::npos ? text : text.substr(blank + 1);
  if (piece.find(U'\n') != std::u32string_view::npos) {
    const auto lines = split(piece, U'\n');
    // A piece that holds a line feed splits into at least two lines, so size() - 2 is a valid
    // index: "one\n" gives "one" and "", and "one" is taken.
    piece = lines.back().empty() ? lines[lines.size() - 2] : lines.back();
  }
  return std::u32string(trim(delete_table_chars(table, piece), U" "));
}

std::u32string word_at(const DeletionTable& table, std::u32string_view text, long caret) {
  long line_start = 0;
  const auto line = piece_at(split(text, U'\n'), caret, &line_start);
  if (!line) return {};
  // The caret counts from the start of the text, so the line's start is taken off to get the
  // column: in "ab\ncd ef", caret 6 is column 3 of the second line, which gives "ef".
  const auto word = piece_at(split(*line, U' '), caret - line_start);
  return word ? delete_table_chars(table, *word) : std::u32string();
}

bool is_letter_or_digit(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  locale_t loc = unicode_locale();
  return !loc || iswalnum_l(static_cast<wint_t>(c), loc);
}

std::optional<std::u32string> replace_word(std::u32string_view text, std::u32string_view word,
                                           std::u32string_view replacement) {
  // An empty word would match at every position, so it is refused before the search.
  if (word.empty() || word == replacement) return std::nullopt;
  std::u32string out;
  bool changed = false;
  std::size_t done = 0;
  // Replacing "th" by "the" in "th this": the match at 0 is whole and sets `done` to 2, the match
  // at 3 is followed by 'i' and stays, and the tail " this" completes "the this".
  for (auto at = text.find(word); at != std::u32string_view::npos; at = text.find(word, at + 1)) {
    // The search moves on by one character, so it can find a match that overlaps the part just
    // replaced; that part is already written and must not be copied twice.
    if (at < done) continue;
    const std::size_t end = at + word.size();
    // The neighbours are read from the original text, so a replacement cannot change whether a
    // later match counts as whole.
    const bool whole = (at == 0 || !is_letter_or_digit(text[at - 1])) &&
                       (end == text.size() || !is_letter_or_digit(text[end]));
    if (!whole) continue;
    out.append(text.substr(done, at - done));
    out.append(replacement);
    done = end;
    changed = true;
  }
  if (!changed) return std::nullopt;
  out.append(text.substr(done));
  return out;
}

std::vector<std::string> sorted_suggestions(std::vector<std::string> suggestions) {
  auto key = [](const std::string& s) {
    std::u32string k = to_u32(s);
    for (char32_t& c : k) c = lower(c);
    return k;
  };
  // Stable, so suggestions that differ only in case, such as "Polish" and "polish", keep the order
  // they came in.
  std::stable_sort(suggestions.begin(), suggestions.end(),
                   [&](const std::string& a, const std::string& b) { return key(a) < key(b); });
  return suggestions;
}

std::vector<std::string> markdown_menu_rows(bool word_unknown) {
  std::vector<std::string> rows;
  if (word_unknown) rows.emplace_back("Suggestions...");
  for (int level = 1; level <= 6; ++level)
    rows.push_back("Heading Level " + std::to_string(level) + ".");
  rows.emplace_back("Link.");
  rows.emplace_back("Block Quote.");
  return rows;
}

std::optional<std::string> markdown_for_row(std::string_view label) {
  if (label == "Block Quote.") return "> ";
  if (label.find("Heading Level") != std::string_view::npos && label.size() >= 2 &&
      label.back() == '.') {
    // The level is the character before the final period: "Heading Level 3." gives '3', hence "###
    // ". The labels of markdown_menu_rows must keep this form.
    const char digit = label[label.size() - 2];
    if (digit >= '1' && digit <= '9') return std::string(digit - '0', '#') + " ";
  }
  return std::nullopt;
}

std::string markdown_link(std::string_view destination, std::string_view text) {
  return "[" + std::string(text) + "](" + std::string(destination) + ")";
}

std::string check_summary(int corrections) {
  return "Spell check complete. A total of " + std::to_string(corrections) +
         " corrections were mmade.";
}

}  // namespace compose
