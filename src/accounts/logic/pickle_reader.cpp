// The pickle reader: a small stack machine that knows every opcode of protocols 0 to 5 and
// refuses the ones that would build anything other than a plain value.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>
#include <variant>
#include <vector>

#include "accounts/logic/pickle.h"
#include "accounts/logic/pickle_utf8.h"
#include "text/strings.h"

namespace pickle {
namespace {

// Containers are shared while the stream is decoded: the memo may hand out a list that later
// opcodes still fill, and every holder must see those items. The reader owns them all, so a
// stream that makes a list hold itself leaks nothing.
// A plain value is shared as well: fetching a memo entry again copies no text.
struct Container;
// A live item has exactly one pointer set: count and set_item dereference `scalar` as soon as
// `box` is null. `box` points into the reader's arena, so an Item must not outlive its Reader.
struct Item {
  std::shared_ptr<const Value> scalar;  // used when `box` is null
  Container* box = nullptr;
};
struct Container {
  enum Kind { kList, kTuple, kDict } kind;
  std::vector<Item> items;              // list and tuple
  // Sorted by key, so the order in which the stream listed the entries is not kept.
  std::map<std::string, Item> entries;  // dict
};

// Converting shared containers into values copies them; a stream that shares one list many
// times (or builds a cycle) could otherwise expand without bound.
constexpr int kMaxDepth = 500;
// At kNodeCost each, 524288 values without any text use this up.
constexpr std::size_t kMaxExpandedBytes = std::size_t{32} << 20;
constexpr std::size_t kNodeCost = 64;  // roughly what one value costs in memory

// What decoding may build before the stream is refused. Each fetch of a memo entry puts its text
// into the result once more, so a small stream could otherwise grow into gigabytes of copies; a
// stream of one-byte opcodes could build millions of containers. An account file's text counts
// about twice (pushed and memoised), and it has a few hundred values at most.
constexpr std::size_t kMaxTextBytes = std::size_t{64} << 20;
// A 1000-byte stream may place 4000 + 1048576 = 1052576 bytes of text; kMaxTextBytes takes over
// for streams above 15.75 MiB.
constexpr std::size_t kTextPerStreamByte = 4;
constexpr std::size_t kTextSlack = std::size_t{1} << 20;
constexpr std::size_t kMaxValues = std::size_t{1} << 20;  // pushes, memo entries, containers
constexpr std::size_t kMaxContainers = std::size_t{100} << 10;

[[noreturn]] void fail(const std::string& what) { throw Error("unreadable pickle: " + what); }

// One Reader decodes one stream: run hands opcodes to step until STOP, then finish converts the
// item on top. Each '(' saves the current stack size in marks_. Two invariants hold throughout:
// pos_ never exceeds data_.size(), and no mark exceeds stack_.size(), because top refuses to reach
// below the newest mark. data_ is a view, so the caller's bytes must stay alive during the run.
class Reader {
 public:
  explicit Reader(std::string_view data)
      : data_(data),
        text_budget_(std::min(kMaxTextBytes, kTextPerStreamByte * data.size() + kTextSlack)) {}

  Value run() {
    for (;;) {
      const auto op = static_cast<unsigned char>(byte());
      if (op == '.') return finish();
      step(op);
    }
  }

 private:
  // ---- input ----
  char byte() {
    if (pos_ >= data_.size()) fail("stream ends early");
    return data_[pos_++];
  }
  std::string_view take(std::uint64_t n) {
    // Compares with what is left, since adding an eight-byte length to pos_ could wrap round.
    if (n > data_.size() - pos_) fail("stream ends early");
    auto out = data_.substr(pos_, static_cast<std::size_t>(n));
    pos_ += static_cast<std::size_t>(n);
    return out;
  }
  std::uint64_t le(int n) {
    auto bytes = take(n);
    std::uint64_t v = 0;
    // Starts at the last byte, the most significant: 2c 01 gives 1, then 1 * 256 + 44 = 300.
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[i]);
    return v;
  }
  std::string_view line() {
    auto end = data_.find('\n', pos_);
    if (end == std::string_view::npos) fail("stream ends early");
    auto out = data_.substr(pos_, end - pos_);
    pos_ = end + 1;
    return out;
  }

  // ---- stack ----
  // Every value placed on the stack or in the memo is counted, with the text it stands for.
  void count(const Item& item) {
    if (++values_ > kMaxValues) fail("too many values");
    // A container adds no text of its own; its contents were counted as they were placed.
    if (item.box) return;
    std::size_t size = 0;
    if (item.scalar->is_string()) size = item.scalar->get_ref<const std::string&>().size();
    if (item.scalar->is_binary()) size = item.scalar->get_binary().size();
    text_ += size;
    if (text_ > text_budget_) fail("more text than the stream could hold");
  }
  void place(Item item) {
    count(item);
    stack_.push_back(std::move(item));
  }
  void push(Value v) { place(Item{std::make_shared<const Value>(std::move(v)), nullptr}); }
  // The raw pointer stays valid while arena_ grows, because the vector moves only the unique_ptrs.
  // The container is counted here, so callers push the box straight onto stack_ without place.
  Container* make(Container::Kind kind) {
    if (arena_.size() >= kMaxContainers) fail("too many lists and maps");
    if (++values_ > kMaxValues) fail("too many values");
    arena_.push_back(std::make_unique<Container>());
    arena_.back()->kind = kind;
    return arena_.back().get();
  }
  void push_box(Container::Kind kind) { stack_.push_back(Item{nullptr, make(kind)}); }
  // The stack size at the newest mark. Items below it belong to an outer level, and top will not
  // hand them out.
  std::size_t fence() const { return marks_.empty() ? 0 : marks_.back(); }
  Item& top() {
    if (stack_.size() <= fence()) fail("stack underflow");
    return stack_.back();
  }
  Item pop() {
    Item out = std::move(top());
    stack_.pop_back();
    return out;
  }
  std::size_t pop_mark() {
    if (marks_.empty()) fail("missing mark");
    auto m = marks_.back();
    marks_.pop_back();
    return m;
  }
  Container& container_at(std::size_t index, bool dict) {
    if (index >= stack_.size() || !stack_[index].box) fail("not a container");
    auto& c = *stack_[index].box;
    // Tuples fail here too: only a kList takes appended items, and only a kDict takes keys.
    if (dict ? c.kind != Container::kDict : c.kind != Container::kList) fail("wrong container");
    return c;
  }
  static void set_item(Container& dict, Item key, Item value) {
    if (key.box || !key.scalar->is_string()) fail("map key that is not text");
    // A repeated key replaces the earlier value, as in a Python dict.
    dict.entries[key.scalar->get<std::string>()] = std::move(value);
  }
  // Moves the items from `from` upward into a new container and leaves that container in their
  // place. With four items and from = 2, the last two move into the box and the stack ends with
  // three.
  void build_sequence(Container::Kind kind, std::size_t from) {
    Container* box = make(kind);
    box->items.assign(std::make_move_iterator(stack_.begin() + static_cast<long>(from)),
                      std::make_move_iterator(stack_.end()));
    stack_.resize(from);
    stack_.push_back(Item{nullptr, box});
  }
  void tuple_of(std::size_t n) {
    // The fence is part of the test so that a tuple cannot swallow items from below a mark.
    if (stack_.size() < fence() + n) fail("stack underflow");
    build_sequence(Container::kTuple, stack_.size() - n);
  }

  // ---- memo ----
  void put(std::uint64_t index) {
    count(top());
    memo_[index] = top();
  }
  void get(std::uint64_t index) {
    auto it = memo_.find(index);
    if (it == memo_.end()) fail("memo entry missing");
    place(it->second);
  }

  // ---- numbers and text written as lines (protocol 0) ----
  static Value parse_integer(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) fail("empty number");
    // Signed is tried first and unsigned is the fallback: 9223372036854775808 overflows int64_t
    // but fits uint64_t, while -9223372036854775809 fails both.
    std::int64_t s = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), s);
    if (ec == std::errc() && p == text.data() + text.size()) return s;
    std::uint64_t u = 0;
    auto [p2, ec2] = std::from_chars(text.data(), text.data() + text.size(), u);
    if (ec2 == std::errc() && p2 == text.data() + text.size()) return u;
    fail("number out of range or malformed");
  }
  static double parse_float(std::string_view text) {
    double d = 0;
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    // Trailing characters fail, and so does a number outside the range of double, such as 1e400.
    if (ec != std::errc() || p != text.data() + text.size()) fail("malformed float");
    return d;
  }
  // Drops the redundant sign bytes at the high end, then lays the remaining ones over a word
  // filled with the sign. ff 00 has a clear top bit, loses its 00 and gives 255; ff alone is
  // negative, loses its only byte and stays all ones, which is -1.
  static Value little_endian_long(std::string_view bytes) {
    if (bytes.empty()) return 0;
    const bool negative = static_cast<unsigned char>(bytes.back()) & 0x80;
    const unsigned char pad = negative ? 0xff : 0x00;
    std::size_t n = bytes.size();
    while (n > 0 && static_cast<unsigned char>(bytes[n - 1]) == pad) --n;
    // A negative number with eight bytes left needs the top bit set in the last one; otherwise a
    // dropped ff carried the sign and the value lies below INT64_MIN.
    if (n > 8 || (negative && n == 8 && !(static_cast<unsigned char>(bytes[7]) & 0x80)))
      fail("integer too large");
    std::uint64_t v = negative ? ~std::uint64_t{0} : 0;
    for (std::size_t i = 0; i < n; ++i) {
      v &= ~(std::uint64_t{0xff} << (8 * i));
      v |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    }
    // Values up to INT64_MAX come out signed, as they do from parse_integer, so a number has one
    // JSON type whichever opcode carried it.
    if (negative || v <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<std::int64_t>(v);
    return v;
  }
  static Value bytes_value(std::string_view b) {
    return Value::binary(std::vector<std::uint8_t>(b.begin(), b.end()));
  }
  static Value ascii_text(std::string_view b) {
    // Python 3 decodes the old byte-string opcodes as ASCII text by default.
    for (unsigned char c : b)
      if (c >= 0x80) fail("non-ASCII byte string");
    return std::string(b);
  }
  static Value utf8_text(std::string_view b) {
    if (!valid_utf8_surrogatepass(b)) fail("text is not UTF-8");
    return std::string(b);
  }
  static Value quoted_string(std::string_view text);
  static Value raw_unicode_escape(std::string_view text);

  void step(unsigned char op);
  Value finish();
  Value convert(const Item& item, int depth);

  std::string_view data_;
  std::size_t pos_ = 0;
  std::vector<Item> stack_;
  std::vector<std::size_t> marks_;
  std::unordered_map<std::uint64_t, Item> memo_;
  std::vector<std::unique_ptr<Container>> arena_;
  // One total for the whole conversion, so a shared container is paid for each time it is copied.
  std::size_t expanded_ = 0;
  const std::size_t text_budget_;
  // Neither this nor values_ goes down when items are popped: they bound the work done, not what
  // is held at the moment.
  std::size_t text_ = 0;
  std::size_t values_ = 0;
};

// The size test keeps a lone quote from serving as both the opening and the closing one. Escapes
// are decoded first and ASCII is checked last, so \xe9 is a valid escape but still fails in
// ascii_text.
Value Reader::quoted_string(std::string_view text) {
  if (text.size() < 2 || (text.front() != '\'' && text.front() != '"') ||
      text.back() != text.front())
    fail("string not quoted");
  text = text.substr(1, text.size() - 2);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // A backslash in last place has nothing to escape and is kept.
    if (c != '\\' || i + 1 == text.size()) {
      out += c;
      continue;
    }
    char e = text[++i];
    switch (e) {
      case '\n':
        break;
      case '\\':
        out += '\\';
        break;
      case '\'':
        out += '\'';
        break;
      case '"':
        out += '"';
        break;
      case 'a':
        out += '\a';
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'v':
        out += '\v';
        break;
      case 'x': {
        if (i + 2 >= text.size()) fail("bad \\x escape");
        unsigned v = 0;
        auto r = std::from_chars(text.data() + i + 1, text.data() + i + 3, v, 16);
        // from_chars stops quietly at a bad digit, so the end pointer is checked too: \x4g parses
        // as 4 but is refused.
        if (r.ec != std::errc() || r.ptr != text.data() + i + 3) fail("bad \\x escape");
        out += static_cast<char>(v);
        i += 2;
        break;
      }
      default:
        if (e >= '0' && e <= '7') {
          unsigned v = static_cast<unsigned>(e - '0');
          // Up to two more octal digits follow: \101 goes 1, 8, 65, which is 'A'.
          for (int k = 0; k < 2 && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7';
               ++k)
            v = v * 8 + static_cast<unsigned>(text[++i] - '0');
          out += static_cast<char>(v & 0xff);
        } else {
          // Unknown escapes keep their backslash, as in Python.
          out += '\\';
          out += e;
        }
    }
  }
  return ascii_text(out);
}

Value Reader::raw_unicode_escape(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '\\') {
      text::append_utf8(out, static_cast<unsigned char>(text[i++]));  // Latin-1
      continue;
    }
    // A backslash starts an escape only when an odd number of them stand before the 'u'.
    std::size_t run = 0;
    while (i + run < text.size() && text[i + run] == '\\') ++run;
    const std::size_t after = i + run;
    const bool escape =
        run % 2 == 1 && after < text.size() && (text[after] == 'u' || text[after] == 'U');
    // The last backslash of an odd run belongs to the escape and the others are copied. Two before
    // u0041 stay as they are; three leave two, followed by A.
    for (std::size_t k = 0; k < (escape ? run - 1 : run); ++k) out += '\\';
    i = after;
    // i is already past the run, so a 'u' after an even run goes round the loop as a plain
    // character.
    if (!escape) continue;
    const std::size_t digits = text[after] == 'u' ? 4 : 8;
    if (after + 1 + digits > text.size()) fail("truncated \\u escape");
    std::uint32_t cp = 0;
    auto r = std::from_chars(text.data() + after + 1, text.data() + after + 1 + digits, cp, 16);
    // Eight digits can spell more than the last code point, hence the upper limit besides the
    // check that every digit was used.
    if (r.ec != std::errc() || r.ptr != text.data() + after + 1 + digits || cp > 0x10ffff)
      fail("bad \\u escape");
    text::append_utf8(out, cp);
    i = after + 1 + digits;
  }
  return out;
}

// Consumes the operands of one opcode and updates the stack, marks or memo. A fault leaves by
// exception, so no later opcode sees a half-applied one.
void Reader::step(unsigned char op) {
  switch (op) {
    // framing and protocol
    case 0x80: {
      auto v = static_cast<unsigned char>(byte());
      // The version is checked and then forgotten: opcodes of every supported protocol are
      // accepted whatever number stands here.
      if (v > 5) fail("unsupported protocol");
      return;
    }
    case 0x95: {
      auto n = le(8);
      // The length is only compared with what is left; the opcodes inside the frame are then read
      // like any others.
      if (n > data_.size() - pos_) fail("frame longer than the stream");
      return;
    }
    // marks and stack
    case '(':
      marks_.push_back(stack_.size());
      return;
    case '0':
      // With nothing above the newest mark, this opcode removes the mark itself.
      if (stack_.size() > fence())
        stack_.pop_back();
      else
        pop_mark();
      return;
    case '1':
      stack_.resize(pop_mark());
      return;
    case '2':
      place(top());
      return;
    // memo
    case 'p': {
      auto v = parse_integer(line());
      // is_number_integer is true for unsigned values as well; one above INT64_MAX turns negative
      // in the signed read and is refused.
      if (!v.is_number_integer() || v.get<std::int64_t>() < 0) fail("bad memo index");
      put(v.get<std::uint64_t>());
      return;
    }
    case 'q':
      put(static_cast<unsigned char>(byte()));
      return;
    case 'r':
      put(le(4));
      return;
    case 0x94:
      // This opcode carries no index: it takes the number of entries so far, 0 for the first.
      put(memo_.size());
      return;
    case 'g': {
      auto v = parse_integer(line());
      if (!v.is_number_integer() || v.get<std::int64_t>() < 0) fail("bad memo index");
      get(v.get<std::uint64_t>());
      return;
    }
    case 'h':
      get(static_cast<unsigned char>(byte()));
      return;
    case 'j':
      get(le(4));
      return;
    // scalars
    case 'N':
      push(nullptr);
      return;
    case 0x88:
      push(true);
      return;
    case 0x89:
      push(false);
      return;
    case 'I': {
      auto text = line();
      if (text == "01") return push(true);
      if (text == "00") return push(false);
      return push(parse_integer(text));
    }
    case 'L': {
      auto text = line();
      if (!text.empty() && text.back() == 'L') text.remove_suffix(1);
      return push(parse_integer(text));
    }
    case 'J':
      // The four bytes are reinterpreted as signed: fe ff ff ff is 4294967294, then -2.
      return push(std::int64_t{static_cast<std::int32_t>(static_cast<std::uint32_t>(le(4)))});
    case 'K':
      return push(std::int64_t{static_cast<unsigned char>(byte())});
    case 'M':
      return push(static_cast<std::int64_t>(le(2)));
    case 0x8a:
      return push(little_endian_long(take(static_cast<unsigned char>(byte()))));
    case 0x8b: {
      auto n = static_cast<std::int32_t>(static_cast<std::uint32_t>(le(4)));
      if (n < 0) fail("negative length");
      return push(little_endian_long(take(static_cast<std::uint64_t>(n))));
    }
    case 'F':
      return push(parse_float(line()));
    case 'G': {
      auto b = take(8);
      std::uint64_t bits = 0;
      // Unlike the integers, the double has its high byte first: 3f f0 and six zero bytes give
      // 1.0.
      for (char c : b) bits = (bits << 8) | static_cast<unsigned char>(c);
      double d;
      std::memcpy(&d, &bits, sizeof d);
      return push(d);
    }
    case 'S':
      return push(quoted_string(line()));
    case 'T': {
      auto n = static_cast<std::int32_t>(static_cast<std::uint32_t>(le(4)));
      if (n < 0) fail("negative length");
      return push(ascii_text(take(static_cast<std::uint64_t>(n))));
    }
    case 'U':
      return push(ascii_text(take(static_cast<unsigned char>(byte()))));
    case 'V':
      return push(raw_unicode_escape(line()));
    case 'X':
      return push(utf8_text(take(le(4))));
    case 0x8c:
      return push(utf8_text(take(static_cast<unsigned char>(byte()))));
    case 0x8d:
      return push(utf8_text(take(le(8))));
    case 'B':
      return push(bytes_value(take(le(4))));
    case 'C':
      return push(bytes_value(take(static_cast<unsigned char>(byte()))));
    case 0x8e:
      return push(bytes_value(take(le(8))));
    // lists, tuples and maps
    case ']':
      return push_box(Container::kList);
    case ')':
      return push_box(Container::kTuple);
    case '}':
      return push_box(Container::kDict);
    case 'l':
      return build_sequence(Container::kList, pop_mark());
    case 't':
      return build_sequence(Container::kTuple, pop_mark());
    case 0x85:
      return tuple_of(1);
    case 0x86:
      return tuple_of(2);
    case 0x87:
      return tuple_of(3);
    case 'a': {
      // Popping the value first leaves the list on top, at stack_.size() - 1.
      Item v = pop();
      top();  // the list must stand above the current mark
      container_at(stack_.size() - 1, false).items.push_back(std::move(v));
      return;
    }
    case 'e': {
      auto m = pop_mark();
      // The list sits just below the mark; with m at zero, m - 1 would wrap round.
      if (m == 0) fail("no list before the mark");
      auto& list = container_at(m - 1, false);
      for (auto i = m; i < stack_.size(); ++i) list.items.push_back(std::move(stack_[i]));
      stack_.resize(m);
      return;
    }
    case 'd': {
      auto m = pop_mark();
      if ((stack_.size() - m) % 2) fail("odd number of map items");
      Container* box = make(Container::kDict);
      for (auto i = m; i < stack_.size(); i += 2)
        set_item(*box, std::move(stack_[i]), std::move(stack_[i + 1]));
      stack_.resize(m);
      stack_.push_back(Item{nullptr, box});
      return;
    }
    case 's': {
      // The value was pushed after its key, so it has to come off first.
      Item value = pop();
      Item key = pop();
      top();
      set_item(container_at(stack_.size() - 1, true), std::move(key), std::move(value));
      return;
    }
    case 'u': {
      auto m = pop_mark();
      if (m == 0) fail("no map before the mark");
      if ((stack_.size() - m) % 2) fail("odd number of map items");
      auto& dict = container_at(m - 1, true);
      for (auto i = m; i < stack_.size(); i += 2)
        set_item(dict, std::move(stack_[i]), std::move(stack_[i + 1]));
      stack_.resize(m);
      return;
    }
    // Everything else names code or types (GLOBAL, REDUCE, BUILD, INST, OBJ, NEWOBJ, the
    // extension registry, persistent ids), builds sets, or uses out-of-band buffers.
    default:
      fail("opcode that is not a plain value");
  }
}

Value Reader::finish() {
  // Fails on an empty stack or when an open mark has nothing above it. Items below the result are
  // ignored.
  Item result = pop();
  return convert(result, 0);
}

// Copies the shared graph into a tree, depth first. The depth limit ends a list that holds itself.
// The byte total ends wide sharing: thirty lists, each holding the next one twice, are shallow but
// would expand to about a billion nodes.
Value Reader::convert(const Item& item, int depth) {
  if (depth > kMaxDepth) fail("nesting too deep or cyclic");
  expanded_ += kNodeCost;
  if (!item.box) {
    if (item.scalar->is_string()) expanded_ += item.scalar->get_ref<const std::string&>().size();
    if (item.scalar->is_binary()) expanded_ += item.scalar->get_binary().size();
    if (expanded_ > kMaxExpandedBytes) fail("value too large");
    return *item.scalar;
  }
  if (expanded_ > kMaxExpandedBytes) fail("value too large");
  const Container& c = *item.box;
  if (c.kind == Container::kDict) {
    Value out = Value::object();
    for (const auto& [key, v] : c.entries) {
      // The convert call on the next line tests the total with this key included.
      expanded_ += key.size();
      out[key] = convert(v, depth + 1);
    }
    return out;
  }
  Value out = Value::array();
  for (const auto& v : c.items) out.push_back(convert(v, depth + 1));
  return out;
}

}  // namespace

// The returned value owns its data, so it survives the Reader and its arena, which end here.
Value loads(std::string_view data) { return Reader(data).run(); }

}  // namespace pickle
