// Subreddit wikis: the page listing and the pages.
#include <httplib.h>

#include <algorithm>

#include "standin/routes/route.h"
#include "standin/world/shapes.h"

namespace standin {
namespace {

using json = nlohmann::json;

// The page name from segment `first` on, joined with "/".
std::string page_after(const Recorded& r, size_t first) {
  // For r/x/wiki/config/sidebar and `first` 3 this gives "config/sidebar". With no segment from
  // `first` on, the name is empty.
  std::string page;
  for (size_t i = first; i < r.segments.size(); ++i) page += (page.empty() ? "" : "/") + r.segments[i];
  return page;
}

// The page name: every segment after "r/{sub}/wiki".
std::string page_of(const Recorded& r) { return page_after(r, 3); }

// A known subreddit without a wiki lists no pages.
void pages(Call& c) {
  if (c.w.subreddit(c.param("sub")).is_null()) return c.not_found();
  c.send(200, {{"kind", "wikipagelisting"}, {"data", c.w.wiki_page_names(c.param("sub"))}});
}

// With v=<revision id>, the page as that revision left it.
void page(Call& c) {
  const std::string revision = c.arg("v");
  // Both lookups give null for what they cannot find, so an unknown page and an unknown revision
  // get the same 404.
  json found = revision.empty() ? c.w.wiki_page(c.param("sub"), page_of(c.r))
                                : c.w.wiki_page_at(c.param("sub"), page_of(c.r), revision);
  if (found.is_null()) return c.send(404, {{"reason", "PAGE_NOT_FOUND"}, {"message", "Not Found"}});
  c.send(200, found);
}

// Editing a page that does not exist yet makes it; Reddit answers an empty object.
void edit(Call& c) {
  // The checks run in order: subreddit, page name, permission, conflict. Nothing is written until
  // all of them have passed.
  if (c.w.subreddit(c.param("sub")).is_null()) return c.not_found();
  const std::string page = c.arg("page");
  if (page.empty())
    return c.send(400, {{"reason", "INVALID_PAGE_NAME"}, {"message", "Bad Request"}});
  const std::string sub = c.param("sub");
  const json settings = c.w.wiki_settings(sub, page);
  // A page without settings has no permission to check, and moderators skip the check altogether.
  if (!settings.is_null() && !c.w.moderates(sub)) {
    // 1: approved editors only, 2: moderators only.
    const int level = settings["data"].value("permlevel", 0);
    bool editor = false;
    // Names are compared in lower case, so the spelling of an editor's name does not matter.
    for (const json& e : settings["data"]["editors"])
      editor |= shapes::lower(e["data"].value("name", "")) == shapes::lower(c.w.user());
    // Level 0, also the default when none is stored, lets everyone edit. Being a listed editor
    // helps at level 1 but not at level 2.
    if (level == 2 || (level == 1 && !editor)) return c.refuse_with_reason(403, "MAY_NOT_REVISE");
  }
  const json current = c.w.wiki_page(sub, page);
  const std::string previous = c.arg("previous");
  // Without `previous` the edit overwrites whatever is there, and a page that does not exist
  // cannot conflict. If the edit started from revision A and the page is now at B, the answer is
  // 409 with B's text and id, and the page stays as it is.
  if (!previous.empty() && !current.is_null() &&
      current["data"].value("revision_id", "") != previous) {
    // Someone saved the page after the revision the edit started from.
    return c.send(409, {{"reason", "EDIT_CONFLICT"},
                        {"message", "Conflict"},
                        {"newcontent", current["data"].value("content_md", "")},
                        {"newrevision", current["data"].value("revision_id", "")},
                        {"diffcontent", "<table class=\"diff\"></table>"}});
  }
  c.w.edit_wiki_page(sub, page, c.arg("content"), c.arg("reason"));
  c.send(200, json::object());
}

// Newest first, cut by the request's limit (25 by default, 100 at most) and after.
void revisions(Call& c) {
  const std::string sub = c.param("sub");
  // Four segments stand before the name: r, the subreddit, wiki and revisions.
  const std::string name = page_after(c.r, 4);
  if (c.w.wiki_page(sub, name).is_null())
    return c.send(404, {{"reason", "PAGE_NOT_FOUND"}, {"message", "Not Found"}});
  const std::vector<json> all = c.w.wiki_revisions(sub, name);
  int limit = 25;
  try {
    // A limit of 500 becomes 100 and 0 becomes 1, while "abc" throws and gives 400. Keeping it at
    // 1 or more also matters for children.back() below.
    if (!c.arg("limit").empty()) limit = std::clamp(std::stoi(c.arg("limit")), 1, 100);
  } catch (const std::exception&) {
    return c.bad_request();
  }
  size_t start = 0;
  const std::string after = c.arg("after");
  // The id is accepted with or without its "WikiRevision_" prefix. One that matches no revision
  // leaves start at 0, which gives the first page again.
  if (!after.empty())
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i]["id"] == "WikiRevision_" + after || all[i]["id"] == after) start = i + 1;
  json children = json::array();
  for (size_t i = start; i < all.size() && children.size() < static_cast<size_t>(limit); ++i)
    children.push_back(all[i]);
  // With 30 revisions and a limit of 25, the first answer has 25 and names the last of them as
  // after; the next starts at 25, holds 5 and gives null. When more is true, children has at least
  // one entry, so back() is valid.
  const bool more = start + children.size() < all.size();
  c.send(200, {{"kind", "Listing"},
               {"data",
                {{"children", children},
                 {"after", more ? json("WikiRevision_" + children.back()["id"].get<std::string>())
                                : json(nullptr)},
                 {"before", nullptr},
                 {"dist", nullptr},
                 {"modhash", nullptr}}}});
}

// Only the subreddit's moderators read or change a page's settings.
void page_settings(Call& c) {
  const std::string sub = c.param("sub");
  const std::string name = page_after(c.r, 4);
  // Comes before the page lookup, so a user who is no moderator gets 403 for missing pages too.
  if (!c.w.moderates(sub)) return c.forbidden();
  if (c.w.wiki_page(sub, name).is_null())
    return c.send(404, {{"reason", "PAGE_NOT_FOUND"}, {"message", "Not Found"}});
  if (c.r.method == "POST") {
    // Holds only the fields that were sent, so an absent one is not passed on as a change.
    json changes = json::object();
    const std::string listed = c.arg("listed");
    if (!listed.empty()) changes["listed"] = listed == "true" || listed == "True";
    const std::string permlevel = c.arg("permlevel");
    if (!permlevel.empty()) {
      // A permlevel that is no number ends the request here, before set_wiki_settings, so a valid
      // `listed` beside it is not applied either.
      try {
        changes["permlevel"] = std::stoi(permlevel);
      } catch (const std::exception&) {
        return c.bad_request();
      }
    }
    c.w.set_wiki_settings(sub, name, changes);
  }
  // GET and POST share this answer, so a POST sees the settings after its change.
  c.send(200, c.w.wiki_settings(sub, name));
}

void revert(Call& c) {
  const std::string sub = c.param("sub");
  if (!c.w.moderates(sub)) return c.forbidden();
  // One false result covers whatever revert_wiki_page could not do, and is answered as an invalid
  // revision.
  if (!c.w.revert_wiki_page(sub, c.arg("page"), c.arg("revision")))
    return c.send(404, {{"reason", "INVALID_REVISION"}, {"message", "Not Found"}});
  c.send(200, json::object());
}

// api/wiki/alloweditor/add and .../del: Reddit answers an empty object.
void alloweditor(Call& c) {
  const std::string sub = c.param("sub");
  if (!c.w.moderates(sub)) return c.forbidden();
  const std::string page = c.arg("page");
  const std::string user = c.arg("username");
  if (c.w.wiki_page(sub, page).is_null())
    return c.send(404, {{"reason", "PAGE_NOT_FOUND"}, {"message", "Not Found"}});
  if (user.empty()) return c.send(404, {{"reason", "UNKNOWN_USER"}, {"message", "Not Found"}});
  // The route's pattern allows only add and del, so anything other than "add" here is a removal.
  c.w.allow_wiki_editor(sub, page, user, c.param("act") == "add");
  c.send(200, json::object());
}

}  // namespace

const Routes& wiki_routes() {
  static const Routes routes = {
      {Root::Api, "GET", "r/{sub}/wiki/pages", pages},
      {Root::Api, "GET", "r/{sub}/wiki/revisions/**", revisions},
      {Root::Api, "GET|POST", "r/{sub}/wiki/settings/**", page_settings},
      {Root::Api, "POST", "r/{sub}/api/wiki/revert", revert},
      {Root::Api, "POST", "r/{sub}/api/wiki/alloweditor/{act:add|del}", alloweditor},
      {Root::Api, "GET", "r/{sub}/wiki/**", page},
      {Root::Api, "POST", "r/{sub}/api/wiki/edit", edit},
  };
  return routes;
}

}  // namespace standin
