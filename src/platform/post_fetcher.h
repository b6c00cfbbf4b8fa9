// Fetching one post of a social network by its id, for the commands that write a linked post
// into a text.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// One item of a fetched post (a thread may yield several): its author's user name and its
// text as the network renders it.
struct FetchedPost {
  std::string user_name;
  std::string rendered_text;
};

class PostFetcher {
 public:
  virtual ~PostFetcher() = default;
  // The post `id` and what comes with it, first the post itself, after at most `retries`
  // further attempts. Throws std::runtime_error when it cannot be had.
  virtual std::vector<FetchedPost> fetch(const std::string& id, int retries) = 0;
};

// The back end in use. The only one this platform has fails every fetch: the network offers
// no stable interface for reading a post, and none is reached behind the user's back.
std::shared_ptr<PostFetcher> post_fetcher();
void set_post_fetcher(std::shared_ptr<PostFetcher> backend);

class UnavailablePostFetcher : public PostFetcher {
 public:
  std::vector<FetchedPost> fetch(const std::string& id, int retries) override;
};

}  // namespace platform
