// A moderator's single actions on a post or comment, bans and mod notes: one request each.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reddit/client.h"
#include "reddit/thing.h"

namespace reddit {

// POST api/distinguish/ with how = "yes" (the moderator distinction) or "no".
void distinguish(Client& client, std::string_view fullname, bool on);
// POST api/marknsfw/ or api/unmarknsfw/.
void mark_nsfw(Client& client, std::string_view fullname, bool on);
// POST api/spoiler/ or api/unspoiler/.
void mark_spoiler(Client& client, std::string_view fullname, bool on);
// POST api/set_original_content: the post's id without its kind, its full name, the new state,
// executed = false and r = the post's subreddit.
void set_original_content(Client& client, const Post& post, bool on);
// POST api/set_suggested_sort/ with the sort's word; "blank" takes the suggestion away.
void set_suggested_sort(Client& client, std::string_view fullname, std::string_view sort);

// POST api/remove/: removes the item as a moderator, as spam when `spam`.
void remove(Client& client, std::string_view fullname, bool spam);
// The form field "json" of api/v1/modactions/removal_reasons: {"item_ids": [fullname],
// "mod_note": note, "reason_id": the reason's id or null}.
std::string removal_reason_json(std::string_view fullname, std::string_view mod_note,
                                const std::optional<std::string>& reason_id);
// POST api/v1/modactions/removal_reasons: the note and reason of a removal.
void add_removal_reason(Client& client, std::string_view fullname, std::string_view mod_note,
                        const std::optional<std::string>& reason_id);

// POST r/{sr}/api/friend/ with type = banned: `days` none for a permanent ban, which sends no
// duration at all.
void ban(Client& client, std::string_view sr, std::string_view name, std::string_view reason,
         std::optional<int> days);

// A mod note as Reddit reads it back.
struct ModNote {
  std::optional<std::string> label;  // an API label ("HELPFUL_USER"), none for no category
  std::string note;
  std::string moderator;  // who wrote it (Reddit's "operator")
};
// POST api/mod/notes: a note about `user` in `sr`; no label field without a label.
void add_mod_note(Client& client, std::string_view sr, std::string_view user, std::string_view note,
                  const std::optional<std::string>& label);
// GET api/mod/notes/recent: the latest note about `user` in `sr`, in a list of at most one
// (Reddit answers null in the list when there is none).
std::vector<ModNote> recent_mod_notes(Client& client, std::string_view sr, std::string_view user);
// The notes of such a reply (exposed for tests).
std::vector<ModNote> mod_notes_of(const nlohmann::json& reply);

// --- The moderator's and the author's actions of a post's or comment's menu ---
// POST api/distinguish/ with `how` as the picker gives it ("yes", "admin", "special", or "no"
// to take the distinction away); no sticky field.
void distinguish_as(Client& client, std::string_view fullname, std::string_view how);
// POST api/ignore_reports/ or api/unignore_reports/.
void ignore_reports(Client& client, std::string_view fullname, bool ignore);
// POST api/lock/ or api/unlock/.
void lock(Client& client, std::string_view fullname, bool locked);
// POST api/set_subreddit_sticky/ with `state` and no slot number: Reddit picks the slot. A 409
// (the post is sticky already) is the state asked for, so it counts as done.
void set_sticky(Client& client, std::string_view fullname, bool state);

// POST r/{sr}/api/selectflair/: gives the redditor `name` the user flair template
// `template_id` with the template's own `text`.
void select_user_flair(Client& client, std::string_view sr, std::string_view name,
                       std::string_view text, std::string_view template_id);
// POST r/{sr}/api/deleteflair: takes the redditor's user flair in the subreddit away.
void delete_user_flair(Client& client, std::string_view sr, std::string_view name);

// Every subreddit the user subscribes to (subreddits/mine/subscriber, `limit` 1024 a page),
// walked page by page. What came before a failure is kept: `failure` then holds the error.
std::vector<Subreddit> subscriptions_so_far(Client& client, std::exception_ptr& failure);

// POST api/approve/: the item is approved as a moderator.
void approve(Client& client, std::string_view fullname);
// POST r/{sr}/api/unfriend/ with type = banned: the ban of `name` is lifted.
void unban(Client& client, std::string_view sr, std::string_view name);

}  // namespace reddit
