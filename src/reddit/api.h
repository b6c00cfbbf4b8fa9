// The Reddit operations the screens call, each one request (or one listing) of the client.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reddit/client.h"
#include "reddit/forest.h"
#include "reddit/listing.h"
#include "reddit/stream.h"
#include "reddit/thing.h"

namespace reddit {

// --- The signed-in user ---
Redditor me(Client& client);                                     // api/v1/me
// user/{name}/{which}: which is "saved", "upvoted", "hidden", "submitted", "comments", ...
ListingSource user_listing(Client& client, std::string_view user, std::string_view which,
                           Params extra = {}, int limit = 25);
nlohmann::json prefs(Client& client);                            // GET api/v1/me/prefs
// PATCH api/v1/me/prefs with the changes as the form field "json"; answers the new prefs.
nlohmann::json update_prefs(Client& client, const nlohmann::json& changes);

// --- Multireddits ---
std::vector<Multireddit> my_multis(Client& client);             // api/multi/mine
Multireddit multi(Client& client, std::string_view user, std::string_view name);
// PUT / DELETE api/multi/user/{user}/m/{multi}/r/{sr} (model={"name": sr}).
void multi_add(Client& client, std::string_view user, std::string_view multi, std::string_view sr);
void multi_remove(Client& client, std::string_view user, std::string_view multi,
                  std::string_view sr);

// --- Subreddits ---
std::vector<Subreddit> subscribed(Client& client);  // subreddits/mine/subscriber, every page
Subreddit subreddit_about(Client& client, std::string_view sr);  // r/{sr}/about
// r/{sr}/about/sticky (a redirect): the id of sticky post `num` (1 or 2), nullopt when none.
std::optional<std::string> sticky_post_id(Client& client, std::string_view sr, int num = 1);
// POST r/{sr}/api/flairselector; `link` ("t3_...") asks for post flair, empty for user flair;
// `is_newlink` asks for the post flair a new post of the subreddit may take.
nlohmann::json flair_selector(Client& client, std::string_view sr, std::string_view link = {},
                              bool is_newlink = false);
// POST r/{sr}/api/selectflair: gives post `link` ("t3_...") the flair template `template_id`.
void select_flair(Client& client, std::string_view sr, std::string_view link,
                  std::string_view template_id);
// Subscribe or unsubscribe (api/subscribe, sr_name may list several names joined by ",").
void subscribe(Client& client, std::string_view sr_names, bool subscribe);
// A page of subreddits: "subreddits/default", "subreddits/popular", "subreddits/premium",
// "subreddits/mine/moderator", or "subreddits/search" with `extra` q=...
ListingSource subreddit_list(Client& client, const Path& which, Params extra = {},
                             int limit = 100);
// api/recommend/sr/{names joined by ","} with `omit`: the names of the subreddits recommended
// for those, in Reddit's order.
std::vector<std::string> recommended_subreddits(Client& client,
                                                const std::vector<std::string>& names,
                                                std::string_view omit = {});
// r/random answers a redirect to the subreddit it picked: its name. Throws ApiError (kind
// ClientException) when the reply names none.
std::string random_subreddit(Client& client);
// The subreddit named by a redirect to its address ("https://host/r/python/", "/r/python"):
// the segment after "r"; nullopt when the address names none.
std::optional<std::string> subreddit_of_location(std::string_view location);
// The address a share link r/{sr}/s/{code} of Reddit's site redirects to (a post's
// permalink); nullopt when the site answers without a redirect.
std::optional<std::string> share_link_target(Client& client, std::string_view sr,
                                             std::string_view code);
// r/{sr}/about/moderators: every moderator's record (its "name"), in Reddit's order.
std::vector<Redditor> moderators(Client& client, std::string_view sr);
// r/{sr}/about/rules as Reddit answers it: {"rules": [...], ...}.
nlohmann::json subreddit_rules(Client& client, std::string_view sr);
// r/{sr}/api/widgets as Reddit answers it: {"items": {...}, "layout": {...}}.
nlohmann::json subreddit_widgets(Client& client, std::string_view sr);
// POST api/site_admin: a new public subreddit `name` titled `title`, any kind of post, its
// wiki off. Reddit's refusal (a name taken) arrives as APIException.
void create_subreddit(Client& client, std::string_view name, std::string_view title);

// --- Listings ---
// Front page ("" sr) or a subreddit by sort: hot, new, rising, top, controversial, best.
// `time` (hour, day, week, month, year, all) applies to top and controversial.
ListingSource front_page(Client& client, std::string_view sort, std::string_view time = {},
                         int limit = 25);
ListingSource subreddit_listing(Client& client, std::string_view sr, std::string_view sort,
                                std::string_view time = {}, int limit = 25);
// r/{sr}/search, or site-wide search when sr is empty. restrict_sr keeps the search inside the
// subreddit, except on "all", which stands for the whole site. `syntax` is the query language
// ("lucene", "cloudsearch", "plain"); empty leaves it to Reddit.
ListingSource search(Client& client, std::string_view sr, std::string_view query,
                     std::string_view sort = "relevance", std::string_view time = "all",
                     int limit = 25, std::string_view syntax = "lucene");
// api/info by full names (batches of 100), in the order Reddit answers.
std::vector<Thing> info(Client& client, const std::vector<std::string>& fullnames);

// --- Comments ---
// comments/{id} (id without "t3_"); sort "" and limit 0 leave Reddit's defaults.
CommentForest comments(Client& client, std::string_view post_id, std::string_view sort = {},
                       int limit = 0);
// comments/{post}/_/{comment} with context=100: the comment as the service has it now (its
// score, the user's vote). An invalid comment when the reply does not hold it.
Comment comment_again(Client& client, std::string_view post_id, std::string_view comment_id);

// --- Streams (every one polls with limit=100; see Stream) ---
Stream multi_new_stream(Client& client, std::string_view user, std::string_view multi,
                        StreamOptions options = {-1, false});
Stream unread_stream(Client& client, StreamOptions options = {-1, false});  // message/unread
Stream friends_stream(Client& client, StreamOptions options = {-1, false});  // r/friends/new
// live/{id}: the updates that exist when it opens are skipped.
Stream live_stream(Client& client, std::string_view thread_id,
                   StreamOptions options = {-1, true});
LiveThread live_about(Client& client, std::string_view thread_id);  // live/{id}/about

// --- Actions on things (full names "t1_..." / "t3_..." / "t4_...") ---
void vote(Client& client, std::string_view fullname, int direction);  // 1, 0, -1
void report(Client& client, std::string_view fullname, std::string_view reason);
void delete_thing(Client& client, std::string_view fullname);          // api/del
void save(Client& client, std::string_view fullname);
void unsave(Client& client, std::string_view fullname);
void hide(Client& client, const std::vector<std::string>& fullnames);  // batches of 50
void unhide(Client& client, const std::vector<std::string>& fullnames);
// api/comment: a reply to a post, comment or message; answers the new thing.
Thing reply(Client& client, std::string_view parent_fullname, std::string_view text);
// POST api/submit with kind=crosspost: `source` posted again in subreddit `sr` under `title`
// (the source's own title when empty) with the link flair template `flair_id` when given;
// replies go to the inbox, neither NSFW nor a spoiler. Answers the new post's full name.
std::string crosspost(Client& client, const Post& source, std::string_view sr,
                      std::string_view title = {},
                      const std::optional<std::string>& flair_id = std::nullopt);
// api/editusertext, not checked against the subreddit's rules on the way: answers the edited
// thing.
Thing edit(Client& client, std::string_view fullname, std::string_view text);
void send_replies(Client& client, std::string_view fullname, bool enabled);
// api/v2/gold/gild: gives the award `gild_type` (an id of the award table) to `fullname`, in the
// giver's name or anonymously, with `message` (may be empty).
nlohmann::json gild(Client& client, std::string_view fullname, std::string_view gild_type,
                    bool is_anonymous, std::string_view message);

// Lazy handles: nothing is fetched until fetch() is called, and then only once.
class LazySubreddit {
 public:
  LazySubreddit(Client& client, std::string name) : client_(&client), name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  bool fetched() const { return fetched_.has_value(); }
  const Subreddit& fetch();

 private:
  Client* client_;
  std::string name_;
  std::optional<Subreddit> fetched_;
};

class LazyPost {
 public:
  LazyPost(Client& client, std::string id);  // "abc" or "t3_abc"
  const std::string& id() const { return id_; }
  bool fetched() const { return fetched_.has_value(); }
  const Post& fetch();  // api/info?id=t3_...; NotFound-kind error when Reddit has no such post

 private:
  Client* client_;
  std::string id_;
  std::optional<Post> fetched_;
};

// --- Wikis ---
// r/{sr}/wiki/{page}: a page name with "/" goes out as its segments, each encoded.
Path wiki_page_path(std::string_view sr, std::string_view page);
// r/{sr}/wiki/pages/: the names of the wiki's pages, in Reddit's order.
std::vector<std::string> wiki_pages(Client& client, std::string_view sr);

// POST r/{sr}/api/wiki/edit: page `page` gets `content` as its markdown, with `reason` for the
// revision; a page that does not exist yet is made.
void wiki_edit(Client& client, std::string_view sr, std::string_view page,
               std::string_view content, std::string_view reason);

// One page of a subreddit's wiki: made without a request; its content is fetched when first
// read, and then only once.
class LazyWikiPage {
 public:
  // With `revision`, the handle stands for that one revision of the page (GET with v=<id>).
  LazyWikiPage(std::shared_ptr<Client> client, std::string sr, std::string name,
               std::string revision = {})
      : client_(std::move(client)),
        subreddit_(std::move(sr)),
        name_(std::move(name)),
        revision_(std::move(revision)) {}
  const std::string& subreddit() const { return subreddit_; }
  const std::string& name() const { return name_; }
  const std::string& revision() const { return revision_; }  // empty: the page as it is now
  bool fetched() const { return fetched_.has_value(); }
  // GET r/{sr}/wiki/{name}. Throws ApiError (NotFound for no such page, ClientException
  // without a client); a failed fetch is tried again on the next read.
  const WikiPage& fetch();
  std::string content_html() { return fetch().content_html(); }
  std::string content_md() { return fetch().content_md(); }

 private:
  std::shared_ptr<Client> client_;
  std::string subreddit_, name_, revision_;
  std::optional<WikiPage> fetched_;
};

// --- Wiki administration ---
// GET r/{sr}/wiki/revisions/{page} with limit=100: the page's revisions in Reddit's order, at
// most 100; each record has id, reason (null when none was given), timestamp and author (a t2
// record, null when the account is gone).
std::vector<Thing> wiki_revisions(Client& client, std::string_view sr, std::string_view page);
// POST r/{sr}/api/wiki/revert: the page goes back to revision `revision`.
void wiki_revert(Client& client, std::string_view sr, std::string_view page,
                 std::string_view revision);

// The settings of one page (the data of r/{sr}/wiki/settings/{page}).
class WikiPageSettings : public Thing {
 public:
  using Thing::Thing;
  explicit WikiPageSettings(Thing t) : Thing(std::move(t)) {}
  // Whether the page is in the wiki's public page listing.
  bool listed() const { return boolean("listed"); }
  // Who may edit the page; absent when the reply gives none.
  std::optional<long long> permlevel() const { return opt_integer("permlevel"); }
  // The names of the page's own editors, in Reddit's order.
  std::vector<std::string> editor_names() const;
};
WikiPageSettings wiki_settings(Client& client, std::string_view sr, std::string_view page);
// POST r/{sr}/wiki/settings/{page}: `listed` as "true" or "false"; `permlevel` is sent when
// given, so that a change of the listing keeps who may edit.
void update_wiki_settings(Client& client, std::string_view sr, std::string_view page,
                          bool listed, std::optional<long long> permlevel);
// POST r/{sr}/api/wiki/alloweditor/add (`add`) or .../del: `user` may, or no longer may, edit
// the page.
void wiki_allow_editor(Client& client, std::string_view sr, std::string_view page,
                       std::string_view user, bool add);

// The things of an action reply: {"json": {"data": {"things": [...]}}}.
std::vector<Thing> things_of(const DocPtr& doc);

// --- A moderator's changes to a subreddit's settings and lists ---
// PATCH api/v1/subreddit/update_settings: one setting `name` (as the update names it) takes
// `value` (true, false, a text or null) in the subreddit whose full name is `sr_fullname`; the
// JSON object carries nothing else but `sr` and api_type.
void update_setting(Client& client, std::string_view sr_fullname, std::string_view name,
                    const nlohmann::json& value);
// The body of that request (exposed for tests).
nlohmann::json setting_update_body(std::string_view sr_fullname, std::string_view name,
                                   const nlohmann::json& value);
// POST api/v1/collections/delete_collection with collection_id.
void delete_collection(Client& client, std::string_view collection_id);
// PATCH r/{sr}/api/flair_template_order with flair_type ("USER_FLAIR", "LINK_FLAIR") and
// subreddit in the query, and every template's id in their new order as the JSON array body.
void order_flair_templates(Client& client, std::string_view sr, std::string_view flair_type,
                           const std::vector<std::string>& ids);
// POST api/reorder_subreddit_rules with r and new_rule_order: the rules' short names in their
// new order, joined by commas and percent-encoded before the form encodes them again.
void reorder_rules(Client& client, std::string_view sr, const std::vector<std::string>& names);
// new_rule_order as the form receives it: only letters, digits, "_.-~" and the commas (also
// those inside a name) stay as they are.
std::string rule_order_value(const std::vector<std::string>& names);
// POST api/v1/{sr}/removal_reasons with title and message: the new reason as Reddit keeps it,
// its id from the reply. Throws BadJSON when the reply names no id.
Thing create_removal_reason(Client& client, std::string_view sr, std::string_view title,
                            std::string_view message);
// PUT api/v1/{sr}/removal_reasons/{id} with title and message.
void update_removal_reason(Client& client, std::string_view sr, std::string_view id,
                           std::string_view title, std::string_view message);
// DELETE api/v1/{sr}/removal_reasons/{id}.
void delete_removal_reason(Client& client, std::string_view sr, std::string_view id);

}  // namespace reddit
