// What the moderator dialogs and the post screen's moderator menu offer, without a window: the
// menu's rows, the suggested sorts, the ban durations, the note categories and the note lines.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reddit/mod_actions.h"
#include "reddit/thing.h"

namespace moderation {

// ---- The post screen's "Moderator Actions." menu ----
enum class ModAction {
  remove,
  ban,
  note,
  suggest_sort,
  distinguish,
  undistinguish,
  mark_sfw,
  mark_nsfw,
  unspoiler,
  spoiler,
  not_original,
  original,
};
struct ModMenuRow {
  ModAction action;
  std::string label;
};
// The eight rows for `post` as it was fetched: the four dialogs, then the four marks, each
// worded by the post's state.
std::vector<ModMenuRow> mod_menu(const reddit::Thing& post);
// What "All done." says after a mark; empty for the rows that open a dialog.
std::string_view mark_confirmation(ModAction action);

// ---- The list picker ----
// The suggested comment sorts, in the picker's order; "blank" takes the suggestion away.
inline constexpr std::array<std::string_view, 8> kSortModes = {
    "confidence", "top", "new", "controversial", "old", "random", "qa", "blank"};
// The row the picker starts on: the last row equal to `current`, or the row "None" when there
// is no current value; -1 when none is.
long marked_row(const std::vector<std::string>& rows, const std::optional<std::string>& current);

// ---- The ban dialog ----
// The 34 durations in the list's order: "permanent", "1  days" to "27  days" (two blanks),
// then "56 days" to "400 days".
const std::vector<std::string>& ban_durations();
// The days of a duration row (its first word), none for "permanent" or a row that is no number.
std::optional<int> ban_days(std::string_view row);

// ---- Mod notes ----
struct NoteLabel {
  std::optional<std::string_view> api;  // what Reddit takes, none for "No Category"
  std::string_view word;                // what the user reads
};
inline constexpr std::array<NoteLabel, 9> kNoteLabels = {{
    {"ABUSE_WARNING", "Abuse Warning"},
    {"BAN", "Ban"},
    {"BOT_BAN", "Bot Ban"},
    {"HELPFUL_USER", "Helpful User"},
    {"PERMA_BAN", "Perma Ban"},
    {"SOLID_CONTRIBUTOR", "Solid Contributer"},
    {"SPAM_WARNING", "Spam Warning"},
    {"SPAM_WATCH", "Spam Watch"},
    {std::nullopt, "No Category"},
}};
// The name of a post's or comment's author; none when the account is deleted.
std::optional<std::string> author_of(const reddit::Thing& item);
// The word of an API label ("No Category" for none). Throws std::out_of_range for a label
// the table lacks.
std::string_view note_word(const std::optional<std::string>& label);
// "Note 1: Category: Helpful User, Moderator: alice: kind", one line per note in order.
// Throws std::out_of_range when a note's label is not in the table.
std::vector<std::string> note_lines(const std::vector<reddit::ModNote>& notes);

}  // namespace moderation
