// Wiki administration: each page's revisions with their texts, its settings and its editors.
#include <algorithm>

#include "standin/world.h"
#include "standin/world/shapes.h"

namespace standin {

using namespace shapes;

namespace {

// Only the subreddit is lowercased: "Pics" and "Index" give "pics\nIndex". It must stay equal to
// the key that edit_wiki_page() and wiki_revisions() build, or revisions would be stored and
// sought in different places.
std::string page_key(const std::string& sr, const std::string& page) {
  return lower(sr) + "\n" + page;
}

// Anything but a string, such as a null author, becomes null instead of an account.
json account(const json& name) {
  if (!name.is_string()) return nullptr;
  return {{"kind", "t2"}, {"data", {{"name", name}}}};
}

}  // namespace

// Adds a revision to the history only: the page's current text and revision id stay as they are.
// Returns the new revision's id.
std::string World::add_wiki_revision(const std::string& sr, const std::string& page,
                                     const json& seed) {
  const std::string id = "rev-" + next_id();
  const std::string md = seed.value("content_md", "");
  const json reason = seed.contains("reason") ? seed["reason"] : json(nullptr);
  // The clock moves only when the seed has no timestamp. An author given as null stays null, while
  // a missing author means the signed-in user.
  wiki_revisions_[page_key(sr, page)].push_back(
      {{"id", id},
       {"page", page},
       {"reason", reason},
       {"timestamp", seed.contains("timestamp") ? seed["timestamp"] : json(next_time())},
       {"author", seed.contains("author") ? account(seed["author"]) : account(user_)},
       {"revision_hidden", false}});
  wiki_revision_texts_[id] = {
      {"content_md", md},
      {"content_html",
       seed.value("content_html",
                  "<!-- SC_OFF --><div class=\"md wiki\">" + md_html(md) + "</div><!-- SC_ON -->")}};
  return id;
}

// Gives the page with the text of one revision, or null if the page or the revision is unknown.
json World::wiki_page_at(const std::string& sr, const std::string& page,
                         const std::string& id) const {
  json found = wiki_page(sr, page);
  auto text = wiki_revision_texts_.find(id);
  if (found.is_null() || text == wiki_revision_texts_.end()) return nullptr;
  // Texts are keyed by id across all wikis, so the id must also appear in this page's own history;
  // otherwise another page's text could be returned.
  const auto revisions = wiki_revisions(sr, page);
  if (std::none_of(revisions.begin(), revisions.end(),
                   [&](const json& r) { return r["id"] == id; }))
    return nullptr;
  // Only the two content fields and the id change; the date, reason and other fields are still
  // those of the current page.
  found["data"].update(text->second);
  found["data"]["revision_id"] = id;
  return found;
}

// Puts an old text back and points the page at that revision's id. No revision is added and the
// page's date stays. Returns false, with nothing changed, when wiki_page_at() finds no such
// revision.
bool World::revert_wiki_page(const std::string& sr, const std::string& page,
                             const std::string& id) {
  const json old = wiki_page_at(sr, page, id);
  if (old.is_null()) return false;
  for (json& record : wikis_[lower(sr)]) {
    if (record["name"] != page) continue;
    record["content_md"] = old["data"]["content_md"];
    record["content_html"] = old["data"]["content_html"];
    record["revision_id"] = id;
  }
  return true;
}

// Starts from the defaults and lays the stored settings over them, so a page without stored
// settings still gets an answer. A missing page gives null.
json World::wiki_settings(const std::string& sr, const std::string& page) const {
  if (wiki_page(sr, page).is_null()) return nullptr;
  json settings = {{"listed", true}, {"permlevel", 0}, {"editors", json::array()}};
  auto seeded = wiki_settings_.find(page_key(sr, page));
  if (seeded != wiki_settings_.end()) settings.update(seeded->second);
  json editors = json::array();
  // Editors are stored as plain names and turned into accounts only here, which keeps the
  // comparison in allow_wiki_editor() simple.
  for (const json& name : settings["editors"]) editors.push_back(account(name));
  settings["editors"] = editors;
  return {{"kind", "wikipagesettings"}, {"data", settings}};
}

// Changes just the keys that are given and ignores keys other than these three. The page need not
// exist.
void World::set_wiki_settings(const std::string& sr, const std::string& page,
                              const json& changes) {
  json& settings = wiki_settings_[page_key(sr, page)];
  if (!settings.is_object()) settings = json::object();
  for (const char* key : {"listed", "permlevel", "editors"})
    if (changes.contains(key)) settings[key] = changes[key];
}

void World::allow_wiki_editor(const std::string& sr, const std::string& page,
                              const std::string& user, bool add) {
  json& settings = wiki_settings_[page_key(sr, page)];
  // A new map entry is null, and value() below throws on null, so it must become an object first.
  if (!settings.is_object()) settings = json::object();
  json names = settings.value("editors", json::array());
  // The user is taken out in any case and then put at the end when adding, so nobody is listed
  // twice: adding "bob" to ["Bob", "amy"] gives ["amy", "bob"].
  json kept = json::array();
  for (const json& name : names)
    if (lower(name.get<std::string>()) != lower(user)) kept.push_back(name);
  if (add) kept.push_back(user);
  settings["editors"] = kept;
}

}  // namespace standin
