/*
 * Turns a Settings into a list of plain values and back, and packs the token with zlib. One table
 * drives both directions: each position binds a Settings member, whose type selects the to_plain
 * and from_plain overloads. A reader reports a misfit by returning false, and restore_record
 * collects those positions so that its caller can tell which settings were left alone. The token
 * functions stand apart from the table and throw TokenError instead.
 */
#include "accounts/logic/record.h"

#include <zlib.h>

#include <array>
#include <climits>
#include <cmath>

#include "accounts/logic/pickle_utf8.h"

namespace accounts {
namespace {

using pickle::Value;

// ---- settings <-> plain values. A reader leaves its target alone when the value does not fit.

Value to_plain(bool v) { return v; }
Value to_plain(int v) { return v; }
Value to_plain(double v) { return v; }
Value to_plain(const std::string& v) { return v; }
Value to_plain(const std::vector<std::string>& v) { return v; }
Value to_plain(const std::optional<std::string>& token) {
  if (!token) return 0;  // what a file holds for "no token"
  return Value::binary(std::vector<std::uint8_t>(token->begin(), token->end()));
}
Value to_plain(const Guarded<std::vector<std::string>>& v) { return v.get(); }
Value to_plain(const std::vector<std::pair<std::string, std::string>>& v) {
  Value out = Value::array();
  for (const auto& [id, title] : v) out.push_back(Value::array({id, title}));
  return out;
}
// A preference that is not a pair is written as bare text. A pair becomes a list of two, with null
// in second place when it has no time filter.
Value to_plain(const SortPreference& v) {
  if (!v.is_pair) return v.sort;
  return Value::array({v.sort, v.time_filter ? Value(*v.time_filter) : Value(nullptr)});
}
// Only options that are set get a key, so a missing key means unset on the way back. A subreddit
// with no options still gets an empty map, which keeps its name in the record.
Value to_plain(const std::map<std::string, SubredditOptions>& v) {
  Value out = Value::object();
  for (const auto& [name, o] : v) {
    Value entry = Value::object();
    if (o.pf) entry["pf"] = *o.pf;
    if (o.cf) entry["cf"] = *o.cf;
    if (o.cs) entry["cs"] = *o.cs;
    if (o.ass) entry["ass"] = *o.ass;
    if (o.sp) entry["sp"] = to_plain(*o.sp);
    if (o.limit) entry["limit"] = *o.limit;
    out[name] = std::move(entry);
  }
  return out;
}

// Python writes a flag as a bool, but any integer is as good as one there.
bool from_plain(const Value& v, bool& out) {
  if (v.is_boolean()) {
    out = v.get<bool>();
  } else if (v.is_number_integer()) {
    // 2 and -1 both read as true, while a float such as 1.0 is refused.
    out = v != 0;
  } else {
    return false;
  }
  return true;
}
bool from_plain(const Value& v, int& out) {
  if (v.is_boolean()) {
    out = v.get<bool>();
    return true;
  }
  // A page size written by another tool as 50.0 is still 50.
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // The range is tested before the cast, which is undefined for a double that does not fit an
    // int. 50.5 fails the trunc test.
    if (!std::isfinite(d) || d != std::trunc(d) || d < INT_MIN || d > INT_MAX) return false;
    out = static_cast<int>(d);
    return true;
  }
  if (!v.is_number_integer()) return false;
  // Unsigned values need their own test: 18446744073709551615 read as signed would be -1 and pass
  // as in range.
  if (v.is_number_unsigned() ? v.get<std::uint64_t>() > INT_MAX
                             : v.get<std::int64_t>() < INT_MIN || v.get<std::int64_t>() > INT_MAX)
    return false;
  out = v.get<int>();
  return true;
}
bool from_plain(const Value& v, double& out) {
  if (!v.is_number()) return false;
  out = v.get<double>();
  return true;
}
bool from_plain(const Value& v, std::string& out) {
  if (!v.is_string()) return false;
  out = v.get<std::string>();
  return true;
}
bool from_plain(const Value& v, std::vector<std::string>& out) {
  if (!v.is_array()) return false;
  // Items are gathered here and moved over at the end, so a bad one halfway leaves `out` as it
  // was.
  std::vector<std::string> items;
  for (const auto& e : v) {
    if (!e.is_string()) return false;
    items.push_back(e.get<std::string>());
  }
  out = std::move(items);
  return true;
}
// Parses into a plain vector first, so set is reached only with a complete list.
bool from_plain(const Value& v, Guarded<std::vector<std::string>>& out) {
  std::vector<std::string> items;
  if (!from_plain(v, items)) return false;
  out.set(std::move(items));
  return true;
}
bool from_plain(const Value& v, std::vector<std::pair<std::string, std::string>>& out) {
  if (!v.is_array()) return false;
  std::vector<std::pair<std::string, std::string>> items;
  for (const auto& e : v) {
    if (!e.is_array() || e.size() != 2 || !e[0].is_string() || !e[1].is_string()) return false;
    items.emplace_back(e[0].get<std::string>(), e[1].get<std::string>());
  }
  out = std::move(items);
  return true;
}
// Bare text is turned into a pair on reading, so a preference written in that form comes back
// through as_pair. A list must hold exactly two items: text, then text or null.
bool from_plain(const Value& v, SortPreference& out) {
  if (v.is_string()) {
    out = SortPreference::text(v.get<std::string>()).as_pair();  // the log-in's rule
    return true;
  }
  if (!v.is_array() || v.size() != 2 || !v[0].is_string() || !(v[1].is_string() || v[1].is_null()))
    return false;
  out = SortPreference::pair(
      v[0].get<std::string>(),
      v[1].is_null() ? std::nullopt : std::optional<std::string>(v[1].get<std::string>()));
  return true;
}
// Keys other than the six are dropped. Each option of each subreddit stands alone: one of the
// wrong kind falls back to the global setting, and an entry that is no map is left out.
bool from_plain(const Value& v, std::map<std::string, SubredditOptions>& out) {
  if (!v.is_object()) return false;
  std::map<std::string, SubredditOptions> all;
  for (const auto& [name, entry] : v.items()) {
    if (!entry.is_object()) continue;
    SubredditOptions o;
    auto take = [&](const char* key, auto& slot) {
      auto it = entry.find(key);
      if (it == entry.end()) return;
      // The type inside the optional picks the from_plain overload. Reading into a temporary keeps
      // the slot unset when the value does not fit.
      typename std::decay_t<decltype(slot)>::value_type value{};
      if (from_plain(*it, value)) slot = std::move(value);
    };
    take("pf", o.pf);
    take("cf", o.cf);
    take("cs", o.cs);
    take("ass", o.ass);
    take("sp", o.sp);
    take("limit", o.limit);
    all.emplace(name, std::move(o));
  }
  out = std::move(all);
  return true;
}
bool from_plain(const Value& v, std::optional<std::string>& token) {
  if (v.is_binary()) {
    const auto& b = v.get_binary();
    token = std::string(b.begin(), b.end());
  } else if (v.is_number_integer() && v.get<std::int64_t>() == 0) {
    token.reset();
  } else {
    return false;
  }
  return true;
}

// ---- the record itself: one table serves the writer and the reader.

struct Item {
  // Plain function pointers, which the captureless lambdas below convert to, so the whole table
  // can be constexpr.
  Value (*write)(const Settings&);
  bool (*read)(const Value&, Settings&);
};

// Builds the writer and reader for one Settings member. A member whose type has no matching
// to_plain and from_plain fails to compile.
template <auto Member>
constexpr Item item() {
  return {[](const Settings& s) { return to_plain(s.*Member); },
          [](const Value& v, Settings& s) { return from_plain(v, s.*Member); }};
}

// Item 1 is reserved: always written empty, read without effect.
constexpr Item kReserved{[](const Settings&) { return Value::array(); },
                         [](const Value&, Settings&) { return true; }};

using S = Settings;
// The position in this table is the position in the record, so moving or removing an entry changes
// the meaning of records already written. The entries must also number kRecordItems: with fewer,
// the tail would hold null function pointers that both loops below would call.
constexpr std::array<Item, kRecordItems> kRecord{
    item<&S::refresh>(),               // 0
    kReserved,                         // 1
    item<&S::mode>(),                  // 2
    item<&S::pack>(),                  // 3
    item<&S::homelist>(),              // 4
    item<&S::dict>(),                  // 5
    item<&S::added>(),                 // 6
    item<&S::spc>(),                   // 7
    item<&S::postformat>(),            // 8
    item<&S::always_show_sticky>(),    // 9
    item<&S::sort_preference>(),       // 10
    item<&S::show_windows_notes>(),    // 11
    item<&S::msp>(),                   // 12
    item<&S::limit>(),                 // 13
    item<&S::comment_format>(),        // 14
    item<&S::greeting>(),              // 15
    item<&S::volume>(),                // 16
    item<&S::log_ok>(),                // 17
    item<&S::log_asked>(),             // 18
    item<&S::sml>(),                   // 19
    item<&S::livethreads>(),           // 20
    item<&S::comment_sort>(),          // 21
    item<&S::known_help>(),            // 22
    item<&S::streamorder>(),           // 23
    item<&S::hasmore1>(),              // 24
    item<&S::hasmore2>(),              // 25
    item<&S::viewed>(),                // 26
    item<&S::speaksome>(),             // 27
    item<&S::redditdict>(),            // 28
    item<&S::crawview>(),              // 29
    item<&S::doomscroll>(),            // 30
    item<&S::ctrldown>(),              // 31
    item<&S::virtual_comment_tree>(),  // 32
    item<&S::autologin>(),             // 33
};

}  // namespace

pickle::Value make_record(const Settings& s) {
  Value out = Value::array();
  for (const auto& it : kRecord) out.push_back(it.write(s));
  return out;
}

// Applies the record item by item, directly to `s`. Anything but a list changes nothing, and items
// past kRecordItems are ignored.
Restored restore_record(const pickle::Value& record, Settings& s) {
  Restored result;
  if (!record.is_array()) return result;
  for (std::size_t i = 0; i < kRecordItems; ++i) {
    if (i >= record.size()) {
      // Too short to be a full record: the loop ends here, but the items already read stay
      // applied.
      if (i < kShortestRecord) return result;
      // An item missing from the end is read as false: a bool becomes false and an int 0, while a
      // text or list reader refuses it and keeps its target. The outcome is not entered in `kept`.
      kRecord[i].read(false, s);
    } else if (!kRecord[i].read(record[i], s)) {
      result.kept.push_back(i);
    }
    // Counts positions dealt with, including those listed in `kept`.
    result.read = i + 1;
  }
  return result;
}

std::string compress_token(std::string_view token) {
  // compressBound gives the worst case, so the buffer cannot be too small. compress2 then
  // overwrites `size` with the length it used, and the string is cut to that.
  uLongf size = compressBound(static_cast<uLong>(token.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(token.data()), static_cast<uLong>(token.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK)
    throw TokenError("the token could not be compressed");
  out.resize(size);
  return out;
}

std::string decompress_token(std::string_view compressed) {
  // A token is a few dozen bytes; anything that inflates past this is not one.
  constexpr std::size_t kMaxToken = 64 * 1024;
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) throw TokenError("zlib failed to start");
  std::string out(kMaxToken, '\0');
  // zlib declares next_in without const by default, though inflate only reads from it.
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  zs.avail_in = static_cast<uInt>(compressed.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  // Z_FINISH asks for everything in one call. Z_STREAM_END comes back only if the stream is
  // complete, its checksum matches and the output fits, so an oversized token fails like a damaged
  // one.
  const int rc = inflate(&zs, Z_FINISH);
  const std::size_t produced = out.size() - zs.avail_out;
  // Comes before the check of rc, so that the throw below leaves no zlib state allocated.
  inflateEnd(&zs);
  if (rc != Z_STREAM_END) throw TokenError("the stored token is damaged");
  out.resize(produced);
  if (!pickle::valid_utf8_surrogatepass(out)) throw TokenError("the stored token is not text");
  return out;
}

}  // namespace accounts
