// The pickle codec: every plain kind round-trips, streams of older protocols and Python's own
// files read, anything that names code or types is refused, and damaged streams never crash.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "accounts/logic/pickle.h"
#include "accounts/logic/pickle_bytes.h"

using namespace std::literals;
using pickle::Value;

namespace {

// Drives the codec through its two entry points, dumps and loads, with values compared as wholes
// and streams spelled out byte by byte. The first tests fix what is written and which older forms
// are read. The later ones feed streams that must end in pickle::Error: forbidden opcodes, broken
// structure, and small inputs that would expand hugely. The last damages a good record in
// thousands of ways, where either a value or pickle::Error is a fair result. Literals with zero
// bytes carry the sv suffix, which keeps their full length.
TEST(AccountsPickle, EveryPlainKindRoundTrips) {
  std::string all_bytes;
  for (int i = 0; i < 256; ++i) all_bytes += static_cast<char>(i);
  Value big_list = Value::array();
  for (int i = 0; i < 2500; ++i) big_list.push_back(i);  // several APPENDS batches
  Value big_map = Value::object();
  // Python puts at most 1,000 entries in one batch, so 1,500 go past that size for maps as well.
  for (int i = 0; i < 1500; ++i) big_map["k" + std::to_string(i)] = i % 2 == 0;
  // The integers lie on both sides of the size limits: 255 fits one byte and 256 needs two, 65535
  // fits two and 65536 needs four, and one past either 32-bit limit needs the long form. The texts
  // of 300 and 70,000 characters likewise pass the one-byte length and the 64 KB mark.
  const Value cases[] = {
      nullptr,
      true,
      false,
      0,
      255,
      256,
      65535,
      65536,
      -1,
      -256,
      INT32_MIN,
      INT32_MAX,
      std::int64_t{INT32_MAX} + 1,
      std::int64_t{INT32_MIN} - 1,
      INT64_MIN,
      INT64_MAX,
      UINT64_MAX,
      std::uint64_t{INT64_MAX} + 1,
      0.5,
      -1e300,
      1.0,
      std::numeric_limits<double>::infinity(),
      "",
      "héllo ☃ 𝄞",
      std::string(300, 'x'),
      std::string(70000, 'y'),
      bytes(""),
      bytes(all_bytes),
      bytes(std::string(70000, '\0')),
      Value::array(),
      Value::object(),
      big_list,
      big_map,
      Value::array({1, "two", Value::array({3.5, nullptr}), Value::object({{"k", bytes("v")}})}),
      Value::object(
          {{"nested", Value::object({{"pf", "%title"}, {"sp", Value::array({"top", "week"})}})}}),
  };
  for (const auto& v : cases) {
    const std::string stream = pickle::dumps(v);
    // The first two bytes are the PROTO opcode and protocol number 4.
    ASSERT_EQ(stream.substr(0, 2), "\x80\x04"sv) << v.dump();
    EXPECT_EQ(pickle::loads(stream), v) << v.dump().substr(0, 200);
  }
}

// One item is added with APPEND (a), while several go between a mark and APPENDS (e). The number
// -1 takes four bytes because the one- and two-byte forms are unsigned. Longer integers are
// little-endian two's complement in as few bytes as hold the sign: 2^40 is five zero bytes and a
// 1, its negative ends in 377 instead, and UINT64_MAX needs a ninth, zero byte so as not to read
// as -1.
TEST(AccountsPickle, WriterUsesTheCompactOpcodes) {
  // What Python itself writes for these values (apart from its memo opcodes).
  struct Case {
    Value value;
    std::string_view body;
  } cases[] = {
      {Value::array({1, "a", true}), "]\050K\001\214\001a\210e."sv},
      {Value::array({nullptr}), "]Na."sv},
      {Value::object({{"k", -1}}), "}\214\001kJ\377\377\377\377s."sv},
      {Value(std::int64_t{1} << 40), "\212\006\000\000\000\000\000\001."sv},
      {Value(-(std::int64_t{1} << 40)), "\212\006\000\000\000\000\000\377."sv},
      {Value(UINT64_MAX), "\212\011\377\377\377\377\377\377\377\377\000."sv},
  };
  for (const auto& c : cases) {
    const std::string stream = pickle::dumps(c.value);
    // PROTO takes 2 bytes and FRAME 9, its opcode and an 8-byte length. Without this check a
    // shorter stream would make substr throw.
    ASSERT_GE(stream.size(), 11u);
    EXPECT_EQ(stream.substr(11), c.body) << c.value.dump();  // after PROTO and FRAME
  }
  EXPECT_EQ(pickle::dumps(nullptr), "\x80\x04N."sv);  // too short for a frame
}

TEST(AccountsPickle, ReadsOlderProtocolsWithTuplesAndSharedLists) {
  // Python: a = [1]; [1, 'a\\u\n\xe9\u2603', (2, 3), {'k': None}, True, 1.5, -70000, 2**40,
  //          [a, a], -2**63] at protocols 0, 1 and 2.
  const std::string_view streams[] = {
      "(lp0\012I1\012aVa\\u005cu\\u000a\351\\u2603\012p1\012a(I2\012I3\012tp2\012a(dp3\012Vk\012p4"
      "\012NsaI01\012aF1.5\012aI-70000\012aL1099511627776L\012a(lp5\012(lp6\012I1\012aag6\012aaL-"
      "9223372036854775808L\012a."sv,
      "]q\000(K\001X\011\000\000\000a\\u\012\303\251\342\230\203q\001(K\002K\003tq\002}q\003X\001"
      "\000\000\000kq\004NsI01\012G\077\370\000\000\000\000\000\000J\220\356\376\377L1099511627776"
      "L\012]q\005(]q\006K\001ah\006eL-9223372036854775808L\012e."sv,
      "\200\002]q\000(K\001X\011\000\000\000a\\u\012\303\251\342\230\203q\001K\002K\003\206q\002}q"
      "\003X\001\000\000\000kq\004Ns\210G\077\370\000\000\000\000\000\000J\220\356\376\377\212\006"
      "\000\000\000\000\000\001]q\005(]q\006K\001ah\006e\212\010\000\000\000\000\000\000\000\200e."sv,
  };
  // Tuples are expected as arrays, and the shared list as two separate equal arrays, since sharing
  // is not kept in the value.
  const Value expected = Value::array(
      {1, "a\\u\né☃", Value::array({2, 3}), Value::object({{"k", nullptr}}), true, 1.5, -70000,
       std::int64_t{1} << 40, Value::array({Value::array({1}), Value::array({1})}), INT64_MIN});
  for (auto s : streams) EXPECT_EQ(pickle::loads(s), expected);
}

TEST(AccountsPickle, RefusesWhatIsNotAPlainValue) {
  const struct {
    const char* what;
    std::string_view stream;
  } cases[] = {
      {"GLOBAL and REDUCE (bytes at protocol 2)",
       "\200\002c_codecs\012encode\012q\000X\002\000\000\000abq\001X\006\000\000\000latin1q\002"
       "\206q\003Rq\004."sv},
      {"STACK_GLOBAL and REDUCE (a date)",
       "\200\004\225 \000\000\000\000\000\000\000\214\010datetime\224\214\004date\224\223\224C\004"
       "\007\344\001\001\224\205\224R\224."sv},
      {"REDUCE alone", "\200\004)}R."sv},
      {"BUILD", "\200\004}}b."sv},
      {"INST", "(i__main__\012C\012."sv},
      {"persistent id", "P1\012."sv},
      {"a set", "\200\004\225\011\000\000\000\000\000\000\000\217\224(K\001K\002\220."sv},
      {"a frozenset", "\200\004\225\006\000\000\000\000\000\000\000(K\001\221\224."sv},
      {"a bytearray",
       "\200\005\225\015\000\000\000\000\000\000\000\226\002\000\000\000\000\000"
       "\000\000ab\224."sv},
      {"a map with an integer key",
       "\200\004\225\012\000\000\000\000\000\000\000}\224K\001\214\001a\224s."sv},
      {"an integer wider than 64 bits",
       "\200\004\225\014\000\000\000\000\000\000\000\212\011\000\000\000\000\000\000\000\000\001."sv},
      {"protocol 6", "\200\006N."sv},
      {"a list that holds itself", "\200\004]\224h\000a."sv},
      {"an empty stream", ""sv},
      {"no STOP", "\200\004]"sv},
      {"STOP on an empty stack", "."sv},
      {"STOP at a mark", "(."sv},
      {"APPEND to a tuple", ")Na."sv},
      {"APPEND below the mark", "](Na."sv},
      {"unknown memo entry", "h\007."sv},
      {"BINBYTES longer than the stream", "B\377\377\377\377ab."sv},
      {"FRAME longer than the stream", "\225\377\000\000\000\000\000\000\000N."sv},
      {"invalid UTF-8 text", "\214\002\377\376."sv},
      {"non-ASCII old byte string", "U\001\351."sv},
  };
  // The error type matters as much as the refusal, because callers catch pickle::Error. The list
  // that holds itself is stored as memo entry 0, fetched while still open and appended to itself.
  // BINBYTES claims 4,294,967,295 bytes with three left in the stream, so the length has to be
  // checked against what remains.
  for (const auto& c : cases) EXPECT_THROW(pickle::loads(c.stream), pickle::Error) << c.what;
}

TEST(AccountsPickle, SharingBombIsRefusedQuickly) {
  // Each level is a list holding the previous level twice: 2^60 leaves once expanded.
  std::string s = "\200\004]\224\214\001x\224a";  // memo 0: ["x"], memo 1: "x"
  for (int level = 1; level <= 60; ++level) {
    // Entry 0 is the base list and entry 1 its text, so level 1 fetches entry 0, level 2 fetches
    // entry 2, which is level 1, and level 60 fetches entry 60. At 8 bytes a level the whole
    // stream stays under 500 bytes.
    const char previous = static_cast<char>(level == 1 ? 0 : level);
    s += "]\224";  // this level goes to memo level + 1
    // The braces add single characters, so the zero index of level 1 is kept; a C string would end
    // there.
    s += {'h', previous, 'a', 'h', previous, 'a'};
  }
  s += ".";
  EXPECT_THROW(pickle::loads(s), pickle::Error);
}

// The peak resident size of this process since the last reset, in bytes; the reset makes the
// peak the current size. Linux's own accounting, readable without privileges.
void reset_peak_resident() { std::ofstream("/proc/self/clear_refs") << "5"; }
// Gives 0 when the status file has no such line. std::stoull skips the blanks after the label and
// stops at the unit.
std::size_t peak_resident() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;  // in kB
  return 0;
}
std::size_t current_resident() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
  return 0;
}

// Gives the length field of a BINUNICODE opcode, lowest byte first: 4 MB is 0x00400000 and becomes
// 00 00 40 00.
std::string le32(std::uint32_t n) {
  return {static_cast<char>(n & 0xff), static_cast<char>(n >> 8 & 0xff),
          static_cast<char>(n >> 16 & 0xff), static_cast<char>(n >> 24 & 0xff)};
}

TEST(AccountsPickle, HostileStreamsAreRefusedSmallAndFast) {
  constexpr std::size_t kMB = std::size_t{1} << 20;
  // One 4 MB text kept in the memo, then fetched again until the stream is 14 MB: each fetch
  // would copy the whole text.
  std::string copies = "\200\004X" + le32(4 * kMB) + std::string(4 * kMB, 'a') + "\224";
  while (copies.size() < 14 * kMB) copies += "h\000"sv;
  copies += ".";
  // 15 MB of empty lists, one byte each.
  std::string lists = "\200\004" + std::string(15 * kMB, ']') + ".";

  // The pairs hold pointers so that the streams of many megabytes are not copied. The first makes
  // about five million fetches of a 4 MB text.
  for (const auto& [what, stream] : {std::pair{"a memo text fetched again and again", &copies},
                                     std::pair{"millions of empty lists", &lists}}) {
    // The reset comes before the baseline is read, so the peak from building the two streams does
    // not count against the reader.
    reset_peak_resident();
    const std::size_t before = current_resident();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(pickle::loads(*stream), pickle::Error) << what;
    const auto took = std::chrono::steady_clock::now() - start;
    // Well under a second on an idle machine; the bound leaves room for a sanitized build on a
    // busy one and still catches the reader that froze for eleven seconds.
    EXPECT_LT(took, std::chrono::seconds(5)) << what;
    EXPECT_LT(peak_resident() - before, 200 * kMB) << what;
  }
}

TEST(AccountsPickle, ATextSharedThroughTheMemoWithinReasonStillReads) {
  // A plain record may fetch a memo entry again (Python does so for a repeated object).
  std::string s = "\200\004(X" + le32(1000) + std::string(1000, 'b') + "\224";
  // The 21 texts come to 21,000 characters from a stream of about 1 KB, so a limit on expansion
  // must leave room for this ratio. The opcode l then gathers everything above the mark into one
  // list.
  for (int i = 0; i < 20; ++i) s += "h\000"sv;
  s += "l.";
  const Value v = pickle::loads(s);
  ASSERT_EQ(v.size(), 21u);
  EXPECT_EQ(v[20], std::string(1000, 'b'));
}

// A real account record, as the program writes it.
std::string sample_record_stream() {
  // The record mixes bytes, texts, numbers, flags, lists and a nested map, so that damage to it
  // reaches many different opcodes.
  Value rec =
      Value::array({bytes("x\234\313H\315\311\311\007\000\006,\002\025"),
                    Value::array(),
                    true,
                    "default",
                    Value::array({"My Profile.", "Inbox.", "Logout."}),
                    "en",
                    Value::array({"Olvo"}),
                    true,
                    "%flair %title by %author",
                    true,
                    Value::array({"top", "week"}),
                    false,
                    false,
                    50,
                    "%author - %comment",
                    true,
                    0.75,
                    true,
                    true,
                    false,
                    Value::array({"abc123"}),
                    "confidence",
                    true,
                    1,
                    false,
                    false,
                    Value::array({Value::array({"t3_1", "A title ☃"})}),
                    2,
                    Value::object({{"python", Value::object({{"pf", "%title"}, {"limit", 25}})}}),
                    false,
                    false,
                    true,
                    false,
                    true});
  return pickle::dumps(rec);
}

TEST(AccountsPickle, DamagedRecordsNeverCrashTheReader) {
  const std::string good = sample_record_stream();
  ASSERT_NO_THROW(pickle::loads(good));
  // Damage may still leave a readable stream, so success is accepted too. An exception of another
  // type escapes and fails the test.
  auto must_not_crash = [](const std::string& s) {
    try {
      pickle::loads(s);
    } catch (const pickle::Error&) {
    }
  };
  // STOP is the last byte, so every shorter prefix lacks it and has to be refused, the empty one
  // included.
  for (std::size_t n = 0; n < good.size(); ++n)
    EXPECT_THROW(pickle::loads(std::string_view(good).substr(0, n)), pickle::Error) << n;
  for (std::size_t i = 0; i < good.size(); ++i)
    for (int bit = 0; bit < 8; ++bit) {
      std::string s = good;
      s[i] = static_cast<char>(s[i] ^ (1 << bit));
      must_not_crash(s);
    }
  // The fixed seed gives the same random numbers in each run, so a failure can be repeated.
  std::mt19937 rng(20240611);
  for (int round = 0; round < 20000; ++round) {
    std::string s = good;
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
      // The position may equal the size, which is valid for an insertion at the end; overwriting
      // and erasing check for it first.
      const std::size_t at = rng() % (s.size() + 1);
      switch (rng() % 4) {
        case 0:
          if (at < s.size()) s[at] = static_cast<char>(rng());
          break;
        case 1:
          s.insert(at, 1, static_cast<char>(rng()));
          break;
        case 2:
          if (at < s.size()) s.erase(at, 1 + rng() % 8);
          break;
        case 3:
          // Repeats up to 15 bytes from elsewhere in the stream, which puts whole opcodes and
          // lengths in the wrong place.
          s.insert(at, s.substr(rng() % s.size(), rng() % 16));
          break;
      }
    }
    must_not_crash(s);
  }
}

}  // namespace
