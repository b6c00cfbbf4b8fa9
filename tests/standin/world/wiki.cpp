// Subreddit wikis: their pages, by name, in the order they were made.
#include <algorithm>

#include "standin/world.h"
#include "standin/world/shapes.h"

namespace standin {

using namespace shapes;

// Stores a whole page record and returns it with its "name". It writes no history;
// edit_wiki_page() and add_wiki_revision() do that.
json World::set_wiki_page(const std::string& sr, const std::string& page, json data) {
  data["name"] = page;
  const std::string md = data.value("content_md", "");
  // HTML given by the caller is kept as it is; otherwise it is rendered from the markdown.
  if (!data.contains("content_html"))
    data["content_html"] =
        "<!-- SC_OFF --><div class=\"md wiki\">" + md_html(md) + "</div><!-- SC_ON -->";
  // next_time() and next_id() run on every call, even when data already has a date and an id, so
  // each stored page moves the clock by 60 and uses up one id.
  fill(data, {{"content_md", md},
              {"may_revise", false},
              {"reason", nullptr},
              {"revision_date", next_time()},
              {"revision_by", {{"kind", "t2"}, {"data", {{"name", user_}}}}},
              {"revision_id", "rev-" + next_id()}});
  std::vector<json>& pages = wikis_[lower(sr)];
  // Page names must match exactly, case included, while the subreddit key is lowercased. A match
  // is overwritten in place, so the page keeps its position in the list.
  auto same =
      std::find_if(pages.begin(), pages.end(), [&](const json& p) { return p["name"] == page; });
  if (same == pages.end()) {
    pages.push_back(data);
  } else {
    *same = data;
  }
  auto sub = subreddit_names_.find(lower(sr));
  // Only a subreddit that is already known gets the flag; pages for any other name are stored all
  // the same.
  if (sub != subreddit_names_.end()) things_[sub->second]["wiki_enabled"] = true;
  return data;
}

// Gives null for an unknown wiki or page. It searches with find(), so asking never creates an
// empty wiki.
json World::wiki_page(const std::string& sr, const std::string& page) const {
  auto wiki = wikis_.find(lower(sr));
  if (wiki == wikis_.end()) return nullptr;
  for (const json& p : wiki->second) {
    if (p["name"] != page) continue;
    json data = p;
    // The name is only the lookup key inside the list and is not part of the answer.
    data.erase("name");
    return {{"kind", "wikipage"}, {"data", data}};
  }
  return nullptr;
}

std::vector<std::string> World::wiki_page_names(const std::string& sr) const {
  std::vector<std::string> names;
  auto wiki = wikis_.find(lower(sr));
  if (wiki != wikis_.end())
    for (const json& p : wiki->second) names.push_back(p["name"]);
  return names;
}

json World::edit_wiki_page(const std::string& sr, const std::string& page,
                           const std::string& content, const std::string& reason) {
  // The time and id are drawn once here and passed to both the page and its history entry, so that
  // the two agree.
  const double now = next_time();
  const std::string revision = "rev-" + next_id();
  json record = set_wiki_page(sr, page,
                              {{"content_md", content},
                               {"revision_date", now},
                               {"revision_id", revision},
                               {"may_revise", true},
                               {"reason", reason.empty() ? json(nullptr) : json(reason)}});
  // The key is the lowercased subreddit, a line feed and the page name, the same as page_key()
  // builds in the wiki administration code. Entries are appended, so the history is kept oldest
  // first.
  wiki_revisions_[lower(sr) + "\n" + page].push_back(
      {{"id", revision},
       {"page", page},
       {"reason", reason.empty() ? json(nullptr) : json(reason)},
       {"timestamp", now},
       {"author", {{"kind", "t2"}, {"data", {{"name", user_}}}}},
       {"revision_hidden", false}});
  // Texts are kept apart by revision id, so the history list stays free of them; wiki_page_at()
  // joins the two.
  wiki_revision_texts_[revision] = {{"content_md", record["content_md"]},
                                    {"content_html", record["content_html"]}};
  return record;
}

// Returns a reversed copy, newest first; a page without history gives an empty list.
std::vector<json> World::wiki_revisions(const std::string& sr, const std::string& page) const {
  auto it = wiki_revisions_.find(lower(sr) + "\n" + page);
  if (it == wiki_revisions_.end()) return {};
  return {it->second.rbegin(), it->second.rend()};
}

}  // namespace standin
