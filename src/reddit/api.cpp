/*
 * Turns calls for Reddit data and actions into HTTP requests through the caller's Client, and the
 * JSON replies into things, typed objects or plain strings. A reply read as things stays one
 * shared document: a Thing is made from the DocPtr and a pointer to its node in that document.
 * Path segments and optional parameters are put together first, and empty options are mostly left
 * out, so that Reddit's own defaults apply. Listings and streams are handed back as source objects
 * built on a path and its parameters. The lazy classes at the end call these same functions on
 * first use and keep the result.
 */
#include "reddit/api.h"

namespace reddit {
namespace {

using json = nlohmann::json;

// Returns the whole parsed document, so that a caller such as reply can make things that point
// into it; callers that want just the effect drop the result.
DocPtr post_form(Client& client, const Path& p, Params form) {
  Request r;
  r.method = "POST";
  r.path = p;
  r.form = std::move(form);
  return client.send_doc(r);
}

// A reply without things gives an empty Thing rather than an error, so callers of reply and edit
// must be ready for one.
Thing first_thing(const DocPtr& doc) {
  std::vector<Thing> things = things_of(doc);
  return things.empty() ? Thing() : things.front();
}

// Wraps a bare object reply ({"kind": "t2", "data": ...} or a plain object) as a thing.
Thing whole(const DocPtr& doc) { return Thing(doc, &doc->root); }

// Joins at most count items with commas, starting at index from, and stops early at the end of the
// list. With 120 items, from 100 and count 100 give the last 20, which lets callers step through a
// list in fixed batches.
std::string join(const std::vector<std::string>& items, size_t from, size_t count) {
  std::string out;
  for (size_t i = from; i < items.size() && i < from + count; ++i) {
    if (!out.empty()) out += ',';
    out += items[i];
  }
  return out;
}

// Lets callers pass a fullname or a bare id: with the prefix "t3_", both "t3_abc" and "abc" give
// "abc". An id shorter than the prefix is returned unchanged, as substr stops at its end.
std::string strip_prefix(std::string_view id, std::string_view prefix) {
  if (id.substr(0, prefix.size()) == prefix) id.remove_prefix(prefix.size());
  return std::string(id);
}

}  // namespace

// Walks json, data, things and checks the type at each step, so a reply of another shape, such as
// one that carries only errors, gives an empty list instead of throwing.
std::vector<Thing> things_of(const DocPtr& doc) {
  std::vector<Thing> out;
  const json& root = doc->root;
  if (!root.is_object()) return out;
  auto j = root.find("json");
  if (j == root.end() || !j->is_object()) return out;
  auto data = j->find("data");
  if (data == j->end() || !data->is_object()) return out;
  auto things = data->find("things");
  if (things == data->end() || !things->is_array()) return out;
  // The thing gets the document along with the address of its node, since that address means
  // something only while the document lives. Entries that are not objects are skipped.
  for (const auto& t : *things)
    if (t.is_object()) out.emplace_back(doc, &t);
  return out;
}

Redditor me(Client& client) { return Redditor(whole(client.get_doc("api/v1/me"))); }

ListingSource user_listing(Client& client, std::string_view user, std::string_view which,
                           Params extra, int limit) {
  return ListingSource(client, path("user", user, which), std::move(extra), limit);
}

json prefs(Client& client) { return client.get("api/v1/me/prefs"); }

// The changes travel as JSON text inside one parameter named "json", not as a parameter for each
// setting.
json update_prefs(Client& client, const json& changes) {
  return client.patch("api/v1/me/prefs", {{"json", changes.dump()}});
}

// This endpoint answers with a bare array, not a listing, so the entries are wrapped one by one.
// Anything other than an array gives an empty result.
std::vector<Multireddit> my_multis(Client& client) {
  DocPtr doc = client.get_doc("api/multi/mine");
  std::vector<Multireddit> out;
  if (doc->root.is_array())
    for (const auto& m : doc->root)
      if (m.is_object()) out.emplace_back(Thing(doc, &m));
  return out;
}

Multireddit multi(Client& client, std::string_view user, std::string_view name) {
  return Multireddit(whole(client.get_doc(path("api", "multi", "user", user, "m", name))));
}

// The subreddit is sent twice, as the last path segment and as JSON text in "model". For "books"
// the model is {"name":"books"}; both come from sr, so they cannot disagree.
void multi_add(Client& client, std::string_view user, std::string_view multi,
               std::string_view sr) {
  client.put(path("api", "multi", "user", user, "m", multi, "r", sr),
             {{"model", json{{"name", std::string(sr)}}.dump()}});
}

void multi_remove(Client& client, std::string_view user, std::string_view multi,
                  std::string_view sr) {
  client.del(path("api", "multi", "user", user, "m", multi, "r", sr),
             {{"model", json{{"name", std::string(sr)}}.dump()}});
}

std::vector<Subreddit> subscribed(Client& client) {
  std::vector<Subreddit> out;
  for (auto& t : fetch_all(client, "subreddits/mine/subscriber")) out.emplace_back(std::move(t));
  return out;
}

ListingSource subreddit_list(Client& client, const Path& which, Params extra, int limit) {
  return ListingSource(client, which, std::move(extra), limit);
}

std::vector<std::string> recommended_subreddits(Client& client,
                                                const std::vector<std::string>& names,
                                                std::string_view omit) {
  // All the names go into one path segment, separated by commas.
  const json reply = client.get(path("api", "recommend", "sr", join(names, 0, names.size())),
                                {{"omit", std::string(omit)}});
  std::vector<std::string> out;
  if (!reply.is_array()) return out;
  // Entries without a text "sr_name" are passed over, so the result can be shorter than the reply.
  for (const auto& entry : reply) {
    if (!entry.is_object()) continue;
    auto name = entry.find("sr_name");
    if (name != entry.end() && name->is_string()) out.push_back(name->get<std::string>());
  }
  return out;
}

std::optional<std::string> share_link_target(Client& client, std::string_view sr,
                                             std::string_view code) {
  return client.web_redirect_location(path("r", sr, "s", code));
}

// Takes a full URL or a bare path and gives the name after a leading "r" segment.
// "/r/books/top?t=day" is cut to "/r/books/top", splits into r, books and top, and gives "books";
// "/user/someone" gives nothing.
std::optional<std::string> subreddit_of_location(std::string_view location) {
  std::string_view rest = location;
  if (auto scheme = rest.find("://"); scheme != std::string_view::npos) {
    // Skips the three characters of "://" and then the host. A URL that ends after its host has no
    // slash left, so the rest becomes empty and no segments are found.
    rest.remove_prefix(scheme + 3);
    const auto slash = rest.find('/');
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
  }
  // Cut before the split, so that a slash inside a query or fragment cannot pass for a path
  // segment. Without either mark, find_first_of gives npos and the text stays whole.
  rest = rest.substr(0, rest.find_first_of("?#"));
  std::vector<std::string_view> segments;
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    std::string_view piece = rest.substr(0, slash);
    // Leading and doubled slashes yield empty pieces; dropping them keeps "r" at index 0.
    if (!piece.empty()) segments.push_back(piece);
    // Must come before the next step: npos + 1 wraps round to 0, so nothing would be removed and
    // the loop would not end.
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  if (segments.size() < 2 || segments[0] != "r") return std::nullopt;
  return std::string(segments[1]);
}

// The name is read from the redirect's target. No redirect and a target that names no subreddit
// end in the same exception, so a normal return always holds a name.
std::string random_subreddit(Client& client) {
  const std::optional<std::string> location = client.redirect_location(path("r", "random"));
  std::optional<std::string> name = location ? subreddit_of_location(*location) : std::nullopt;
  if (!name) {
    throw ApiError(ErrorKind::ClientException, "Reddit named no random subreddit.");
  }
  return *name;
}

void create_subreddit(Client& client, std::string_view name, std::string_view title) {
  post_form(client, "api/site_admin",
            {{"name", std::string(name)},
             {"title", std::string(title)},
             {"link_type", "any"},
             {"type", "public"},
             {"wikimode", "disabled"}});
}

Subreddit subreddit_about(Client& client, std::string_view sr) {
  return Subreddit(whole(client.get_doc(path("r", sr, "about"))));
}

// Finds the id from the address Reddit redirects to, without parsing the post itself. Nothing is
// returned when there is no redirect or its path has no id after "comments/".
std::optional<std::string> sticky_post_id(Client& client, std::string_view sr, int num) {
  std::optional<std::string> location;
  try {
    location = client.redirect_location(path("r", sr, "about", "sticky"),
                                        {{"num", std::to_string(num)}});
  } catch (const ApiError& e) {
    // Reddit answers 404 when the subreddit has no such sticky post.
    if (e.kind() == ErrorKind::NotFound) return std::nullopt;
    // Other failures go on to the caller, so that a refused or broken request is not taken for a
    // missing sticky.
    throw;
  }
  if (!location) return std::nullopt;
  // .../comments/{id}/{slug}/.json
  std::string p = path_of_url(*location);
  // The 9 below is the length of "comments/". From "/r/books/comments/abc123/title/.json" the rest
  // is "abc123/title/.json" and the id "abc123"; with no slash after the id, the whole rest is
  // taken.
  size_t at = p.find("comments/");
  if (at == std::string::npos) return std::nullopt;
  std::string rest = p.substr(at + 9);
  std::string id = rest.substr(0, rest.find('/'));
  if (id.empty()) return std::nullopt;
  return id;
}

// Both options are sent only when set, so an empty link is absent from the form rather than
// present with no value.
json flair_selector(Client& client, std::string_view sr, std::string_view link,
                    bool is_newlink) {
  Params form;
  if (!link.empty()) form.emplace_back("link", std::string(link));
  if (is_newlink) form.emplace_back("is_newlink", "true");
  return client.post(path("r", sr, "api", "flairselector"), form);
}

void select_flair(Client& client, std::string_view sr, std::string_view link,
                  std::string_view template_id) {
  client.post(path("r", sr, "api", "selectflair"),
              {{"flair_template_id", std::string(template_id)}, {"link", std::string(link)}});
}

std::vector<Redditor> moderators(Client& client, std::string_view sr) {
  DocPtr doc = client.get_doc(path("r", sr, "about", "moderators"));
  std::vector<Redditor> out;
  for (const Thing& entry : whole(doc).elements("children")) out.emplace_back(entry);
  return out;
}

nlohmann::json subreddit_rules(Client& client, std::string_view sr) {
  return client.get(path("r", sr, "about", "rules"));
}

nlohmann::json subreddit_widgets(Client& client, std::string_view sr) {
  return client.get(path("r", sr, "api", "widgets"));
}

// The names are passed on as one string, just as given. The extra field goes along only when
// subscribing.
void subscribe(Client& client, std::string_view sr_names, bool sub) {
  Params form{{"action", sub ? "sub" : "unsub"}, {"sr_name", std::string(sr_names)}};
  if (sub) form.emplace_back("skip_initial_defaults", "true");
  client.post("api/subscribe", form);
}

namespace {
// The time span counts only for the two sorts that use one: "top" with "week" gives t=week, while
// "new" with "week" gives no parameter at all.
Params time_param(std::string_view sort, std::string_view time) {
  Params extra;
  if (!time.empty() && (sort == "top" || sort == "controversial"))
    extra.emplace_back("t", std::string(time));
  return extra;
}
}  // namespace

ListingSource front_page(Client& client, std::string_view sort, std::string_view time,
                         int limit) {
  Path p = sort.empty() ? Path("") : path(sort);
  return ListingSource(client, p, time_param(sort, time), limit);
}

// An empty subreddit means the front page. An empty sort adds no segment: "books" alone asks for
// r/books, and with "top" for r/books/top.
ListingSource subreddit_listing(Client& client, std::string_view sr, std::string_view sort,
                                std::string_view time, int limit) {
  if (sr.empty()) return front_page(client, sort, time, limit);
  Path p = path("r", sr);
  if (!sort.empty()) p = p / sort;
  return ListingSource(client, p, time_param(sort, time), limit);
}

// Unlike the listings, a search sends the time span whatever the sort is.
ListingSource search(Client& client, std::string_view sr, std::string_view query,
                     std::string_view sort, std::string_view time, int limit,
                     std::string_view syntax) {
  Params extra{{"q", std::string(query)}};
  if (!sort.empty()) extra.emplace_back("sort", std::string(sort));
  if (!syntax.empty()) extra.emplace_back("syntax", std::string(syntax));
  if (!time.empty()) extra.emplace_back("t", std::string(time));
  if (sr.empty()) return ListingSource(client, "search", extra, limit);
  // Reached only with a subreddit given. "all" still goes through its own search path but must not
  // restrict the results to a subreddit of that name.
  extra.emplace_back("restrict_sr", sr == "all" ? "false" : "true");
  return ListingSource(client, path("r", sr, "search"), extra, limit);
}

// Asks in batches of 100, so 250 names take three requests of 100, 100 and 50, and an empty list
// takes none. Names that Reddit does not return leave no gap or marker, so results must not be
// matched to names by position.
std::vector<Thing> info(Client& client, const std::vector<std::string>& fullnames) {
  std::vector<Thing> out;
  for (size_t i = 0; i < fullnames.size(); i += 100) {
    Page page = parse_listing(client.get_doc("api/info", {{"id", join(fullnames, i, 100)}}));
    for (auto& t : page.items) out.push_back(std::move(t));
  }
  return out;
}

// An empty sort and a limit of zero or less are not sent, which leaves both to Reddit.
CommentForest comments(Client& client, std::string_view post_id, std::string_view sort,
                       int limit) {
  Params query;
  if (!sort.empty()) query.emplace_back("sort", std::string(sort));
  if (limit > 0) query.emplace_back("limit", std::to_string(limit));
  return CommentForest::from_reply(
      client.get_doc(path("comments", strip_prefix(post_id, "t3_")), query));
}

// Loads one comment afresh through its post. The "_" fills the place of the title in the path, and
// either id may come with or without its prefix.
Comment comment_again(Client& client, std::string_view post_id, std::string_view comment_id) {
  const std::string id(strip_prefix(comment_id, "t1_"));
  CommentForest forest = CommentForest::from_reply(client.get_doc(
      path("comments", strip_prefix(post_id, "t3_"), "_", id), {{"context", "100"}}));
  // The reply can hold the comment's ancestors too, so it is looked up by its fullname instead of
  // taking the first node. An empty Comment means it was not there.
  NodePtr node = forest.find("t1_" + id);
  return node ? node->comment() : Comment();
}

Stream multi_new_stream(Client& client, std::string_view user, std::string_view multi,
                        StreamOptions options) {
  return Stream(client, path("user", user, "m", multi, "new"), {}, options);
}

Stream unread_stream(Client& client, StreamOptions options) {
  return Stream(client, "message/unread", {}, options);
}

Stream friends_stream(Client& client, StreamOptions options) {
  return Stream(client, "r/friends/new", {}, options);
}

Stream live_stream(Client& client, std::string_view thread_id, StreamOptions options) {
  return Stream(client, path("live", thread_id), {}, options);
}

LiveThread live_about(Client& client, std::string_view thread_id) {
  return LiveThread(whole(client.get_doc(path("live", thread_id, "about"))));
}

// 1 votes up, -1 votes down and 0 clears the vote. The range is checked first, so a wrong value
// throws before a request is made.
void vote(Client& client, std::string_view fullname, int direction) {
  if (direction < -1 || direction > 1)
    throw ApiError(ErrorKind::ClientException, "A vote is 1, 0 or -1.");
  post_form(client, "api/vote", {{"id", std::string(fullname)}, {"dir", std::to_string(direction)}});
}

void report(Client& client, std::string_view fullname, std::string_view reason) {
  post_form(client, "api/report",
            {{"thing_id", std::string(fullname)}, {"reason", std::string(reason)}});
}

void delete_thing(Client& client, std::string_view fullname) {
  post_form(client, "api/del", {{"id", std::string(fullname)}});
}

void save(Client& client, std::string_view fullname) {
  post_form(client, "api/save", {{"id", std::string(fullname)}});
}

void unsave(Client& client, std::string_view fullname) {
  post_form(client, "api/unsave", {{"id", std::string(fullname)}});
}

// Works in batches of 50: 120 names take requests of 50, 50 and 20. An exception ends the loop,
// and the batches already accepted stay hidden.
void hide(Client& client, const std::vector<std::string>& fullnames) {
  for (size_t i = 0; i < fullnames.size(); i += 50)
    post_form(client, "api/hide", {{"id", join(fullnames, i, 50)}});
}

void unhide(Client& client, const std::vector<std::string>& fullnames) {
  for (size_t i = 0; i < fullnames.size(); i += 50)
    post_form(client, "api/unhide", {{"id", join(fullnames, i, 50)}});
}

Thing reply(Client& client, std::string_view parent_fullname, std::string_view text) {
  return first_thing(post_form(
      client, "api/comment", {{"thing_id", std::string(parent_fullname)}, {"text", std::string(text)}}));
}

// Returns the fullname of the new post, or an empty string when the reply names none, so callers
// must check for that. An empty title takes over the source's title.
std::string crosspost(Client& client, const Post& source, std::string_view sr,
                      std::string_view title, const std::optional<std::string>& flair_id) {
  Params form{{"kind", "crosspost"},
              {"sr", std::string(sr)},
              {"crosspost_fullname", source.fullname()},
              {"title", title.empty() ? source.title() : std::string(title)},
              {"sendreplies", "true"},
              {"nsfw", "false"},
              {"spoiler", "false"}};
  if (flair_id) form.emplace_back("flair_id", *flair_id);
  // {"json": {"errors": [], "data": {"url": ..., "id": ..., "name": "t3_..."}}}
  const json reply = client.post("api/submit", form);
  const json* at = &reply;
  // Goes down one level per key, testing before indexing, because operator[] on a const json with
  // a missing key is undefined behaviour. A reply with errors and no data stops at "data" and
  // gives an empty string.
  for (const char* key : {"json", "data", "name"}) {
    if (!at->is_object() || !at->contains(key)) return {};
    at = &(*at)[key];
  }
  return at->is_string() ? at->get<std::string>() : std::string();
}

Thing edit(Client& client, std::string_view fullname, std::string_view text) {
  return first_thing(post_form(client, "api/editusertext",
                               {{"thing_id", std::string(fullname)},
                                {"text", std::string(text)},
                                {"validate_on_submit", "false"}}));
}

void send_replies(Client& client, std::string_view fullname, bool enabled) {
  post_form(client, "api/sendreplies",
            {{"id", std::string(fullname)}, {"state", enabled ? "true" : "false"}});
}

// The returned json is a copy of the root, made before the temporary document is released.
json gild(Client& client, std::string_view fullname, std::string_view gild_type,
          bool is_anonymous, std::string_view message) {
  return post_form(client, "api/v2/gold/gild",
                   {{"gild_type", std::string(gild_type)},
                    {"is_anonymous", is_anonymous ? "true" : "false"},
                    {"thing_id", std::string(fullname)},
                    {"message", std::string(message)}})
      ->root;
}

// Asks Reddit once and then answers from the kept copy. If the request throws, nothing is stored
// and the next call tries again. The reference points into this object, so it must not outlive it.
const Subreddit& LazySubreddit::fetch() {
  if (!fetched_) fetched_ = subreddit_about(*client_, name_);
  return *fetched_;
}

// The prefix is taken off here because fetch puts it back: "abc" and "t3_abc" both end up as
// "t3_abc" in the request.
LazyPost::LazyPost(Client& client, std::string id)
    : client_(&client), id_(strip_prefix(id, "t3_")) {}

const Post& LazyPost::fetch() {
  if (!fetched_) {
    std::vector<Thing> found = info(*client_, {"t3_" + id_});
    // info reports an unknown id as an empty list, which is turned into an exception here, since
    // fetch has to return a reference to a real post.
    if (found.empty()) throw ApiError(ErrorKind::NotFound, "No post has the id " + id_ + ".");
    fetched_ = Post(found.front());
  }
  return *fetched_;
}

// Splits the page name at its slashes so that a nested page becomes separate path segments.
// "config/sidebar" gives r, the subreddit, wiki, config, sidebar; empty pieces, as in "a//b/", are
// dropped.
Path wiki_page_path(std::string_view sr, std::string_view page) {
  std::vector<std::string> segments{"r", std::string(sr), "wiki"};
  size_t start = 0;
  while (start <= page.size()) {
    size_t end = page.find('/', start);
    if (end == std::string_view::npos) end = page.size();
    if (end > start) segments.emplace_back(page.substr(start, end - start));
    // Steps past the slash. After the last piece end is page.size(), so start becomes one more
    // than the size and the loop ends; for "config/sidebar" start runs 0, 7, 15.
    start = end + 1;
  }
  return Path::from_segments(segments);
}

std::vector<std::string> wiki_pages(Client& client, std::string_view sr) {
  json reply = client.get(path("r", sr, "wiki", "pages"));
  std::vector<std::string> names;
  // contains is asked first because operator[] on a json that is not const would insert the
  // missing key. The pointer leads into the local reply, so the names are copied out below.
  const json* data = reply.is_object() && reply.contains("data") ? &reply["data"] : nullptr;
  // Throwing here keeps a malformed reply apart from a wiki with no pages, which gives an empty
  // list.
  if (!data || !data->is_array())
    throw ApiError(ErrorKind::BadJSON, "The wiki's page listing holds no list of pages.");
  for (const auto& name : *data)
    if (name.is_string()) names.push_back(name.get<std::string>());
  return names;
}

// The page name goes whole into the form, slashes included, not into the path as in
// wiki_page_path.
void wiki_edit(Client& client, std::string_view sr, std::string_view page,
               std::string_view content, std::string_view reason) {
  client.post(path("r", sr, "api", "wiki", "edit"), {{"content", std::string(content)},
                                                     {"page", std::string(page)},
                                                     {"reason", std::string(reason)}});
}

const WikiPage& LazyWikiPage::fetch() {
  if (!fetched_) {
    // Tested only when a request is needed, so a page already fetched is still returned without a
    // client.
    if (!client_) throw ApiError(ErrorKind::ClientException, "No one is signed in.");
    Params query;
    // Without a revision no "v" is sent, and Reddit answers with the current text.
    if (!revision_.empty()) query.emplace_back("v", revision_);
    fetched_ = WikiPage(whole(client_->get_doc(wiki_page_path(subreddit_, name_), query)));
  }
  return *fetched_;
}

}  // namespace reddit
