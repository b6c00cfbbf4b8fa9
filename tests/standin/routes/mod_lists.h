// The handlers of a moderator's changes to a subreddit's lists (the moderation table routes to
// them): people, flair templates, collections and rules.
#pragma once

#include "standin/routes/route.h"

namespace standin::mod_lists {

// POST r/{sub}/api/friend and r/{sub}/api/unfriend for the people lists (the ban and the block
// hand the other types over here).
void relationship(Call& c);
void flair_template(Call& c);         // POST r/{sub}/api/flairtemplate_v2
void delete_flair_template(Call& c);  // POST r/{sub}/api/deleteflairtemplate
void create_collection(Call& c);      // POST api/v1/collections/create_collection
// POST api/v1/collections/update_collection_{title|description}
void update_collection(Call& c);
void add_rule(Call& c);     // POST api/add_subreddit_rule
void update_rule(Call& c);  // POST api/update_subreddit_rule
void remove_rule(Call& c);  // POST api/remove_subreddit_rule

}  // namespace standin::mod_lists
