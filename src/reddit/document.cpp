#include "reddit/document.h"

#include <algorithm>

#include "reddit/error.h"

namespace reddit {
namespace {

using json = nlohmann::json;

// Objects whose member order the program shows in the service's order.
bool keeps_order(const std::string& key) { return key == "gildings" || key == "media_metadata"; }

// Builds the tree like nlohmann's own DOM parser and, for the objects above, records their keys
// as they arrive.
class Builder {
 public:
  explicit Builder(Document& doc) : doc_(doc) {}

  bool null() { return put(json(nullptr)); }
  bool boolean(bool v) { return put(json(v)); }
  bool number_integer(json::number_integer_t v) { return put(json(v)); }
  bool number_unsigned(json::number_unsigned_t v) { return put(json(v)); }
  bool number_float(json::number_float_t v, const std::string&) { return put(json(v)); }
  bool string(std::string& v) { return put(json(std::move(v))); }
  bool binary(json::binary_t& v) { return put(json(std::move(v))); }

  bool start_object(std::size_t) {
    bool record = !stack_.empty() && stack_.back()->is_object() && keeps_order(last_key_);
    json* node = put_container(json(json::value_t::object));
    recording_.push_back(record ? &doc_.key_order[node] : nullptr);
    return true;
  }
  bool key(std::string& k) {
    if (auto* order = recording_.back()) order->push_back(k);
    last_key_ = k;
    pending_ = &(*stack_.back())[k];
    return true;
  }
  bool end_object() {
    stack_.pop_back();
    recording_.pop_back();
    return true;
  }
  bool start_array(std::size_t) {
    put_container(json(json::value_t::array));
    recording_.push_back(nullptr);
    return true;
  }
  bool end_array() {
    stack_.pop_back();
    recording_.pop_back();
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
    error_at_ = position;
    return false;
  }

  std::size_t error_at_ = 0;

 private:
  json* place(json&& value) {
    if (stack_.empty()) {
      doc_.root = std::move(value);
      return &doc_.root;
    }
    json* top = stack_.back();
    if (top->is_array()) {
      top->get_ref<json::array_t&>().push_back(std::move(value));
      return &top->get_ref<json::array_t&>().back();
    }
    *pending_ = std::move(value);
    return pending_;
  }
  bool put(json&& value) {
    place(std::move(value));
    return true;
  }
  json* put_container(json&& value) {
    json* node = place(std::move(value));
    stack_.push_back(node);
    return node;
  }

  Document& doc_;
  std::vector<json*> stack_;
  std::vector<std::vector<std::string>*> recording_;
  json* pending_ = nullptr;
  std::string last_key_;
};

}  // namespace

std::vector<std::string> Document::keys_in_order(const json& object) const {
  if (auto it = key_order.find(&object); it != key_order.end()) {
    // Keep only keys still present, once each (a local change may have removed one).
    std::vector<std::string> keys;
    for (const auto& k : it->second)
      if (object.contains(k) && std::find(keys.begin(), keys.end(), k) == keys.end())
        keys.push_back(k);
    return keys;
  }
  std::vector<std::string> keys;
  if (object.is_object())
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

DocPtr parse_document(std::string_view text) {
  auto doc = std::make_shared<Document>();
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return doc;
  Builder builder(*doc);
  bool ok = false;
  try {
    ok = json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const json::exception&) {
    ok = false;
  }
  if (!ok) {
    doc->root = nullptr;
    doc->key_order.clear();
    throw ApiError(ErrorKind::BadJSON, "The reply is not valid JSON (at byte " +
                                           std::to_string(builder.error_at_) + ").");
  }
  return doc;
}

DocPtr make_document(json root) {
  auto doc = std::make_shared<Document>();
  doc->root = std::move(root);
  return doc;
}

}  // namespace reddit
