// A pickled bytes value from raw bytes, as the account-file tests write many.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "accounts/logic/pickle.h"

inline pickle::Value bytes(std::string_view b) {
  return pickle::Value::binary(std::vector<std::uint8_t>(b.begin(), b.end()));
}
