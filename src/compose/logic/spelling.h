// What the editors' spell check and markdown menu do to a text, without a window: which words a
// check walks, which word the caret stands on, whole-word corrections and the menu's rows.
// Texts are code points, as a text control counts its positions (one per line break).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DeletionTable;

namespace compose {

std::u32string to_u32(std::string_view utf8);
std::string to_utf8(std::u32string_view text);

// The pieces that F7 walks: every line feed read as a blank, carriage returns dropped, then
// split at each single blank (two blanks in a row give an empty piece).
std::vector<std::u32string> check_pieces(std::u32string_view text);

// A piece made ready for the checker: the table's characters deleted, then line feeds, carriage
// returns and blanks trimmed from both ends.
std::u32string clean_word(const DeletionTable& table, std::u32string_view piece);

// The word that check-as-you-type tests before a blank or line break is typed: the part after
// the last blank of the whole text (wherever the caret is), its last line (or the line before
// when the last is empty), cleaned with the table and trimmed of blanks.
std::u32string last_typed_word(const DeletionTable& table, std::u32string_view text);

// The word the caret stands on, for the markdown menu: the caret's line, then the blank-split
// piece of that line whose span (both ends included) holds the caret's column, with the table's
// characters deleted. Empty on an empty line or between two blanks.
std::u32string word_at(const DeletionTable& table, std::u32string_view text, long caret);

// Replaces `word` by `replacement` wherever it stands whole: case-sensitive, with no letter or
// digit right before or after it, so a correction of "th" leaves "this" alone. Nothing when the
// text would not change.
std::optional<std::u32string> replace_word(std::u32string_view text, std::u32string_view word,
                                           std::u32string_view replacement);

// Letters and digits in any script, as the correction's word boundary sees them.
bool is_letter_or_digit(char32_t c);

// The checker's suggestions in the order the suggestion list shows them: by their lower-case
// forms, character code by character code.
std::vector<std::string> sorted_suggestions(std::vector<std::string> suggestions);

// The rows of the body's context menu; "Suggestions..." first when the word at the caret is
// not known.
std::vector<std::string> markdown_menu_rows(bool word_unknown);

// What a menu row writes at the caret; nothing for "Link." (asked for first) and
// "Suggestions...".
std::optional<std::string> markdown_for_row(std::string_view label);

// The markdown of a link from its two answers, either of which may be empty.
std::string markdown_link(std::string_view destination, std::string_view text);

// The box that ends an F7 check.
std::string check_summary(int corrections);

}  // namespace compose
