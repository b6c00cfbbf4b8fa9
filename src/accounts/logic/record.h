// The account record (34 plain values in fixed order) and its mapping to the settings.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "accounts/logic/pickle.h"
#include "core/g.h"

namespace accounts {

inline constexpr std::size_t kRecordItems = 34;
// Older files stop after the settings (32 items) or after the virtual-tree switch (33).
inline constexpr std::size_t kShortestRecord = 32;

// The full record of the settings in `s`: the token, the reserved empty list, then the 32
// settings.
pickle::Value make_record(const Settings& s);

// How far a restore got: `read` items were looked at (kRecordItems for a complete record, also
// one of 32 or 33 items); `kept` lists the ones of the wrong kind, which kept their value.
struct Restored {
  std::size_t read = 0;
  std::vector<std::size_t> kept;
};

// Restores `record` into the settings of `s` in item order. Items 0 to 31 are required; item 32
// sets `virtual_comment_tree` and item 33 `autologin`, each false when the record is too short for
// it. An item of the wrong kind keeps what `s` held and the restore goes on, so one odd value
// never costs the others; only a record that is not a list, or ends before item 32, stops it
// there. Item 10 given as a bare label becomes the pair (label, no time filter); an integer
// written as an integral float reads as that integer.
Restored restore_record(const pickle::Value& record, Settings& s);

// The refresh token as item 0 holds it: UTF-8 bytes compressed with zlib.
class TokenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
std::string compress_token(std::string_view token);
std::string decompress_token(std::string_view compressed);  // throws TokenError

}  // namespace accounts
