// The Reddit client's types that the core's shared state holds, named once for the whole core.
#pragma once

#include <memory>

#include "reddit/thing.h"

namespace reddit {
class Client;
class Stream;
}  // namespace reddit

// A post, comment, message or live update as the Reddit client hands it over.
using RedditItem = reddit::Thing;
