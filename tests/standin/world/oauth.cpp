// The tokens handed out to the world's user.
#include <algorithm>
#include <random>

#include "standin/world.h"

namespace standin {

// All tokens and codes draw on the same serial_, so no number is handed out twice. With serial_ at
// 4 and the user "bob", the result is "refresh-5-bob".
std::string World::issue_refresh_token() {
  refresh_tokens_.push_back("refresh-" + std::to_string(++serial_) + "-" + user_);
  return refresh_tokens_.back();
}

std::string World::issue_code() {
  // Seeding from the counter makes the digits repeatable: the same sequence of calls gives the
  // same codes in each run.
  std::mt19937 rng(static_cast<unsigned>(++serial_ * 7919));
  codes_.push_back("code" + std::to_string(serial_) + "x" + std::to_string(rng() % 100000));
  return codes_.back();
}

// A code works once: the entry is erased on success, so a second call with it returns false.
bool World::redeem_code(const std::string& code) {
  auto it = std::find(codes_.begin(), codes_.end(), code);
  if (it == codes_.end()) return false;
  codes_.erase(it);
  return true;
}

bool World::knows_refresh_token(const std::string& token) const {
  return std::find(refresh_tokens_.begin(), refresh_tokens_.end(), token) != refresh_tokens_.end();
}

std::string World::issue_access_token() {
  access_tokens_.push_back("access-" + std::to_string(++serial_));
  // This counts tokens ever issued; revoke() shortens access_tokens_ but leaves this number alone.
  ++tokens_issued_;
  return access_tokens_.back();
}

bool World::access_token_valid(const std::string& token) const {
  return std::find(access_tokens_.begin(), access_tokens_.end(), token) != access_tokens_.end();
}

void World::revoke(const std::string& token) {
  for (auto* list : {&refresh_tokens_, &access_tokens_})
    list->erase(std::remove(list->begin(), list->end(), token), list->end());
}

}  // namespace standin
