// Reading and writing Python pickle streams that hold plain values only (the account file).
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pickle {

// A plain value: null, booleans, integers, floats, text (UTF-8), byte strings (JSON binary),
// lists and maps with text keys. Tuples are read as lists.
using Value = nlohmann::json;

// The stream is damaged, or asks for something that is not a plain value (a named global, an
// object, a set, an out-of-band buffer ...).
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decodes one value from a stream of any protocol (0 to 5). Bytes after the STOP opcode are
// ignored, as Python's own reader does. Never reads past `data`; throws Error on any fault.
Value loads(std::string_view data);

// Encodes `value` as a protocol 4 stream. Throws Error for a value no plain pickle can hold
// (a discarded JSON value).
std::string dumps(const Value& value);

}  // namespace pickle
