/*
 * Stateless helpers that work on the values handed to them; some change their argument in place.
 * Choosing a greeting and wording it are separate steps: the result of greeting_for_hour is passed
 * to greeting_text, which uses only the verb. Drawing the OAuth state is the one step that asks
 * the operating system for anything.
 */
#include "accounts/logic/login_steps.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <stdexcept>

namespace accounts {

Greeting greeting_for_hour(int hour) {
  if (hour < 0 || hour > 23) return {"Hey There!", "are enjoying"};
  if (hour < 12) return {"Good morning!", "are enjoying"};
  if (hour < 18) return {"Good afternoon!", "are enjoying"};
  return {"Good evening!", "enjoyed"};
}

std::string greeting_text(const Greeting& greeting, std::string_view user) {
  return "Welcome back " + std::string(user) + ". I hope you " + greeting.verb + " your day!";
}

void repair_homelist(std::vector<std::string>& homelist) {
  auto exit = std::find(homelist.begin(), homelist.end(), "Exit.");
  if (exit != homelist.end()) homelist.erase(exit);
  if (std::find(homelist.begin(), homelist.end(), "Logout.") == homelist.end())
    homelist.push_back("Logout.");
}

// A matching name without subreddits is passed over, so nullopt also covers the case where only
// empty feeds exist.
std::optional<std::size_t> find_feed(const std::vector<MultiSummary>& multis) {
  for (std::size_t i = 0; i < multis.size(); ++i)
    if ((multis[i].name == kFeedName || multis[i].name == kFeedNameLower) &&
        multis[i].has_subreddits)
      return i;
  return std::nullopt;
}

void reset_after_logout(G& s) {
  s.homelist = G::full_homelist();
  s.always_show_sticky = true;
  s.sort_preference = SortPreference::pair("new", std::nullopt);
  s.postformat = "%flair %title by %author";
  s.spc = true;
  s.mode = true;
  s.pack = "default";
  s.savedsubs.clear();
  s.dict = "en";
  s.added.clear();
}

std::string oauth_state() {
  constexpr std::uint32_t kLow = 11111, kCount = 99999 - 11111 + 1;
  // Rejection sampling keeps every value equally likely.
  constexpr std::uint32_t kLimit = UINT32_MAX - UINT32_MAX % kCount;
  for (;;) {
    std::uint32_t r;
    const ssize_t n = ::getrandom(&r, sizeof r, 0);
    // A signal may interrupt the call before anything is drawn; that is retried, not reported.
    if (n < 0 && errno == EINTR) continue;
    if (n != static_cast<ssize_t>(sizeof r)) throw std::runtime_error("no random source");
    // kCount is 88889 and kLimit its largest 32-bit multiple, 4294938702. A draw of 88888 gives
    // "99999"; 88889 wraps to "11111".
    if (r < kLimit) return std::to_string(kLow + r % kCount);
  }
}

}  // namespace accounts
