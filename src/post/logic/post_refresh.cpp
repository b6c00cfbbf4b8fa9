/*
 * Builds the two texts of a refreshed post, its information rows and its markdown, from the post
 * record; the caller supplies the award names.
 */
#include "post/logic/post_refresh.h"

#include "core/logic/post_info.h"
#include "text/dates.h"

namespace post {

std::vector<std::string> refreshed_rows(const reddit::Thing& post) {
  const double created = post.has("created") ? post.number("created") : post.created_utc();
  return {
      "Author: " + text::format_author(post),
      "Posted on: " + text::nice_date(created),
      "Comments: " + std::to_string(post.integer("num_comments")),
      "Permanent link: " + post.str("permalink"),
      "Upvotes: " + std::to_string(post.integer("ups")),
      "Downvotes: " + std::to_string(post.integer("downs")),
      "Title: " + post.str("title"),
      "Subreddit: " + subreddit_of(post),
  };
}

std::string refreshed_source(const reddit::Thing& post, const std::vector<text::Award>& table) {
  std::string text = post.str("selftext");
  // A link post that also carries text keeps it, with the sentence about the link added behind.
  if (text.empty() || !post.boolean("is_self")) {
    const std::string url = post.str("url");
    text += " There is no text in this post. The link for this post is: [" + url + "](" + url +
            ")";
  }
  const auto gildings = post.ordered_members("gildings");
  if (gildings.empty()) return text;
  std::string awards;
  for (const auto& [id, count] : gildings) {
    // The first table entry with the id supplies the name. The comma depends on what is already
    // written, so a skipped id leaves no stray one: "2 Gold, 1 Silver".
    for (const auto& award : table) {
      if (award.id != id) continue;
      // A missing or non-numeric count is shown as 0.
      const long long n = count && count->is_number() ? count->get<long long>() : 0;
      awards += (awards.empty() ? "" : ", ") + std::to_string(n) + " " + award.name;
      break;
    }
  }
  return "Awarded: " + awards + ".\n" + text;
}

}  // namespace post
