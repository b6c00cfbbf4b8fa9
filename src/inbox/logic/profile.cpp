/*
 * Builds a redditor's profile as a list of lines, then joins them into one HTML text.
 * parse_profile fetches what the redditor object lacks and hands it to profile_lines, which makes
 * no requests; profile_html relies on the html flag set there to decide what gets escaped. The
 * lookup entries are separate: redditor_entry picks the text of a row and sorted_entries orders
 * the rows by it.
 */
#include "inbox/logic/profile.h"

#include <algorithm>
#include <stdexcept>

#include "reddit/people.h"
#include "text/dates.h"
#include "text/format.h"
#include "text/strings.h"

namespace inbox {
namespace {

std::string yes_no(bool value) { return value ? "yes." : "no."; }

}  // namespace

std::vector<ProfileLine> profile_lines(const reddit::Redditor& p,
                                       const std::vector<std::string>& moderated,
                                       const std::vector<std::string>& trophies) {
  const reddit::Thing profile = p.child("subreddit");
  // Checked before the first line is built, since the title and description below are read from
  // this child.
  if (!profile || !profile.data().is_object())
    throw std::runtime_error("The redditor has no profile subreddit.");
  std::vector<ProfileLine> out;
  auto add = [&out](std::string line) { out.push_back({std::move(line), false}); };
  add("Name: " + p.name() + ".");
  const std::string title = profile.str("title");
  add(title.empty() ? "Title: Not set." : "Title: " + title);
  // created_utc is read only when the redditor has no created field.
  const double created = p.has("created") ? p.number("created") : p.number("created_utc");
  add("Created on: " + text::nice_date(created) + ".");
  if (auto coins = p.opt_integer("coins")) add("Coins: " + std::to_string(*coins) + ".");
  add("Total Karma: " + std::to_string(p.total_karma()) + ".");
  add("Comment Karma: " + std::to_string(p.comment_karma()) + ".");
  add("Link karma: " + std::to_string(p.link_karma()) + ".");
  if (auto friends = p.opt_integer("num_friends"))
    add("Number of friends: " + std::to_string(*friends) + ".");
  add("Verified email: " + yes_no(p.has_verified_email()));
  add("Reddit employee: " + yes_no(p.boolean("is_employee")));
  add("Is your friend: " + yes_no(p.is_friend()));
  if (p.boolean("is_mod")) {
    add("Moderates subreddits: yes.");
    add("Subreddits moderated: " + text::tostring(moderated));
  } else {
    add("Moderates subreddits: no.");
  }
  add("Premium reddit status: " + yes_no(p.boolean("is_gold")));
  if (auto adult = p.opt_bool("over_18")) add(std::string("Over 18: ") + (*adult ? "Yes." : "No."));
  add("  Trophies:");
  for (const auto& trophy : trophies) add(trophy + ",");
  add("Public Description:");
  // The plain description decides whether one is set, but the HTML form is what goes out, flagged
  // so that profile_html leaves it unescaped.
  if (profile.str("public_description").empty()) {
    add("None set.");
  } else {
    out.push_back({profile.str("public_description_html"), true});
  }
  return out;
}

std::vector<ProfileLine> parse_profile(reddit::Client& client, const reddit::Redditor& p) {
  std::vector<std::string> moderated;
  // A redditor who is no moderator costs one request less; profile_lines does not look at the list
  // then.
  if (p.boolean("is_mod")) moderated = reddit::moderated_subreddits(client, p.name());
  return profile_lines(p, moderated, reddit::trophies(client, p.name()));
}

std::string profile_html(const std::vector<ProfileLine>& lines) {
  // Lines are joined by breaks; none after the last, so that a one-line profile is that line.
  std::string html;
  for (const auto& line : lines) {
    // The break goes before a line once there is text, so three non-empty lines get two breaks.
    if (!html.empty()) html += "<br>";
    html += line.html ? line.text : text::escape_html(line.text);
  }
  return html;
}

RedditorEntry redditor_entry(const reddit::Thing& item) {
  // A t5 item is shown by its title, and the flag lets the list open it as a subreddit instead of
  // a profile.
  if (item.kind() == "t5") return {item, item.str("title"), true};
  return {item, item.str("name"), false};
}

std::vector<RedditorEntry> sorted_entries(std::vector<RedditorEntry> entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return text::lower(a.text) < text::lower(b.text);
  });
  return entries;
}

}  // namespace inbox
