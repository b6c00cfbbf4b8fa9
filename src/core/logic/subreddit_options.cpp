/*
 * Lays a subreddit's stored entry over the global settings, key by key, into one set of six filled
 * values.
 */
#include "core/logic/subreddit_options.h"

namespace options {

SubredditOptions global_options(const Settings& s) {
  return {s.postformat,
          s.comment_format,
          s.comment_sort,
          s.always_show_sticky,
          s.sort_preference.as_pair(),
          s.limit};
}

// Each key falls back on its own: an entry holding only a limit keeps that limit and takes the
// other five values from `global`, whose optionals global_options() has filled.
SubredditOptions effective_options(const Settings& s, std::string_view name) {
  const SubredditOptions global = global_options(s);
  return {option_or(s.redditdict, name, &SubredditOptions::pf, *global.pf),
          option_or(s.redditdict, name, &SubredditOptions::cf, *global.cf),
          option_or(s.redditdict, name, &SubredditOptions::cs, *global.cs),
          option_or(s.redditdict, name, &SubredditOptions::ass, *global.ass),
          option_or(s.redditdict, name, &SubredditOptions::sp, *global.sp).as_pair(),
          option_or(s.redditdict, name, &SubredditOptions::limit, *global.limit)};
}

}  // namespace options
