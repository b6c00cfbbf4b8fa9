// The program settings screen without its window: the rows of its lists, the values read back
// from them, the checks of the two templates, and the home-list layout.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/g.h"

namespace accounts {

// ---- Rows of the lists ------------------------------------------------------------------------

inline constexpr std::string_view kNoSounds = "No sounds.";

// One row per entry of `packs` (the folder sounds/packs) in the order the file system lists
// them, then "No sounds.". Throws std::filesystem::filesystem_error when the folder cannot be
// listed.
std::vector<std::string> pack_rows(const std::filesystem::path& packs);

inline constexpr std::array<std::string_view, 2> kStreamOrderRows = {"Newest on top.",
                                                                     "Newest on the bottom."};
inline constexpr std::array<std::string_view, 3> kStreamSpeechRows = {
    "Do not speak stream content as it arrives.",
    "Speak stream content as it arrives, but only if the window is in focus.",
    "Speak stream content as it arrives even if the window is not in focus."};

struct Dictionary {
  std::string_view name;
  std::string_view code;
};
inline constexpr std::array<Dictionary, 6> kDictionaries = {{{"English", "en"},
                                                             {"Spanish", "es"},
                                                             {"French", "fr"},
                                                             {"Portuguese", "pt"},
                                                             {"German", "de"},
                                                             {"Russian", "ru"}}};

inline constexpr std::array<std::string_view, 6> kCommentSorts = {
    "confidence", "controversial", "new", "old", "q&a", "top"};

inline constexpr std::array<std::string_view, 12> kLimitRows = {
    "10", "20", "25", "30", "40", "50", "60", "70", "75", "80", "90", "100"};

// The row that shows a setting's current value, or -1 when none does.
int pack_row(const std::vector<std::string>& rows, std::string_view pack);
int dictionary_row(std::string_view code);
int comment_sort_row(std::string_view sort);
// The sort label whose [sort, time filter] equals the preference's (a text counts as [text,
// none]).
int sort_preference_row(const SortPreference& preference);
int limit_row(int limit);
// A stored number that names a row of a list of `count` rows, or -1.
int number_row(int value, std::size_t count);

// The slider's position for a volume: the integer part of volume × 100, within 0 to 100.
int volume_position(double volume);

// ---- Reading the screen back ------------------------------------------------------------------

// What the screen's controls hold when the user saves. A list is read at its focused row; a list
// without one (its value matched no row and the user did not move in it) gives no value, and
// the setting keeps what it holds.
struct SettingsForm {
  bool markdown = true;
  std::optional<int> sstream;  // focused row of the stream speech list
  std::optional<int> rorder;   // focused row of the stream order list
  std::optional<std::string> limits;
  bool hasmore1 = false;
  bool scrollmode = false;
  bool hasmore2 = false;
  bool craw = false;
  bool virtual_comment_tree = false;
  bool autologin = false;

  bool ctrldown = true;
  std::optional<std::string> commentsort;
  std::optional<std::string> pack;
  bool greet = true;
  bool datapro = false;
  std::string cf;
  bool spc = true;
  bool msp = false;
  bool shw = false;
  bool nr = false;
  std::optional<int> dicts;  // focused row of the dictionary list

  std::string pf;
  bool ast = true;
  std::optional<std::string> sorter;  // the sort label of the focused row
};

// The first failing check of the two templates, in the save's order, or none when both pass:
// a template empty once the blanks (U+0020) at its ends are gone, then one without any "%".
std::optional<std::string> check_formats(std::string_view pf, std::string_view cf);

// The three groups of the save, each assigned in its order. A value that cannot be taken (no
// focused row, a row that is no setting) leaves its setting as it is.
void take_first_group(const SettingsForm& form, Settings& s);   // display, stream, log-in
void take_second_group(const SettingsForm& form, Settings& s);  // sounds, texts, messages
void take_last_group(const SettingsForm& form, Settings& s);    // post line and sorting

// Sets the automatic log-in file for `account`: written with the name when `on`; when off,
// removed only while it names this account, since the box speaks of this account alone. Throws
// on a failure to write or remove it.
void save_autologin(const std::filesystem::path& folder, std::string_view account, bool on);

// ---- The home-list layout ---------------------------------------------------------------------

inline constexpr std::string_view kShown = "Selected - ";
inline constexpr std::string_view kHidden = "Deselected - ";

// The layout list's rows: the entries of `homelist` in order, marked shown, then every other
// possible entry in the order of G::homelistb, marked hidden.
std::vector<std::string> layout_rows(const std::vector<std::string>& homelist);
// The entry a layout row names: the text after its " - ".
std::string layout_entry(std::string_view row);

enum class Toggle { refused, hidden, shown };
// Shows or hides `entry`: a shown entry leaves `homelist`, a hidden one is appended to it.
// "Program Settings." and "Logout." can never be hidden: refused, nothing changes.
Toggle toggle_layout(std::vector<std::string>& homelist, std::string_view entry);
inline constexpr std::string_view kCannotHide =
    "Sorry, you can not hide the following items: Program Settings and Logout.";

// Moves the shown entry at `row` one place up or down, within the shown entries; the new row,
// or none when it cannot move (then nothing changes).
std::optional<std::size_t> move_layout(std::vector<std::string>& homelist, std::size_t row,
                                       bool up);

// ---- The feed's subreddits ------------------------------------------------------------------

// Two names of one subreddit: equal without regard to letter case.
bool same_subreddit(std::string_view a, std::string_view b);
bool feed_holds(const std::vector<std::string>& feed, std::string_view name);

// The subreddits the stream list offers: the subscriptions in Reddit's order, then the feed's
// subreddits that are not among them, in the feed's order.
std::vector<std::string> stream_choices(const std::vector<std::string>& subscribed,
                                        const std::vector<std::string>& feed);
// A row as the list is filled ("Selected - Blind") and as a toggle leaves it ("Selected Blind").
std::string stream_row(std::string_view name, bool in_feed);
std::string toggled_stream_row(std::string_view name, bool in_feed);

}  // namespace accounts
