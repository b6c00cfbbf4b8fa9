/*
 * Creates the single global state object and implements its parts: the punctuation filter, the
 * default home list, the reset and the wording of moderation actions. The filter is a table filled
 * once in the constructor and then consulted for each byte of a word. A reset assigns fresh values
 * over the settings, session and screen state without replacing the object itself. Action codes
 * are turned into words by a linear search of a constant table, with the code itself as the
 * fallback.
 */
#include "core/g.h"

#include <algorithm>

// The object is allocated once and not deleted here, so its destructor does not run at exit, when
// other static objects or threads might still refer to it.
G& g = *new G;

// Marks the printable ASCII characters from "!" (0x21) to "~" (0x7e) that are neither letters nor
// digits, then carriage return and line feed. Space (0x20) and tab lie outside the loop and are
// not marked, so words stay separated.
DeletionTable::DeletionTable() {
  for (char c = 0x21; c < 0x7f; ++c) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit) deleted_[static_cast<unsigned char>(c)] = true;
  }
  deleted_['\r'] = true;
  deleted_['\n'] = true;
}

// Copies the bytes that the table does not mark, in their order. For example, "don't stop!"
// followed by a line feed becomes "dont stop". A word made up of punctuation alone gives an empty
// string.
std::string DeletionTable::apply(std::string_view word) const {
  std::string out;
  out.reserve(word.size());
  // Bytes of multi-byte UTF-8 sequences are all >= 0x80 and are kept whole.
  for (char c : word) {
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would otherwise be negative
    // and could not serve as a table index.
    if (!removes(static_cast<unsigned char>(c))) out += c;
  }
  return out;
}

std::vector<std::string> Settings::default_homelist() {
  return {"My Profile.",       "Inbox.",           "Friends.",   "Drafts.",
          "My Subscriptions.", "Subreddits.",      "Redditors.", "Web Preferences.",
          "Program Settings.", "Paste post link.", "Logout."};
}

// Each part is overwritten by a default-constructed value, while `g` keeps referring to the same
// object. The three assignments are separate steps, not one atomic change.
void G::reset() {
  settings() = Settings{};
  session() = Session{};
  screens() = ScreenState{};
}

// Builds a new vector from `homelistb`, so the caller may reorder or shorten the result without
// touching the source list.
std::vector<std::string> G::full_homelist() { return {homelistb.begin(), homelistb.end()}; }

// Matches the whole code, case included: "lock" gives "locked". An unknown code comes back
// unchanged, and the returned view then points into the caller's characters, so these must outlive
// the result.
std::string_view G::action_words(std::string_view code) {
  auto it = std::find_if(actions.begin(), actions.end(),
                         [&](const auto& entry) { return entry.first == code; });
  return it == actions.end() ? code : it->second;
}

// The size is part of the type, so a new entry needs a higher count as well. Order has no effect
// on the result as long as codes are unique; with duplicates the first one would win.
const std::array<std::pair<std::string_view, std::string_view>, 77> G::actions = {{
    {"banuser", "banned user"},
    {"unbanuser", "unbanned user"},
    {"spamlink", "spammed link"},
    {"removelink", "removed link"},
    {"approvelink", "approved link"},
    {"spamcomment", "spammed comment"},
    {"removecomment", "removed comment"},
    {"approvecomment", "approved comment"},
    {"addmoderator", "added moderator"},
    {"showcomment", "showed comment"},
    {"invitemoderator", "invited moderator"},
    {"uninvitemoderator", "uninvited moderator"},
    {"acceptmoderatorinvite", "accepted moderator invite"},
    {"removemoderator", "removed moderator"},
    {"addcontributor", "added contributor"},
    {"removecontributor", "removed contributor"},
    {"editsettings", "edited settings"},
    {"editflair", "edited flair"},
    {"distinguish", "distinguished"},
    {"marknsfw", "marked as NSFW"},
    {"wikibanned", "banned from wiki"},
    {"wikicontributor", "added as wiki contributor"},
    {"request_assistance", "Request for assistance"},
    {"wikiunbanned", "unbanned from wiki"},
    {"wikipagelisted", "listed on wiki page"},
    {"removewikicontributor", "removed as wiki contributor"},
    {"wikirevise", "revised wiki"},
    {"wikipermlevel", "set wiki perm level"},
    {"ignorereports", "ignored reports"},
    {"unignorereports", "unignored reports"},
    {"setpermissions", "set permissions"},
    {"setsuggestedsort", "set suggested sort"},
    {"sticky", "stickied"},
    {"unsticky", "unstickied"},
    {"setcontestmode", "set contest mode"},
    {"unsetcontestmode", "unset contest mode"},
    {"lock", "locked"},
    {"unlock", "unlocked"},
    {"muteuser", "muted user"},
    {"unmuteuser", "unmuted user"},
    {"createrule", "created rule"},
    {"editrule", "edited rule"},
    {"reorderrules", "reordered rules"},
    {"deleterule", "deleted rule"},
    {"spoiler", "marked as spoiler"},
    {"unspoiler", "unmarked as spoiler"},
    {"modmail_enrollment", "enrolled in modmail"},
    {"community_styling", "set community styling"},
    {"community_widgets", "set community widgets"},
    {"markoriginalcontent", "marked as original content"},
    {"collections", "managed collections"},
    {"events", "managed events"},
    {"hidden_award", "awarded hidden award"},
    {"add_community_topics", "added community topics"},
    {"remove_community_topics", "removed community topics"},
    {"create_scheduled_post", "created scheduled post"},
    {"edit_scheduled_post", "edited scheduled post"},
    {"delete_scheduled_post", "deleted scheduled post"},
    {"submit_scheduled_post", "submitted scheduled post"},
    {"edit_post_requirements", "edited post requirements"},
    {"invitesubscriber", "invited subscriber"},
    {"submit_content_rating_survey", "submitted content rating survey"},
    {"adjust_post_crowd_control_level", "adjusted post crowd control level"},
    {"enable_post_crowd_control_filter", "enabled post crowd control filter"},
    {"disable_post_crowd_control_filter", "disabled post crowd control filter"},
    {"deleteoverriddenclassification", "deleted overridden classification"},
    {"overrideclassification", "overrode classification"},
    {"reordermoderators", "reordered moderators"},
    {"snoozereports", "snoozed reports"},
    {"unsnoozereports", "unsnoozed reports"},
    {"addnote", "added note"},
    {"deletenote", "deleted note"},
    {"addremovalreason", "added removal reason"},
    {"createremovalreason", "created removal reason"},
    {"updateremovalreason", "updated removal reason"},
    {"deleteremovalreason", "deleted removal reason"},
    {"reorderremovalreason", "reordered removal reasons"},
}};
