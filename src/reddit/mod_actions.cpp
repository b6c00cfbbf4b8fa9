/*
 * Sends moderator actions as form posts through the caller's Client, with flags and numbers
 * written out as text first. An on/off choice travels either as a form value or as the choice
 * between two opposite endpoints. The replies to these posts are dropped, so a refusal reaches the
 * caller only as an exception. Data is read back in two places: mod notes, where odd entries are
 * skipped, and subscriptions, which are gathered page by page and survive a failure halfway.
 */
#include "reddit/mod_actions.h"

#include "reddit/error.h"
#include "reddit/listing.h"

namespace reddit {
namespace {

using json = nlohmann::json;

// Folds an absent key and a value of another type into an empty string, because get<std::string>()
// would throw on a null or a number. Callers that must tell absent from empty need their own
// check.
std::string text_of(const json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

void distinguish(Client& client, std::string_view fullname, bool on) {
  client.post("api/distinguish/", {{"id", std::string(fullname)}, {"how", on ? "yes" : "no"}});
}

void mark_nsfw(Client& client, std::string_view fullname, bool on) {
  client.post(on ? "api/marknsfw/" : "api/unmarknsfw/", {{"id", std::string(fullname)}});
}

void mark_spoiler(Client& client, std::string_view fullname, bool on) {
  client.post(on ? "api/spoiler/" : "api/unspoiler/", {{"id", std::string(fullname)}});
}

// Both forms of the id and the subreddit are read from the post itself, so it must be a loaded
// Post and not just a full name.
void set_original_content(Client& client, const Post& post, bool on) {
  client.post("api/set_original_content", {{"id", post.id()},
                                           {"fullname", post.fullname()},
                                           {"should_set_oc", on ? "true" : "false"},
                                           {"executed", "false"},
                                           {"r", post.subreddit()}});
}

void set_suggested_sort(Client& client, std::string_view fullname, std::string_view sort) {
  client.post("api/set_suggested_sort/",
              {{"id", std::string(fullname)}, {"sort", std::string(sort)}});
}

void remove(Client& client, std::string_view fullname, bool spam) {
  client.post("api/remove/", {{"id", std::string(fullname)}, {"spam", spam ? "true" : "false"}});
}

std::string removal_reason_json(std::string_view fullname, std::string_view mod_note,
                                const std::optional<std::string>& reason_id) {
  // json::array is spelled out so that the single name becomes a list of one. For t3_abc with an
  // empty note and no reason the text is {"item_ids":["t3_abc"],"mod_note":"","reason_id":null}.
  // The reason_id key stays in the body even without a reason. dump() throws if the note is not
  // valid UTF-8.
  json body = {{"item_ids", json::array({std::string(fullname)})},
               {"mod_note", std::string(mod_note)},
               {"reason_id", reason_id ? json(*reason_id) : json(nullptr)}};
  return body.dump();
}

void add_removal_reason(Client& client, std::string_view fullname, std::string_view mod_note,
                        const std::optional<std::string>& reason_id) {
  // The endpoint takes a form with one field, whose value is the whole JSON body as text.
  client.post("api/v1/modactions/removal_reasons",
              {{"json", removal_reason_json(fullname, mod_note, reason_id)}});
}

void ban(Client& client, std::string_view sr, std::string_view name, std::string_view reason,
         std::optional<int> days) {
  Params form{{"name", std::string(name)}, {"type", "banned"}, {"ban_reason", std::string(reason)}};
  // The test is for presence, not for a nonzero number: 7 sends duration=7, while only an empty
  // optional leaves the field out and makes the ban permanent.
  if (days) form.emplace_back("duration", std::to_string(*days));
  client.post(path("r", sr, "api", "friend"), form);
}

void add_mod_note(Client& client, std::string_view sr, std::string_view user, std::string_view note,
                  const std::optional<std::string>& label) {
  Params form{
      {"user", std::string(user)}, {"subreddit", std::string(sr)}, {"note", std::string(note)}};
  // An engaged but empty label is still sent; only nullopt omits the field.
  if (label) form.emplace_back("label", *label);
  client.post("api/mod/notes", form);
}

// Reads leniently: a reply of the wrong shape gives an empty list instead of an exception. A
// "mod_notes" of [null, {"operator": "ann"}] yields one ModNote with moderator "ann", empty text
// and no label.
std::vector<ModNote> mod_notes_of(const json& reply) {
  std::vector<ModNote> out;
  if (!reply.is_object()) return out;
  auto notes = reply.find("mod_notes");
  if (notes == reply.end() || !notes->is_array()) return out;
  for (const json& entry : *notes) {
    if (!entry.is_object()) continue;  // null: no note about that user
    ModNote note;
    note.moderator = text_of(entry, "operator");
    auto data = entry.find("user_note_data");
    if (data != entry.end() && data->is_object()) {
      note.note = text_of(*data, "note");
      auto label = data->find("label");
      // Checked here and not through text_of, so that a null or missing label stays nullopt and
      // does not turn into an empty string.
      if (label != data->end() && label->is_string()) note.label = label->get<std::string>();
    }
    out.push_back(std::move(note));
  }
  return out;
}

std::vector<ModNote> recent_mod_notes(Client& client, std::string_view sr, std::string_view user) {
  return mod_notes_of(client.get("api/mod/notes/recent",
                                 {{"subreddits", std::string(sr)}, {"users", std::string(user)}}));
}

void distinguish_as(Client& client, std::string_view fullname, std::string_view how) {
  client.post("api/distinguish/", {{"id", std::string(fullname)}, {"how", std::string(how)}});
}

void ignore_reports(Client& client, std::string_view fullname, bool ignore) {
  client.post(ignore ? "api/ignore_reports/" : "api/unignore_reports/",
              {{"id", std::string(fullname)}});
}

void lock(Client& client, std::string_view fullname, bool locked) {
  client.post(locked ? "api/lock/" : "api/unlock/", {{"id", std::string(fullname)}});
}

void set_sticky(Client& client, std::string_view fullname, bool state) {
  try {
    client.post("api/set_subreddit_sticky/",
                {{"id", std::string(fullname)}, {"state", state ? "true" : "false"}});
  } catch (const ApiError& e) {
    // Only a conflict is swallowed; any other kind is rethrown unchanged to the caller.
    if (e.kind() != ErrorKind::Conflict) throw;
  }
}

void select_user_flair(Client& client, std::string_view sr, std::string_view name,
                       std::string_view text, std::string_view template_id) {
  // The text is sent along with the template id even when it is empty.
  client.post(path("r", sr, "api", "selectflair"), {{"name", std::string(name)},
                                                    {"text", std::string(text)},
                                                    {"flair_template_id", std::string(template_id)}});
}

void delete_user_flair(Client& client, std::string_view sr, std::string_view name) {
  client.post(path("r", sr, "api", "deleteflair"), {{"name", std::string(name)}});
}

// No exception from the fetching leaves this function, so the caller must look at `failure` to
// tell a complete list from a partial one. If the third page fails after two full pages of 1024,
// the result holds 2048 subreddits and `failure` is set.
std::vector<Subreddit> subscriptions_so_far(Client& client, std::exception_ptr& failure) {
  std::vector<Subreddit> out;
  // Cleared first, so an error left in the caller's variable by an earlier call is not taken for
  // one of this run.
  failure = nullptr;
  try {
    ListingSource source(client, "subreddits/mine/subscriber", {}, 1024);
    // A listing that never ends (a server bug) must not keep the user waiting forever.
    for (int pages = 0; pages < 1000 && !source.exhausted(); ++pages)
      for (auto& item : source.next().items) out.emplace_back(std::move(item));
  } catch (...) {
    failure = std::current_exception();
  }
  return out;
}

void approve(Client& client, std::string_view fullname) {
  client.post("api/approve/", {{"id", std::string(fullname)}});
}

void unban(Client& client, std::string_view sr, std::string_view name) {
  // The same endpoint ends other relationships too; type=banned limits it to the ban, matching
  // what ban() posted.
  client.post(path("r", sr, "api", "unfriend"), {{"name", std::string(name)}, {"type", "banned"}});
}

}  // namespace reddit
