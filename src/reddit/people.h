// The Reddit operations on people: profiles, trophies, friends, trust, blocks and the lookups
// of redditors, and the settings of a profile's subreddit.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "reddit/client.h"
#include "reddit/listing.h"
#include "reddit/thing.h"

namespace reddit {

// user/{name}/about: the redditor's record (is_friend, is_blocked, the profile subreddit).
Redditor redditor_about(Client& client, std::string_view name);
// user/{name}/moderated_subreddits: the names of the subreddits the redditor moderates, in
// Reddit's order.
std::vector<std::string> moderated_subreddits(Client& client, std::string_view name);
// api/v1/user/{name}/trophies: the trophies' names, in Reddit's order.
std::vector<std::string> trophies(Client& client, std::string_view name);

// api/v1/me/friends: the signed-in user's friends (records carrying their "name").
std::vector<Redditor> friends(Client& client);
// PUT / DELETE api/v1/me/friends/{name}.
void add_friend(Client& client, std::string_view name);
void remove_friend(Client& client, std::string_view name);
// prefs/trusted: the names of the redditors the signed-in user trusts.
std::vector<std::string> trusted(Client& client);
// api/add_whitelisted and api/remove_whitelisted.
void trust(Client& client, std::string_view name);
void distrust(Client& client, std::string_view name);
// api/block_user; unblocking goes through r/all/api/unfriend with the type "enemy" and the
// signed-in user's full name (`me_fullname`, "t2_...") as the container.
void block(Client& client, std::string_view name);
void unblock(Client& client, std::string_view name, std::string_view me_fullname);

// users/popular (profile subreddits) and users/search?q= (redditors): every page, 100 a page.
std::vector<Thing> popular_redditors(Client& client);
std::vector<Thing> search_redditors(Client& client, std::string_view query);

// r/{sr}/about/edit: the subreddit's settings as Reddit gives them (the reply's "data").
nlohmann::json subreddit_settings(Client& client, std::string_view sr);
// The form api/site_admin takes to keep every setting of `settings` (as about/edit gives them)
// and change those of `changes`: a few settings go in under other names than they come out.
Params site_admin_form(const nlohmann::json& settings, const nlohmann::json& changes);
// Reads the settings of subreddit `sr` and posts them back through api/site_admin with
// `changes` applied. Reddit's refusal arrives as APIException.
void update_subreddit(Client& client, std::string_view sr, const nlohmann::json& changes);

}  // namespace reddit
