/*
 * Keeps the current fetcher in a slot built on first use, starting with the one that refuses.
 */
#include "platform/post_fetcher.h"

#include "platform/backend.h"

namespace platform {

namespace {
Backend<PostFetcher>& slot() {
  static Backend<PostFetcher> s(std::make_shared<UnavailablePostFetcher>());
  return s;
}
}  // namespace

std::shared_ptr<PostFetcher> post_fetcher() { return slot().get(); }
void set_post_fetcher(std::shared_ptr<PostFetcher> backend) { slot().set(std::move(backend)); }

// Throws at once, whatever the id or retry count, so callers need a handler.
std::vector<FetchedPost> UnavailablePostFetcher::fetch(const std::string&, int) {
  throw std::runtime_error("posts of this network cannot be fetched on this platform");
}

}  // namespace platform
