// A parsed Reddit reply: the JSON tree plus the service's key order where it matters.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace reddit {

// nlohmann::json keeps object keys sorted. For the few objects whose order the program shows
// (gildings, media_metadata) the parser records the service's order beside the tree.
struct Document {
  nlohmann::json root;
  std::unordered_map<const nlohmann::json*, std::vector<std::string>> key_order;

  // The keys of `object` in the order the service sent them (sorted order when not recorded).
  std::vector<std::string> keys_in_order(const nlohmann::json& object) const;
};
using DocPtr = std::shared_ptr<const Document>;

// Parses JSON text. Throws ApiError(BadJSON) on text that is not JSON. An empty (or blank)
// text gives a null root, as Reddit answers 204 and some DELETEs with no body.
DocPtr parse_document(std::string_view text);
DocPtr make_document(nlohmann::json root);

}  // namespace reddit
