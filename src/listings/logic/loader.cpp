#include "listings/logic/loader.h"

#include <algorithm>
#include <optional>

#include "reddit/api.h"
#include "reddit/error.h"

namespace listings {
namespace {

PostRow make_row(const LoadJob& job, reddit::Post post, int n) {
  post.set("comment_sort", job.comment_sort);
  PostRow row{n, std::move(post), {}};
  row.text = job.format(row.post);
  return row;
}

// Sticky post `num` of the job's subreddit, or none when it has no such post.
std::optional<reddit::Post> sticky_post(const LoadJob& job, int num) {
  reddit::Client& client = *job.request.client();
  std::optional<std::string> id = reddit::sticky_post_id(client, job.subreddit, num);
  if (!id) return std::nullopt;
  std::vector<reddit::Thing> found = reddit::info(client, {"t3_" + *id});
  if (found.empty()) return std::nullopt;
  return reddit::Post(std::move(found.front()));
}

}  // namespace

std::vector<nlohmann::json> link_flair_choices(reddit::Client& client, std::string_view subreddit) {
  const nlohmann::json reply =
      client.post(reddit::path("r", subreddit, "api", "flairselector"), {{"is_newlink", "true"}});
  std::vector<nlohmann::json> choices;
  if (!reply.is_object()) return choices;
  auto it = reply.find("choices");
  if (it == reply.end() || !it->is_array()) return choices;
  for (const auto& choice : *it) {
    if (choice.is_object()) choices.push_back(choice);
  }
  return choices;
}

void load_page(const LoadJob& job, LoadSink& sink) {
  int y = job.first_row;
  std::vector<std::string> used;  // sticky posts already listed, which the page may repeat

  if (!job.next_page && job.sticky_first && !job.subreddit.empty()) {
    for (int num = 1; num <= 2; ++num) {
      if (!sink.current()) return;
      std::optional<reddit::Post> post;
      try {
        post = sticky_post(job, num);
      } catch (const std::exception&) {
        // Most often the subreddit has fewer sticky posts; the page itself still loads.
      }
      if (!post) break;
      used.push_back(post->id());
      std::vector<PostRow> rows;
      rows.push_back(make_row(job, std::move(*post), y++));
      sink.rows(std::move(rows));
    }
  }

  if (!sink.current()) return;
  std::optional<reddit::Page> page;
  try {
    page = job.request.fetch();
  } catch (const std::exception&) {
    sink.failed(std::current_exception());
  }
  if (page) {
    std::vector<PostRow> rows;
    rows.reserve(page->items.size());
    for (auto& item : page->items) {
      if (std::find(used.begin(), used.end(), item.id()) != used.end()) continue;
      rows.push_back(make_row(job, reddit::Post(std::move(item)), y++));
    }
    if (!sink.current()) return;
    if (!rows.empty()) sink.rows(std::move(rows));
  }
  if (!sink.current()) return;
  sink.finished(y);

  // Only the search dialog reads the flair choices, so they come after the rows.
  if (job.next_page) return;
  std::vector<nlohmann::json> choices;
  if (!job.subreddit.empty()) {
    try {
      choices = link_flair_choices(*job.request.client(), job.subreddit);
    } catch (const std::exception&) {
      // No choices: the search dialog offers no flair filter.
    }
  }
  if (sink.current()) sink.flairs(std::move(choices));
}

}  // namespace listings
