// What a refresh of the open post shows: its shorter information list and the text built from
// the post's markdown source.
#pragma once

#include <string>
#include <vector>

#include "reddit/thing.h"
#include "text/format.h"

namespace post {

// The eight rows of "Post Information." after a refresh, from "Author: " to "Subreddit: ".
std::vector<std::string> refreshed_rows(const reddit::Thing& post);

// The post's markdown source as a refresh shows it, before rendering: "Awarded: " and the
// awards first (on a line of their own, when the post has any award counts; ids that `table`
// lacks are left out), then the text; a link post, and a post without text, end with where
// the post leads as a markdown link.
std::string refreshed_source(const reddit::Thing& post, const std::vector<text::Award>& table);

}  // namespace post
