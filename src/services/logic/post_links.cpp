#include "services/logic/post_links.h"

#include <map>
#include <set>

namespace services {

std::string post_link_prefix(std::string_view host) { return "https://" + std::string(host) + "/"; }

PostLink find_post_link(std::string_view text, std::string_view prefix, std::size_t from) {
  PostLink link;
  if (prefix.empty()) return link;
  const std::size_t at = text.find(prefix, from);
  if (at == std::string_view::npos) return link;
  const std::size_t start = at + prefix.size();
  std::size_t end = std::min(text.find(prefix, start), text.find_first_of(" \n", start));
  if (end == std::string_view::npos) end = text.size();
  link.at = at;
  link.tail = std::string(text.substr(start, end - start));
  link.full = std::string(prefix) + link.tail;
  const std::string_view path = std::string_view(link.tail).substr(0, link.tail.find('?'));
  const std::size_t slash = path.rfind('/');
  link.id = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
  return link;
}

std::string link_replacement(const LinkedPost& post) { return post.user_name + ": " + post.text; }

namespace {

// Replaces the occurrences of `link` that are whole links: a longer link that merely starts
// with the same text ("…/status/12" after "…/status/1") is another post and stays.
std::string replace_link(std::string_view text, std::string_view prefix, const PostLink& link,
                         const std::string& replacement) {
  std::string out;
  std::size_t copied = 0;
  for (PostLink at = find_post_link(text, prefix); at.at != std::string::npos;
       at = find_post_link(text, prefix, at.at + prefix.size())) {
    if (at.full != link.full) continue;
    out.append(text.substr(copied, at.at - copied));
    out += replacement;
    copied = at.at + at.full.size();
  }
  out.append(text.substr(copied));
  return out;
}

}  // namespace

std::optional<std::string> expand_post_links(std::string text, std::string_view prefix,
                                             const PostFetch& fetch, int max_fetches) {
  std::map<std::string, std::string> fetched;  // id -> replacement
  std::set<std::string> replaced;              // full links already written over
  int fetches = 0;
  for (;;) {
    // The first link not yet replaced; one that came back inside a fetched text is left.
    PostLink link = find_post_link(text, prefix);
    while (link.at != std::string::npos && replaced.contains(link.full))
      link = find_post_link(text, prefix, link.at + prefix.size());
    if (link.at == std::string::npos) return text;
    auto known = fetched.find(link.id);
    if (known == fetched.end()) {
      if (fetches >= max_fetches) return text;
      ++fetches;
      const std::optional<LinkedPost> post = fetch(link.id);
      if (!post) return std::nullopt;
      known = fetched.emplace(link.id, link_replacement(*post)).first;
    }
    text = replace_link(text, prefix, link, known->second);
    replaced.insert(link.full);
  }
}

}  // namespace services
