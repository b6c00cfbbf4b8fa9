/*
 * Supplies the choices and wordings of the moderator dialogs as plain data. Functions that build
 * rows are paired with ones that read them back: mod_menu gives the actions that mark_confirmation
 * words, and ban_days parses the rows of ban_durations. Notes go through note_word, whose table
 * lookup throws on an unknown label, so note_lines gives either all its lines or none. Apart from
 * the duration list, which is built once, no state is kept.
 */
#include "moderation/logic/mod_choices.h"

#include <charconv>
#include <stdexcept>

#include "text/format.h"

namespace moderation {

// Each of the last four rows offers the opposite of the post's present state, so an nsfw post gets
// mark_sfw. The state is read from `post` as passed in, and a menu built from an outdated record
// offers outdated marks.
std::vector<ModMenuRow> mod_menu(const reddit::Thing& post) {
  // A distinction of any kind counts, and only null or a missing field is none.
  const bool distinguished = post.has("distinguished");
  const bool nsfw = post.boolean("over_18");
  const bool spoiler = post.boolean("spoiler");
  const bool original = post.boolean("is_original_content");
  return {
      {ModAction::remove, "Remove."},
      {ModAction::ban, "Ban author."},
      {ModAction::note, "Create note."},
      {ModAction::suggest_sort, "Suggest sort mode."},
      distinguished ? ModMenuRow{ModAction::undistinguish, "Remove moderator distinction."}
                    : ModMenuRow{ModAction::distinguish, "Add moderator distinction."},
      nsfw ? ModMenuRow{ModAction::mark_sfw, "Mark as Safe for Work."}
           : ModMenuRow{ModAction::mark_nsfw, "Mark as Not Safe for Work."},
      spoiler ? ModMenuRow{ModAction::unspoiler, "Mark as not containing spoilers."}
              : ModMenuRow{ModAction::spoiler, "Mark as containing spoilers."},
      original ? ModMenuRow{ModAction::not_original, "Mark as not being original."}
               : ModMenuRow{ModAction::original, "Mark as being original."},
  };
}

std::string_view mark_confirmation(ModAction action) {
  switch (action) {
    case ModAction::distinguish:
      return "This post now has the moderator distinction.";
    case ModAction::undistinguish:
      return "This post no longer has the moderator distinction.";
    case ModAction::mark_sfw:
      return "The post is now safe for work.";
    case ModAction::mark_nsfw:
      return "The post is now not safe for work.";
    case ModAction::unspoiler:
      return "The post is now no longer shown as containing spoilers";
    case ModAction::spoiler:
      return "The post is now shown as containing spoilers";
    case ModAction::not_original:
      return "The post is now shown as not being original";
    case ModAction::original:
      return "The post is now shown as being original.";
    default:
      return {};
  }
}

// The loop runs on after a match, so the last equal row wins. With the rows "None", "top", "new",
// a current "new" gives 2 and no current value gives 0.
long marked_row(const std::vector<std::string>& rows, const std::optional<std::string>& current) {
  long marked = -1;
  for (size_t i = 0; i < rows.size(); ++i)
    if (current ? rows[i] == *current : rows[i] == "None") marked = static_cast<long>(i);
  return marked;
}

const std::vector<std::string>& ban_durations() {
  // Built on the first call and shared by later ones, so the returned reference stays valid. The
  // count is 1 + 27 + 6 = 34 rows.
  static const std::vector<std::string> rows = [] {
    std::vector<std::string> out{"permanent"};
    for (int days = 1; days <= 27; ++days) out.push_back(std::to_string(days) + "  days");
    for (const char* longer : {"56", "112", "150", "200", "300", "400"})
      out.push_back(std::string(longer) + " days");
    return out;
  }();
  return rows;
}

std::optional<int> ban_days(std::string_view row) {
  // Without a blank, find gives npos and substr takes the whole row. Cutting at the first blank
  // makes "27  days" and "56 days" parse alike, to 27 and 56.
  const std::string_view word = row.substr(0, row.find(' '));
  int days = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), days);
  // The whole word must be a number: "permanent" fails at its first letter, "12x" stops before its
  // end, and a number too large for an int reports an error.
  if (error != std::errc() || end != word.data() + word.size() || word.empty()) return std::nullopt;
  return days;
}

// An empty or missing name counts as deleted, just like Reddit's "[deleted]" placeholder.
std::optional<std::string> author_of(const reddit::Thing& item) {
  std::string name = item.str("author");
  if (name.empty() || name == "[deleted]") return std::nullopt;
  return name;
}

std::string_view note_word(const std::optional<std::string>& label) {
  for (const NoteLabel& entry : kNoteLabels)
    if (entry.api.has_value() == label.has_value() && (!label || *entry.api == *label))
      return entry.word;
  throw std::out_of_range("A mod note has the unknown category " + label.value_or("") + ".");
}

std::vector<std::string> note_lines(const std::vector<reddit::ModNote>& notes) {
  std::vector<std::string> out;
  for (size_t i = 0; i < notes.size(); ++i) {
    const reddit::ModNote& n = notes[i];
    // Notes are numbered from 1 by their place in the vector, so the number is not an identifier
    // of the note.
    out.push_back("Note " + std::to_string(i + 1) + ": Category: " + std::string(note_word(n.label)) +
                  ", Moderator: " + text::format_author(nlohmann::json(n.moderator)) + ": " +
                  n.note);
  }
  return out;
}

}  // namespace moderation
