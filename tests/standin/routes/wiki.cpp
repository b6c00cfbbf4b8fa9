// Subreddit wikis: the page listing and the pages.
#include <httplib.h>

#include "standin/routes/route.h"

namespace standin {
namespace {

using json = nlohmann::json;

// The page name: every segment after "r/{sub}/wiki", joined with "/".
std::string page_of(const Recorded& r) {
  std::string page;
  for (size_t i = 3; i < r.segments.size(); ++i) page += (page.empty() ? "" : "/") + r.segments[i];
  return page;
}

// A known subreddit without a wiki lists no pages.
void pages(Call& c) {
  if (c.w.subreddit(c.param("sub")).is_null()) return c.not_found();
  c.send(200, {{"kind", "wikipagelisting"}, {"data", c.w.wiki_page_names(c.param("sub"))}});
}

void page(Call& c) {
  json found = c.w.wiki_page(c.param("sub"), page_of(c.r));
  if (found.is_null()) return c.send(404, {{"reason", "PAGE_NOT_FOUND"}, {"message", "Not Found"}});
  c.send(200, found);
}

// Editing a page that does not exist yet makes it; Reddit answers an empty object.
void edit(Call& c) {
  if (c.w.subreddit(c.param("sub")).is_null()) return c.not_found();
  const std::string page = c.arg("page");
  if (page.empty())
    return c.send(400, {{"reason", "INVALID_PAGE_NAME"}, {"message", "Bad Request"}});
  c.w.edit_wiki_page(c.param("sub"), page, c.arg("content"), c.arg("reason"));
  c.send(200, json::object());
}

}  // namespace

const Routes& wiki_routes() {
  static const Routes routes = {
      {Root::Api, "GET", "r/{sub}/wiki/pages", pages},
      {Root::Api, "GET", "r/{sub}/wiki/**", page},
      {Root::Api, "POST", "r/{sub}/api/wiki/edit", edit},
  };
  return routes;
}

}  // namespace standin
