// The pickle writer: protocol 4, by value (no memo), the same opcodes Python's own writer
// picks for each kind of plain value.
#include <cstdint>
#include <cstring>

#include "accounts/logic/pickle.h"

namespace pickle {
namespace {

constexpr std::size_t kBatch = 1000;  // Python batches APPENDS and SETITEMS the same way

// Writes the low n bytes, lowest first: 300 with n = 2 becomes 2c 01.
void put_le(std::string& out, std::uint64_t v, int n) {
  for (int i = 0; i < n; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

// Picks the opcode by the width its length needs: 255 bytes still take op1, 256 need op4 with a
// four-byte length. The caller passes the three opcodes that belong to its kind of value.
void put_sized(std::string& out, char op1, char op4, char op8, const void* data, std::size_t n) {
  if (n < 256) {
    out += op1;
    out += static_cast<char>(n);
  } else if (n <= 0xffffffffu) {
    out += op4;
    put_le(out, n, 4);
  } else {
    out += op8;
    put_le(out, n, 8);
  }
  out.append(static_cast<const char*>(data), n);
}

void put_long(std::string& out, std::uint64_t bits, bool negative) {
  // Two's complement, little-endian, as few bytes as keep the sign.
  std::string bytes;
  do {
    bytes += static_cast<char>(bits & 0xff);
    bits >>= 8;
    // Refills the top with ones, as an arithmetic shift would, so a negative number ends as all
    // ones.
    if (negative) bits |= std::uint64_t{0xff} << 56;
  } while (negative ? !(bits == ~std::uint64_t{0} && (bytes.back() & 0x80))
                    : !(bits == 0 && !(bytes.back() & 0x80)));
  // The loop stops only when the last byte shows the right sign. 2^63 fills eight bytes ending in
  // 80, which would read as negative, so a ninth byte 00 follows.
  out += '\x8a';
  out += static_cast<char>(bytes.size());
  out += bytes;
}

void put_int(std::string& out, std::int64_t v) {
  // The one-byte and two-byte forms are unsigned, so -1 skips both and takes four bytes, ff ff ff
  // ff.
  if (v >= 0 && v < 256) {
    out += 'K';
    out += static_cast<char>(v);
  } else if (v >= 0 && v < 65536) {
    out += 'M';
    put_le(out, static_cast<std::uint64_t>(v), 2);
  } else if (v >= INT32_MIN && v <= INT32_MAX) {
    out += 'J';
    put_le(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(v)), 4);
  } else {
    put_long(out, static_cast<std::uint64_t>(v), v < 0);
  }
}

void put_value(std::string& out, const Value& v) {
  switch (v.type()) {
    case Value::value_t::null:
      out += 'N';
      return;
    case Value::value_t::boolean:
      out += v.get<bool>() ? '\x88' : '\x89';
      return;
    case Value::value_t::number_integer:
      put_int(out, v.get<std::int64_t>());
      return;
    case Value::value_t::number_unsigned: {
      auto u = v.get<std::uint64_t>();
      // Goes through put_int so that a small number gets the same bytes whether JSON holds it as
      // signed or unsigned.
      if (u <= static_cast<std::uint64_t>(INT64_MAX))
        put_int(out, static_cast<std::int64_t>(u));
      else
        put_long(out, u, false);
      return;
    }
    case Value::value_t::number_float: {
      std::uint64_t bits;
      const double d = v.get<double>();
      std::memcpy(&bits, &d, sizeof bits);
      out += 'G';
      // The high byte goes first, the order in which the reader's 'G' case rebuilds it.
      for (int i = 7; i >= 0; --i) out += static_cast<char>((bits >> (8 * i)) & 0xff);
      return;
    }
    case Value::value_t::string: {
      const auto& s = v.get_ref<const std::string&>();
      put_sized(out, '\x8c', 'X', '\x8d', s.data(), s.size());
      return;
    }
    case Value::value_t::binary: {
      const auto& b = v.get_binary();
      put_sized(out, 'C', 'B', '\x8e', b.data(), b.size());
      return;
    }
    case Value::value_t::array: {
      out += ']';
      // An empty list never enters the loop and is just ']'. 1001 items give one marked batch of
      // 1000, then a single item with 'a', which needs no mark.
      for (std::size_t i = 0; i < v.size(); i += kBatch) {
        const std::size_t end = std::min(v.size(), i + kBatch);
        if (end - i == 1) {
          put_value(out, v[i]);
          out += 'a';
          continue;
        }
        out += '(';
        for (std::size_t k = i; k < end; ++k) put_value(out, v[k]);
        out += 'e';
      }
      return;
    }
    case Value::value_t::object: {
      out += '}';
      auto it = v.begin();
      while (it != v.end()) {
        std::size_t n = 0;
        // Whether a '(' must come first depends on how many pairs follow, so they are collected
        // here until n is known.
        std::string batch;
        for (; it != v.end() && n < kBatch; ++it, ++n) {
          put_sized(batch, '\x8c', 'X', '\x8d', it.key().data(), it.key().size());
          put_value(batch, it.value());
        }
        if (n == 1) {
          out += batch;
          out += 's';
        } else {
          out += '(';
          out += batch;
          out += 'u';
        }
      }
      return;
    }
    case Value::value_t::discarded:
      throw Error("cannot pickle a discarded value");
  }
}

}  // namespace

std::string dumps(const Value& value) {
  std::string body;
  put_value(body, value);
  body += '.';
  std::string out = "\x80\x04";
  // One frame around the whole body, as Python frames anything of four bytes or more.
  if (body.size() >= 4) {
    out += '\x95';
    put_le(out, body.size(), 8);
  }
  return out + body;
}

}  // namespace pickle
