// The stand-in Reddit's world: users, subreddits, posts, comments, inbox, multireddits, live
// threads, the signed-in user's tokens. It keeps state, so what a test sends shows up in what it
// reads next. Its parts are defined in world/<family>.cpp, one file per family of routes.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace standin {

using json = nlohmann::json;

class World {
 public:
  // Loads a world file (see tests/fixtures/standin/world.json for its shape).
  void load(const json& seed);
  void load_file(const std::string& file);

  // --- Seeding (tests) ---
  std::string add_subreddit(json data);  // answers the display name
  std::string add_post(json data);       // answers the id (without t3_)
  std::string add_comment(const std::string& parent_fullname, json data);  // answers the id
  std::string add_message(json data);  // a t4 (or a t1 with "kind": "t1") in the user's inbox
  std::string add_live_update(const std::string& thread, json data);
  // A post with `count` comments in a deterministic tree (several levels, wide and deep
  // branches), for tests and the demo. Answers the post id.
  std::string generate_thread(const std::string& subreddit, int count, unsigned seed = 1);

  // --- Reading in Reddit's shapes ---
  const std::string& user() const { return user_; }
  json thing(const std::string& fullname) const;  // {kind, data} or null
  bool exists(const std::string& fullname) const;
  json listing(const std::vector<std::string>& fullnames, const std::string& after, int limit,
               const std::string& before = {}) const;
  std::vector<std::string> posts_of(const std::vector<std::string>& subreddits, bool all) const;
  std::vector<std::string> sort_posts(std::vector<std::string> ids, const std::string& sort) const;
  json me() const;
  json redditor(const std::string& name) const;   // null when unknown
  json subreddit(const std::string& name) const;  // t5 wrapper or null
  std::vector<std::string> subscriptions() const { return subscriptions_; }
  std::vector<std::string> inbox(bool unread_only) const;
  // message/{which}: "comments", "mentions" and "selfreply" (the inbox's comment replies,
  // mentions and post replies, newest first); "sent" (the user's messages) and "messages" (the
  // first messages of conversations), newest first.
  std::vector<std::string> inbox_of(const std::string& which) const;
  // The later messages of the conversation that begins with `first`, oldest first, as the
  // first message's "replies" listing ("" when there are none).
  json conversation_replies(const std::string& first) const;
  // The full name of the first message of a private message's conversation ("" for none).
  std::string first_message_of(const std::string& fullname) const;
  // A conversation (by its first message's full name) that Reddit no longer shows:
  // message/messages/{id} of any of its messages answers an empty listing.
  void withdraw_conversation(const std::string& first) { withdrawn_.push_back(first); }
  bool withdrawn(const std::string& first) const;
  std::vector<std::string> user_items(const std::string& user, const std::string& which) const;
  // Those of `fullnames` whose data `field` is `value`.
  std::vector<std::string> having(const std::vector<std::string>& fullnames, const char* field,
                                  const std::string& value) const;
  json multis_of(const std::string& user) const;
  json multi(const std::string& user, const std::string& name) const;  // null when unknown
  std::vector<std::string> multi_subreddits(const std::string& user, const std::string& name) const;
  json live_about(const std::string& id) const;
  std::vector<std::string> live_updates(const std::string& id) const;
  std::vector<std::string> friends() const { return friends_; }
  std::vector<std::string> stickies(const std::string& subreddit) const;
  json flair_choices(const std::string& subreddit) const;
  // The subreddits of one of Reddit's lists ("default", "popular", "premium", "moderator": the
  // user's), as full names in the world's order.
  std::vector<std::string> subreddit_list(const std::string& list) const;
  // Full names of the subreddits whose name or title holds `query`, regardless of case.
  std::vector<std::string> search_subreddits(const std::string& query) const;
  // The display name r/random redirects to: the world's subreddits by name, in turn.
  std::string next_random_subreddit();
  // The post a share link's code stands for (its full name); empty for an unknown code.
  std::string shared_post(const std::string& code) const;
  void add_share_link(const std::string& code, const std::string& fullname);
  json prefs() const { return prefs_; }
  // A subreddit's moderators, rules and widgets as Reddit answers them: a UserList, the rules
  // reply and the widgets reply (a subreddit without seeded widgets has empty bars).
  json moderators(const std::string& subreddit) const;
  json rules(const std::string& subreddit) const;
  json widgets(const std::string& subreddit) const;
  // The private messages api/compose sent, oldest first: {to, subject, text}.
  std::vector<json> sent_messages() const { return sent_; }

  // --- People ---
  // A redditor's profile subreddit (display name "u_{name}", type "user"), made on first use.
  json profile_subreddit(const std::string& name) const;
  // user/{name}/moderated_subreddits: a ModeratedList.
  json moderated(const std::string& name) const;
  // api/v1/user/{name}/trophies: a TrophyList.
  json trophies(const std::string& name) const;
  // The signed-in user's trusted redditors and blocked redditors, by name.
  std::vector<std::string> trusted() const { return trusted_; }
  std::vector<std::string> blocked() const { return blocked_; }
  // Friends, trust and blocks as the API changes them; false for a name nobody has.
  bool set_friend(const std::string& name, bool on);
  bool set_trusted(const std::string& name, bool on);
  bool set_blocked(const std::string& name, bool on);
  // users/popular: the profile subreddits of the popular redditors; users/search: the
  // redditors whose name holds `query`, regardless of case, as a Listing of t2 records paged as
  // Reddit pages it: after the redditor whose full name ("t2_" + id) is `after`, `limit` (25 when
  // 0, at most 100) a page, the page's "after" the last one's full name while more follow.
  std::vector<std::string> popular_redditors() const;
  json search_redditors(const std::string& query, const std::string& after = {},
                        int limit = 25) const;
  // r/{sub}/about/edit: the settings Reddit gives (kind "subreddit_settings"); null when unknown.
  json subreddit_settings(const std::string& name) const;
  // Seeds the texts of an existing subreddit (its full name in `sr`): its title, public
  // description, description and header title as `form` has them, the others left as they are.
  // False when no subreddit has that full name.
  bool update_subreddit(const std::string& sr_fullname, const json& form);
  // api/site_admin as Reddit takes it: every setting comes in the form (under the names
  // site_admin takes, "header-title" for header_hover_text), and each one it lacks goes back to
  // nothing (false, 0, ""). False when no subreddit has that full name.
  bool site_admin(const std::string& sr_fullname, const json& form);
  // Seeds a redditor's trophies (names).
  void set_trophies(const std::string& name, const json& names);

  // comments/{post}: [post listing, comment listing], cut at `limit` comments and `depth`.
  json comment_page(const std::string& post_id, const std::string& focus_comment,
                    const std::string& sort, int limit, int depth) const;
  // api/morechildren: the asked comments and their replies, flat, each with its parent_id, and
  // "more" items for the replies that did not fit, as Reddit answers it.
  json more_children(const std::string& link, const std::vector<std::string>& ids,
                     const std::string& sort = "") const;

  // --- Changes the API makes ---
  void vote(const std::string& fullname, int dir);
  void set_saved(const std::string& fullname, bool saved);
  void set_hidden(const std::string& fullname, bool hidden);
  void set_read(const std::string& fullname, bool read);
  void delete_message(const std::string& fullname);  // api/del_msg: gone from the inbox
  void read_all();                                    // api/read_all_messages
  void remove(const std::string& fullname);                                 // api/del
  json reply(const std::string& parent_fullname, const std::string& text);  // null: no parent
  json edit(const std::string& fullname, const std::string& text);
  void set_send_replies(const std::string& fullname, bool on);
  // One more award `award` (an id of the award table) on the thing.
  void gild(const std::string& fullname, const std::string& award);
  void subscribe(const std::string& subreddit, bool on);
  // Gives post `link` of `subreddit` the flair template `template_id`; false for no such template.
  bool select_flair(const std::string& subreddit, const std::string& link,
                    const std::string& template_id);
  // Puts subreddit `name` on Reddit's list `list` (see subreddit_list).
  void add_to_list(const std::string& list, const std::string& name);
  void patch_prefs(const json& changes);
  bool multi_add(const std::string& user, const std::string& name, const std::string& sr);
  bool multi_remove(const std::string& user, const std::string& name, const std::string& sr);
  void report(const std::string& fullname, const std::string& reason);
  // A moderator's mark on a post or comment: a field of its data as Reddit then answers it
  // (distinguished, over_18, spoiler, is_original_content, suggested_sort, removed, ...).
  void set_mod_field(const std::string& fullname, const std::string& key, const json& value);
  // r/{sub}/api/friend with type=banned: {name, ban_reason, duration (null: permanent)}, and
  // the bans so made, oldest first; false when no redditor has the name.
  bool ban(const std::string& subreddit, const json& ban);
  std::vector<json> bans(const std::string& subreddit) const;
  // Mod notes about `user` in `subreddit`, each {label (null: none), note, moderator}: the
  // latest (null when there is none) and a new one.
  json latest_mod_note(const std::string& subreddit, const std::string& user) const;
  void add_mod_note(const std::string& subreddit, const std::string& user, json note);
  // A user's flair in `subreddit` ({text, id}, null for none): the user's posts and comments
  // there then carry it as their author flair.
  void set_user_flair(const std::string& subreddit, const std::string& user, const json& flair);
  // api/compose: false when `to` names no redditor and no subreddit ("/r/name"; Reddit reads
  // "r/name" as a user name).
  bool send_message(const std::string& to, const std::string& subject, const std::string& text);
  // Seeds subreddit `name`'s moderators (names), rules ({short_name, description[,
  // description_html]}) and widgets ({"topbar": [widget...], "sidebar": [widget...]}).
  void set_moderators(const std::string& name, const json& names);
  void set_rules(const std::string& name, const json& rules);
  void set_widgets(const std::string& name, const json& bars);

  // --- Posting: requirements, inline media, drafts ---
  // api/v1/{sr}/post_requirements: the seeded record, else every value null.
  json post_requirements(const std::string& subreddit) const;
  void set_post_requirements(const std::string& subreddit, const json& requirements);
  // Lets the poster replace the text of flair `text` of `subreddit`.
  void set_flair_editable(const std::string& subreddit, const std::string& text);
  // An upload lease: the new asset's id. An upload of the file marks it uploaded.
  std::string lease_media(const std::string& filepath, const std::string& mimetype);
  bool upload_media(const std::string& asset_id);  // false for no such lease
  bool media_uploaded(const std::string& asset_id) const;
  // The drafts reply {"drafts": [...], "subreddits": [records]}; a new draft (its id); deleting
  // one (false when there is no such draft). A draft's "subreddit" is a full name or null.
  // A rich-text draft (kind "richtext") keeps its markdown, which Reddit gives only to a request
  // with md_body; otherwise its body is the rich-text document.
  json drafts(bool md_body = true) const;
  std::string add_draft(json draft);
  bool delete_draft(const std::string& id);

  // --- Moderation: a moderated subreddit's lists ---
  // Seeds subreddit `name`'s moderation data (the shape of world.json's "moderation" entries):
  // its own posts and comments, the queues (full names), bans, log, modmail, people, rules,
  // collections, flair templates and removal reasons, each filled out in Reddit's shapes.
  void set_moderation(const std::string& name, const json& seed);
  // Whether the signed-in user moderates subreddit `name`.
  bool moderates(const std::string& name) const;
  // One of those lists ("modqueue", "banned", "conversations", "contributors", ...); an empty
  // array when the subreddit has none.
  json mod_list(const std::string& name, const std::string& which) const;
  // Lifts `name`'s ban in subreddit `name` (a seeded one or one made through api/friend);
  // false when there is none.
  bool unban(const std::string& subreddit, const std::string& name);
  // A modmail conversation of any moderated subreddit by its id, its messages as an array;
  // null when there is none.
  json mod_conversation(const std::string& id) const;
  // Marks a conversation read, adds a reply of the world's user, archives it; false when there
  // is no such conversation.
  bool read_conversation(const std::string& id);
  bool reply_conversation(const std::string& id, const std::string& body_markdown);
  bool archive_conversation(const std::string& id);
  // A redditor more, for a test that names someone the world file does not have.
  void add_redditor(const std::string& name);
  // A moderator's changes to those lists. People: `which` is "contributors",
  // "wikicontributors", "invited" or "moderators"; adding fails for a name no redditor has,
  // removing for a name the list lacks.
  bool add_mod_person(const std::string& name, const std::string& which, const std::string& who);
  bool remove_mod_person(const std::string& name, const std::string& which, const std::string& who);
  // Flair templates of `kind` ("link_flair" or "user_flair"): a new one made of `fields` (its
  // record), a change to the one whose id is `id` (its record; null when no template of either
  // kind has the id) and a deletion (false when none has it).
  json add_flair_template(const std::string& name, const std::string& kind, json fields);
  json update_flair_template(const std::string& name, const std::string& id, const json& fields);
  bool delete_flair_template(const std::string& name, const std::string& id);
  // A new collection of the subreddit whose full name is `sr_fullname` (its record; null for no
  // such subreddit), and a change to a field of a collection (false when there is none).
  json add_collection(const std::string& sr_fullname, const std::string& title,
                      const std::string& description);
  bool update_collection(const std::string& collection_id, const std::string& key,
                         const std::string& value);
  // Rules by their short names: a new rule (its record; null when the name is taken), a change
  // to the rule named `old_short_name` (its record; null when none has the name or the new name
  // is another rule's) and a removal (false when none has the name).
  json add_rule(const std::string& name, json rule);
  json update_rule(const std::string& name, const std::string& old_short_name, const json& rule);
  bool remove_rule(const std::string& name, const std::string& short_name);
  // A moderator's changes, each answering false when there is nothing to change. A setting is
  // stored under the name about/edit lists it by (an update's "type" is "subreddit_type").
  bool update_setting(const std::string& sr_fullname, const std::string& key, const json& value);
  bool delete_collection(const std::string& collection_id);
  // New orders: exactly the ids of the templates of `kind` ("user_flair", "link_flair"), or
  // exactly the rules' short names; anything else changes nothing.
  bool order_flair_templates(const std::string& name, const std::string& kind,
                             const std::vector<std::string>& ids);
  bool order_rules(const std::string& name, const std::vector<std::string>& short_names);
  // The short names of the subreddit's rules, in their order.
  std::vector<std::string> rule_names(const std::string& name) const;
  // A new removal reason (its record, with a new id), a changed one, a deleted one.
  json add_removal_reason(const std::string& name, const std::string& title,
                          const std::string& message);
  bool update_removal_reason(const std::string& name, const std::string& id,
                             const std::string& title, const std::string& message);
  bool delete_removal_reason(const std::string& name, const std::string& id);
  // --- Wikis ---
  // Adds or replaces page `page` of subreddit `sr`'s wiki (its content_md and content_html; the
  // HTML is made from the markdown when missing), which turns the subreddit's wiki on. Answers
  // the page's record.
  json set_wiki_page(const std::string& sr, const std::string& page, json data);
  // A page as Reddit answers r/{sr}/wiki/{page} (kind "wikipage"); null when there is none.
  json wiki_page(const std::string& sr, const std::string& page) const;
  // The names of the wiki's pages, in the order they were made; empty for a subreddit without
  // a wiki.
  std::vector<std::string> wiki_page_names(const std::string& sr) const;
  // An edit of r/{sr}/api/wiki/edit by the world's user: the page gets `content` as its
  // markdown (made when missing) and a revision with `reason`. Answers the page's record.
  json edit_wiki_page(const std::string& sr, const std::string& page, const std::string& content,
                      const std::string& reason);
  // The page's revisions, newest first: {id, page, reason, timestamp, author, revision_hidden}.
  std::vector<json> wiki_revisions(const std::string& sr, const std::string& page) const;
  // A revision of a page saved earlier (world.json's "revisions" of a page: reason, author
  // name or null for a deleted account, timestamp, content_md, and content_html when the
  // markdown alone would not make it). Answers its id.
  std::string add_wiki_revision(const std::string& sr, const std::string& page, const json& seed);
  // The page as it was at revision `id` (kind "wikipage"); null when the page or the revision
  // is unknown.
  json wiki_page_at(const std::string& sr, const std::string& page, const std::string& id) const;
  // The page gets the text of revision `id` back; false when either is unknown.
  bool revert_wiki_page(const std::string& sr, const std::string& page, const std::string& id);
  // A page's settings as r/{sr}/wiki/settings/{page} answers them (kind "wikipagesettings":
  // listed, permlevel, editors as t2 records); null when there is no such page.
  json wiki_settings(const std::string& sr, const std::string& page) const;
  // Seeds or changes them: `changes` may hold listed, permlevel and editors (names).
  void set_wiki_settings(const std::string& sr, const std::string& page, const json& changes);
  // Adds or removes `user` among the page's editors.
  void allow_wiki_editor(const std::string& sr, const std::string& page, const std::string& user,
                         bool add);

  // --- Refusals ---
  // While `seconds` is above 0, Reddit refuses the user's new comments and posts with RATELIMIT
  // and that wait in its message.
  void set_ratelimit(int seconds) { ratelimit_ = seconds; }
  int ratelimit() const { return ratelimit_; }
  // Accepts the user's invitation to moderate `subreddit` (an invitation message in the inbox
  // from that subreddit); false when there is none left to accept.
  bool take_mod_invite(const std::string& subreddit);
  // Whether the world's user may see subreddit `name`: a private one only as its moderator or
  // approved user, a quarantined one only once opted in.
  bool may_enter(const std::string& name) const;

  // --- OAuth: the tokens handed out to the world's user ---
  std::string issue_refresh_token();
  std::string issue_code();                   // as the authorisation page shows it
  bool redeem_code(const std::string& code);  // true once for each code issued
  bool knows_refresh_token(const std::string& token) const;
  std::string issue_access_token();
  bool access_token_valid(const std::string& token) const;
  void revoke(const std::string& token);  // refresh or access token
  void expire_access_tokens() { access_tokens_.clear(); }
  int tokens_issued() const { return tokens_issued_; }

 private:
  std::string next_id();
  // The page of a listing whose things `find` gives by their full names (null: left out).
  json page(const std::vector<std::string>& names, const std::string& after, int limit,
            const std::string& before, const std::function<json(const std::string&)>& find) const;
  double next_time();
  json& data_of(const std::string& fullname);  // throws std::out_of_range
  json comment_tree(const std::string& parent_fullname, int depth, int max_depth, int& budget,
                    const std::string& sort) const;
  // A "more" item under `parent` standing for the replies `ids` and everything below them.
  json more_stub(const std::string& parent, int depth, const std::vector<std::string>& ids) const;
  std::vector<std::string> children_sorted(const std::string& parent_fullname,
                                           const std::string& sort) const;
  void descendants(const std::string& parent_fullname, std::vector<std::string>& out) const;

  std::string user_ = "olvo_tester";
  unsigned long counter_ = 1000;
  double clock_ = 1700000000;
  std::map<std::string, json> things_;  // fullname -> data
  std::vector<std::string> post_order_;
  std::map<std::string, std::vector<std::string>> children_;  // parent fullname -> comment ids
  std::map<std::string, json> users_;                         // name -> t2 data
  std::map<std::string, std::string> subreddit_names_;        // lower name -> fullname
  std::vector<std::string> subscriptions_;
  std::map<std::string, std::vector<std::string>> subreddit_lists_;  // list -> display names
  size_t random_turn_ = 0;
  std::vector<std::string> friends_;
  std::vector<std::string> inbox_;  // fullnames, oldest first
  std::vector<std::string> withdrawn_;  // first messages of conversations no longer shown
  std::vector<std::string> saved_, upvoted_, downvoted_, hidden_;
  std::map<std::string, std::vector<std::string>> flair_;  // subreddit -> flair texts
  json prefs_ = json::object();
  std::map<std::string, json> moderators_, rules_, widgets_;  // lower subreddit name -> reply
  std::map<std::string, json> moderation_;  // lower subreddit name -> its lists
  std::vector<json> sent_;
  std::vector<std::string> trusted_, blocked_, popular_users_;
  std::map<std::string, std::vector<std::string>> trophies_;  // lower user name -> names
  std::map<std::string, json> requirements_;  // lower subreddit name -> record
  std::vector<std::string> editable_flair_;   // lower subreddit name + "\n" + flair text
  std::map<std::string, json> media_;         // asset id -> {filepath, mimetype, uploaded}
  std::vector<json> drafts_;
  std::vector<json> multis_;                                      // LabeledMulti data
  std::map<std::string, json> live_;                              // id -> LiveThread data
  std::map<std::string, std::vector<std::string>> live_updates_;  // id -> update names
  unsigned long serial_ = 0;                                      // numbers the tokens and codes
  std::vector<std::string> refresh_tokens_, access_tokens_, codes_;
  int tokens_issued_ = 0;
  int ratelimit_ = 0;
  std::vector<std::string> invites_taken_;  // lower subreddit names
  std::map<std::string, std::string> share_links_;  // code -> post full name
  std::map<std::string, std::vector<json>> bans_;       // lower subreddit name -> bans
  std::map<std::string, std::vector<json>> mod_notes_;  // lower subreddit + "\n" + lower user
  std::map<std::string, std::vector<json>> wikis_;  // lower subreddit name -> page records
  std::map<std::string, std::vector<json>> wiki_revisions_;  // lower subreddit "\n" page -> newest last
  std::map<std::string, json> wiki_revision_texts_;  // revision id -> {content_md, content_html}
  std::map<std::string, json> wiki_settings_;  // lower subreddit "\n" page -> listed, permlevel, editors
};

}  // namespace standin
