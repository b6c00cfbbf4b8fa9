// The subreddit both listing benchmarks load: r/bench with 100 numbered posts.
#pragma once

#include <string>

#include "standin/server.h"

inline void seed_bench_subreddit(standin::Server& server) {
  server.with_world([](standin::World& w) {
    w.add_subreddit({{"display_name", "bench"}, {"title", "Benchmarks"}});
    for (int i = 1; i <= 100; ++i) {
      // Score and comment count follow the number, so post 40 has score 40 and 120 comments.
      w.add_post({{"subreddit", "bench"},
                  {"title", "A post about screen readers, number " + std::to_string(i)},
                  {"author", "friendly_fern"},
                  {"link_flair_text", "Discussion"},
                  {"score", i},
                  {"num_comments", 3 * i}});
    }
    // with_world hands back the callback's result; the seed has nothing to report, so it returns a
    // plain 0.
    return 0;
  });
}
