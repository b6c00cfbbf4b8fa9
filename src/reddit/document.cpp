#include "reddit/document.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "reddit/error.h"

namespace reddit {
namespace {

using json = nlohmann::json;

// Objects whose member order the program shows in the service's order.
bool keeps_order(std::string_view key) { return key == "gildings" || key == "media_metadata"; }

// Builds the tree like nlohmann's own DOM parser and, for the objects above, records their keys
// as they arrive.
class Builder {
 public:
  explicit Builder(Document& doc) : doc_(doc) {}

  bool null() { return put(nullptr); }
  bool boolean(bool v) { return put(v); }
  bool number_integer(json::number_integer_t v) { return put(v); }
  bool number_unsigned(json::number_unsigned_t v) { return put(v); }
  bool number_float(json::number_float_t v, const std::string&) { return put(v); }
  // Strings and keys are copied, not moved: `v` is the lexer's buffer, and taking it would make
  // the lexer grow a new one, step by step, for every string after it.
  bool string(std::string& v) { return put(v); }
  bool binary(json::binary_t& v) { return put(std::move(v)); }

  bool start_object(std::size_t) {
    const bool record = !stack_.empty() && stack_.back()->is_object() && last_key_keeps_order_;
    json* node = put_container(json::value_t::object);
    recording_.push_back(record ? &doc_.key_order[node] : nullptr);
    return true;
  }
  bool key(std::string& k) {
    if (auto* order = recording_.back()) order->push_back(k);
    last_key_keeps_order_ = keeps_order(k);
    pending_ = &(*stack_.back())[k];
    return true;
  }
  bool end_object() {
    stack_.pop_back();
    recording_.pop_back();
    return true;
  }
  bool start_array(std::size_t) {
    put_container(json::value_t::array);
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
  // Values are made where they go, as nlohmann's own parser makes them: there are many.
  template <typename Value>
  json* place(Value&& value) {
    if (stack_.empty()) {
      doc_.root = json(std::forward<Value>(value));
      return &doc_.root;
    }
    json* top = stack_.back();
    if (top->is_array()) {
      auto& array = top->get_ref<json::array_t&>();
      array.emplace_back(std::forward<Value>(value));
      return &array.back();
    }
    *pending_ = json(std::forward<Value>(value));
    return pending_;
  }
  template <typename Value>
  bool put(Value&& value) {
    place(std::forward<Value>(value));
    return true;
  }
  json* put_container(json::value_t type) {
    json* node = place(type);
    stack_.push_back(node);
    return node;
  }

  Document& doc_;
  std::vector<json*> stack_;
  std::vector<std::vector<std::string>*> recording_;
  json* pending_ = nullptr;
  bool last_key_keeps_order_ = false;
};

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8
constexpr std::string_view kReplacementEscape = "\\ufffd";  // U+FFFD as a JSON escape

// The length of the well-formed UTF-8 sequence at `at`, or, with `ok` false, of the longest
// start of one found there (at least one byte), which stands for one replacement character.
std::size_t utf8_sequence(std::string_view s, std::size_t at, bool& ok) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(at);
  ok = true;
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    ok = false;
    return 1;
  }
  std::size_t i = 1;
  for (; i < length && at + i < s.size(); ++i) {
    const unsigned char b = byte(at + i);
    if (i == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) break;
  }
  ok = i == length;
  return i;
}

// The value of the four hex digits at `at`, or -1.
long hex4(std::string_view s, std::size_t at) {
  if (at + 4 > s.size()) return -1;
  long value = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    const char c = s[i];
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

// The first byte from `i` on that the mending pass must look at: a backslash or a byte that is
// not ASCII; s.size() when there is none. Replies are mostly plain ASCII, so this reads eight
// bytes at a time.
std::size_t next_to_check(std::string_view s, std::size_t i) {
  static_assert(std::endian::native == std::endian::little);
  constexpr std::uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
  constexpr std::uint64_t kBackslashes = kOnes * '\\';
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, s.data() + i, 8);
    const std::uint64_t x = word ^ kBackslashes;  // a zero byte where a backslash is
    // The lowest flag is exact: a false flag can only stand above a real one.
    const std::uint64_t flags = ((x - kOnes) & ~x & kHighs) | (word & kHighs);
    if (flags != 0) return i + static_cast<std::size_t>(std::countr_zero(flags) / 8);
  }
  while (i < s.size() && s[i] != '\\' && static_cast<unsigned char>(s[i]) < 0x80) ++i;
  return i;
}

// One bad string must not cost the whole reply: bytes that are not UTF-8, and \u escapes of
// half a surrogate pair (a title cut inside an emoji), become U+FFFD, in one pass over the text.
// Returns `text` itself when nothing needed mending, else `mended` holding the mended text.
// Backslashes are read as escapes wherever they stand: outside a string one is not JSON anyway.
std::string_view mend_text(std::string_view text, std::string& mended) {
  bool changed = false;
  std::size_t kept = 0;  // text before this is already in `mended`
  auto replace = [&](std::size_t at, std::size_t length, std::string_view by) {
    if (!changed) mended.reserve(text.size());
    changed = true;
    mended.append(text.substr(kept, at - kept)).append(by);
    kept = at + length;
  };
  for (std::size_t i = next_to_check(text, 0); i < text.size(); i = next_to_check(text, i)) {
    if (text[i] != '\\') {
      bool ok = false;
      const std::size_t length = utf8_sequence(text, i, ok);
      if (!ok) replace(i, length, kReplacement);
      i += length;
    } else if (i + 1 >= text.size()) {
      ++i;
    } else if (text[i + 1] != 'u') {
      i += 2;
    } else {
      const long unit = hex4(text, i + 2);
      if (unit >= 0xD800 && unit <= 0xDBFF && i + 7 < text.size() && text[i + 6] == '\\' &&
          text[i + 7] == 'u') {
        const long next = hex4(text, i + 8);
        if (next >= 0xDC00 && next <= 0xDFFF) {
          i += 12;  // a whole pair
          continue;
        }
      }
      if (unit >= 0xD800 && unit <= 0xDFFF) replace(i, 6, kReplacementEscape);
      i += unit < 0 ? 2 : 6;
    }
  }
  if (!changed) return text;
  mended.append(text.substr(kept));
  return mended;
}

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
  std::string mended;
  text = mend_text(text, mended);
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
