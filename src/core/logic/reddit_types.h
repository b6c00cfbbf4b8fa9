// The Reddit client's types that the core's shared state holds, named once for the whole core.
#pragma once

#include <memory>

namespace reddit {
class Client;
class ListingStream;
class Multireddit;
class Thing;
}  // namespace reddit

// A post, comment, message or live update as the Reddit client hands it over.
using RedditItem = std::shared_ptr<reddit::Thing>;
