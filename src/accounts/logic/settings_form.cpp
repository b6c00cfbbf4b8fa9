/*
 * Translates between a Settings object and the rows, texts and positions its screen shows. The row
 * lookups share one convention, -1 for no match, which the take functions also use to reject a
 * focused row outside its list. A filled SettingsForm goes through the three take functions, each
 * of which overwrites its own share of the Settings passed in. The layout and feed helpers work on
 * the caller's vectors; the code keeps no state of its own, though layout_rows reads the shared
 * G::homelistb.
 */
#include "accounts/logic/settings_form.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "accounts/logic/account_files.h"
#include "core/logic/sorts.h"

namespace accounts {
namespace {

template <class Rows>
int row_of(const Rows& rows, std::string_view value) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i] == value) return static_cast<int>(i);
  return -1;
}

std::string_view trim_blanks(std::string_view text) {
  // An all-blank text has to leave here, because substr with npos as its start would throw. For "
  // ab " first is 2 and the last non-blank is 3, so the length is 3 - 2 + 1 = 2. The result is a
  // view into the caller's text.
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::optional<int> decimal(std::string_view text) {
  int value = 0;
  // from_chars skips no blanks and takes no plus sign, and the end check demands that the whole
  // text was used. So "25" gives 25, while "", " 25", "25x" and a number too large for int give
  // none.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool is_shown_only(std::string_view entry) {
  return entry == "Program Settings." || entry == "Logout.";
}

// Changes only the ASCII letters A to Z, whatever the locale; other bytes pass unchanged.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::vector<std::string> pack_rows(const std::filesystem::path& packs) {
  std::vector<std::string> rows;
  for (const auto& entry : std::filesystem::directory_iterator(packs))
    rows.push_back(entry.path().filename().string());
  // Added after the loop, so the list has this row even when the folder is empty.
  rows.emplace_back(kNoSounds);
  return rows;
}

int pack_row(const std::vector<std::string>& rows, std::string_view pack) {
  return row_of(rows, pack);
}

int dictionary_row(std::string_view code) {
  for (std::size_t i = 0; i < kDictionaries.size(); ++i)
    if (kDictionaries[i].code == code) return static_cast<int>(i);
  return -1;
}

int comment_sort_row(std::string_view sort) { return row_of(kCommentSorts, sort); }

int sort_preference_row(const SortPreference& preference) {
  // Both sides must have the same shape before their fields are compared, so a preference held as
  // plain text is turned into a pair first.
  const SortPreference wanted = preference.as_pair();
  for (std::size_t i = 0; i < listings::kSortLabels.size(); ++i) {
    const SortPreference row = listings::convert_choice(listings::kSortLabels[i]);
    if (row.sort == wanted.sort && row.time_filter == wanted.time_filter)
      return static_cast<int>(i);
  }
  return -1;
}

// Compares as text, since the rows are texts: 25 becomes "25" and gives row 2, while 33 gives -1.
int limit_row(int limit) { return row_of(kLimitRows, std::to_string(limit)); }

int number_row(int value, std::size_t count) {
  // The sign is tested before the cast, which would turn a negative number into a huge one. With a
  // count of 3, the values 0 to 2 come back unchanged and 3 gives -1.
  return value >= 0 && static_cast<std::size_t>(value) < count ? value : -1;
}

int volume_position(double volume) {
  if (!(volume > 0)) return 0;  // also a value that is not a number
  // The cap is applied before the cast, because converting a double beyond int's range is
  // undefined. A volume of 0.555 gives 55, and 1.7 gives 100.
  return static_cast<int>(std::min(100.0, std::trunc(volume * 100)));
}

std::optional<std::string> check_formats(std::string_view pf, std::string_view cf) {
  // Emptiness is tested for both templates before either is searched for "%", so a blank comment
  // format is reported ahead of a post format without one.
  if (trim_blanks(pf).empty()) return "Something for post format is required.";
  if (trim_blanks(cf).empty()) return "Something for comment format is required.";
  if (pf.find('%') == std::string_view::npos) {
    return "If you don't use any of the substitions in post format, you won't be able to tell "
           "what the post is.";
  }
  if (cf.find('%') == std::string_view::npos) {
    return "If you don't use any of the substitions in comment format, you won't be able to "
           "tell what the comment is.";
  }
  return std::nullopt;
}

void take_first_group(const SettingsForm& form, Settings& s) {
  s.mode = form.markdown;
  if (form.sstream && number_row(*form.sstream, kStreamSpeechRows.size()) >= 0)
    s.speaksome = *form.sstream;
  if (form.rorder && number_row(*form.rorder, kStreamOrderRows.size()) >= 0)
    s.streamorder = *form.rorder;
  if (form.limits) {
    // Text that is not a whole number leaves the old limit in place.
    if (auto limit = decimal(*form.limits)) s.limit = *limit;
  }
  s.hasmore1 = form.hasmore1;
  s.doomscroll = form.scrollmode;
  s.hasmore2 = form.hasmore2;
  s.crawview = form.craw;
  s.virtual_comment_tree = form.virtual_comment_tree;
  s.autologin = form.autologin;
}

void take_second_group(const SettingsForm& form, Settings& s) {
  s.ctrldown = form.ctrldown;
  if (form.commentsort) s.comment_sort = *form.commentsort;
  if (form.pack) s.pack = *form.pack;
  s.greeting = form.greet;
  s.log_ok = form.datapro;
  s.comment_format = form.cf;
  s.spc = form.spc;
  s.msp = form.msp;
  s.show_windows_notes = form.shw;
  s.sml = form.nr;
  // The setting holds the code, not the row number: row 2 is stored as "fr". The range check must
  // come first, as it keeps the index inside the array.
  if (form.dicts && number_row(*form.dicts, kDictionaries.size()) >= 0)
    s.dict = std::string(kDictionaries[static_cast<std::size_t>(*form.dicts)].code);
}

void take_last_group(const SettingsForm& form, Settings& s) {
  s.postformat = form.pf;
  s.always_show_sticky = form.ast;
  // The label is looked up first, so convert_choice is called only with one of the known sort
  // labels.
  if (form.sorter && row_of(listings::kSortLabels, *form.sorter) >= 0)
    s.sort_preference = listings::convert_choice(std::string_view(*form.sorter));
}

void save_autologin(const std::filesystem::path& folder, std::string_view account, bool on) {
  if (on) {
    write_autologin(folder, account);
  } else if (autologin_names(folder, account)) {
    remove_autologin(folder);
  }
}

std::vector<std::string> layout_rows(const std::vector<std::string>& homelist) {
  std::vector<std::string> rows;
  for (const auto& entry : homelist) rows.push_back(std::string(kShown) + entry);
  for (std::string_view entry : G::homelistb) {
    // Leaves out entries already listed as shown, so that no entry appears under both marks.
    if (std::find(homelist.begin(), homelist.end(), entry) == homelist.end())
      rows.push_back(std::string(kHidden) + std::string(entry));
  }
  return rows;
}

std::string layout_entry(std::string_view row) {
  // Cuts at the first " - ", so an entry that contains one itself stays whole: "Selected - A - B"
  // gives "A - B". A row without the separator is returned as it is.
  const auto dash = row.find(" - ");
  return std::string(dash == std::string_view::npos ? row : row.substr(dash + 3));
}

Toggle toggle_layout(std::vector<std::string>& homelist, std::string_view entry) {
  if (is_shown_only(entry)) return Toggle::refused;
  const auto found = std::find(homelist.begin(), homelist.end(), entry);
  if (found != homelist.end()) {
    homelist.erase(found);
    return Toggle::hidden;
  }
  // A re-shown entry does not get its old place back: hiding and showing A in A, B, C leaves B, C,
  // A.
  homelist.emplace_back(entry);
  return Toggle::shown;
}

std::optional<std::size_t> move_layout(std::vector<std::string>& homelist, std::size_t row,
                                       bool up) {
  if (up) {
    // Row 0 is ruled out before row - 1 could wrap around. Rows from homelist.size() on are the
    // hidden ones in layout_rows, and they have no place to swap.
    if (row == 0 || row >= homelist.size()) return std::nullopt;
    std::swap(homelist[row - 1], homelist[row]);
    return row - 1;
  }
  if (row + 1 >= homelist.size()) return std::nullopt;
  std::swap(homelist[row], homelist[row + 1]);
  return row + 1;
}

bool same_subreddit(std::string_view a, std::string_view b) {
  // The sizes must be compared first, since this form of std::equal reads as many characters from
  // b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return lower(x) == lower(y); });
}

bool feed_holds(const std::vector<std::string>& feed, std::string_view name) {
  return std::any_of(feed.begin(), feed.end(),
                     [&](const std::string& f) { return same_subreddit(f, name); });
}

std::vector<std::string> stream_choices(const std::vector<std::string>& subscribed,
                                        const std::vector<std::string>& feed) {
  std::vector<std::string> choices = subscribed;
  for (const auto& name : feed)
    if (!feed_holds(choices, name)) choices.push_back(name);
  return choices;
}

std::string stream_row(std::string_view name, bool in_feed) {
  return std::string(in_feed ? kShown : kHidden) + std::string(name);
}

std::string toggled_stream_row(std::string_view name, bool in_feed) {
  // Has no " - ", unlike stream_row, so layout_entry would not split such a row.
  return std::string(in_feed ? "Selected " : "Deselected ") + std::string(name);
}

}  // namespace accounts
