// The big threads the thread benchmarks read (half the comments at the top level, each with one
// reply), made in the stand-in's world and answered as comments/{id} answers it, without the
// stand-in's page limit.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "standin/world.h"

struct BigThread {
  std::string post;   // the post's id
  std::string reply;  // the comment page's text
};

inline BigThread seed_big_thread(standin::World& w, int comments = 10000) {
  using nlohmann::json;
  if (w.subreddit("bench").is_null())
    w.add_subreddit({{"display_name", "bench"}, {"title", "Benchmarks"}});
  std::string post =
      w.add_post({{"subreddit", "bench"},
                  {"title", "A thread with " + std::to_string(comments) + " comments"},
                  {"selftext", "Generated for trying long comment trees."},
                  {"author", "thread_starter"}});
  const char* authors[] = {"amber_owl", "basil_fox", "cedar_wren", "dune_hare", "elm_finch"};
  auto listing = [](json children) {
    return json{
        {"kind", "Listing"},
        {"data",
         {{"modhash", ""}, {"children", children}, {"after", nullptr}, {"before", nullptr}}}};
  };
  json top = json::array();
  for (int i = 0; i < comments / 2; ++i) {
    std::string id =
        w.add_comment("t3_" + post, {{"author", authors[i % 5]},
                                     {"body", "Comment number " + std::to_string(2 * i + 1) +
                                                  " has a few words to say about screen readers."},
                                     {"score", i % 50}});
    std::string reply = w.add_comment(
        "t1_" + id, {{"author", authors[(i + 2) % 5]},
                     {"body", "Comment number " + std::to_string(2 * i + 2) + " answers it."}});
    json r = w.thing("t1_" + reply);
    r["data"]["depth"] = 1;
    json t = w.thing("t1_" + id);
    t["data"]["depth"] = 0;
    t["data"]["replies"] = listing(json::array({r}));
    top.push_back(std::move(t));
  }
  return {post, json::array({w.listing({"t3_" + post}, "", 1), listing(top)}).dump()};
}
