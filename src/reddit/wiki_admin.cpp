// A wiki page's revisions, its settings and its editors.
#include "reddit/api.h"
#include "reddit/error.h"

namespace reddit {
namespace {

// r/{sr}/wiki/{what}/{page}, the page's own "/" kept as segments.
Path wiki_path(std::string_view what, std::string_view sr, std::string_view page) {
  // The joined text goes in as one page name, so "settings" and "config/sidebar" become
  // "settings/config/sidebar" below the subreddit's wiki path.
  return wiki_page_path(sr, std::string(what) + "/" + std::string(page));
}

}  // namespace

std::vector<Thing> wiki_revisions(Client& client, std::string_view sr, std::string_view page) {
  ListingSource listing(client, wiki_path("revisions", sr, page), {}, 100);
  // next() runs once, so the caller gets the first batch and not the whole history of a page with
  // more revisions.
  return listing.next().items;
}

void wiki_revert(Client& client, std::string_view sr, std::string_view page,
                 std::string_view revision) {
  // The page name travels as a form value here, so its slashes need no splitting into segments as
  // in wiki_path.
  client.post(path("r", sr, "api", "wiki", "revert"),
              {{"page", std::string(page)}, {"revision", std::string(revision)}});
}

std::vector<std::string> WikiPageSettings::editor_names() const {
  std::vector<std::string> names;
  for (const Thing& editor : elements("editors")) {
    const std::string name = editor.str("name");
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

WikiPageSettings wiki_settings(Client& client, std::string_view sr, std::string_view page) {
  DocPtr doc = client.get_doc(wiki_path("settings", sr, page));
  WikiPageSettings settings{Thing(doc, &doc->root)};
  // Accessors answer defaults for a value of the wrong type, so without this check a reply that is
  // no object would look like a page with no editors.
  if (!settings.data().is_object())
    throw ApiError(ErrorKind::BadJSON, "The page's settings are not an object.");
  return settings;
}

void update_wiki_settings(Client& client, std::string_view sr, std::string_view page,
                          bool listed, std::optional<long long> permlevel) {
  Params form{{"listed", listed ? "true" : "false"}};
  // Left out when not given, so the form then carries just the listed flag.
  if (permlevel) form.emplace_back("permlevel", std::to_string(*permlevel));
  client.post(wiki_path("settings", sr, page), form);
}

void wiki_allow_editor(Client& client, std::string_view sr, std::string_view page,
                       std::string_view user, bool add) {
  client.post(path("r", sr, "api", "wiki", "alloweditor", add ? "add" : "del"),
              {{"page", std::string(page)}, {"username", std::string(user)}});
}

}  // namespace reddit
