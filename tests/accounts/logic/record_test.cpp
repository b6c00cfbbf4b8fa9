// The account record: what a first start writes, what each length of record restores, and
// where a damaged record stops the restore.
#include <gtest/gtest.h>

#include "accounts/logic/pickle_bytes.h"
#include "accounts/logic/record.h"

using namespace std::literals;
using accounts::make_record;
using accounts::restore_record;
using pickle::Value;

namespace {

// Treats the record as a fixed sequence of items in which position alone gives the meaning, so the
// indexes used here are the file layout. make_record turns settings into that list, and
// restore_record applies a list to existing settings and reports how many items it read and which
// ones kept their old value. Most checks restore into fresh settings and pack them again, which
// compares every item at once. The last test covers the token's compression by itself.
const bool g_log_ok = Settings{}.log_ok;  // the start-up value the core chose

std::unique_ptr<Settings> fresh() { return std::make_unique<Settings>(); }

// Settings that differ from the start-up values in every item.
std::unique_ptr<Settings> changed_settings() {
  // The restore tests tell a restored item from an untouched one by its value, so a setting added
  // to the record needs a value here that is not its start-up value.
  auto p = fresh();
  Settings& s = *p;
  s.refresh = accounts::compress_token("refresh-token");
  s.mode = false;
  s.pack = "No sounds.";
  s.homelist = {"Front Page.", "Logout."};
  s.dict = "de";
  s.added = {"Olvo", "subreddit"};
  s.spc = false;
  s.postformat = "%title";
  s.always_show_sticky = false;
  s.sort_preference = SortPreference::pair("top", "week");
  s.show_windows_notes = true;
  s.msp = true;
  s.limit = 25;
  s.comment_format = "%comment";
  s.greeting = false;
  s.volume = 0.3;
  s.log_ok = false;
  s.log_asked = true;
  s.sml = true;
  s.livethreads.set({"abc123"});
  s.comment_sort = "new";
  s.known_help = true;
  s.streamorder = 0;
  s.hasmore1 = true;
  s.hasmore2 = true;
  s.viewed = {{"t3_1", "First ☃"}, {"t3_2", "Second"}};
  s.speaksome = 2;
  s.redditdict["python"].pf = "%title";
  s.redditdict["python"].limit = 100;
  s.redditdict["python"].sp = SortPreference::pair("top", "day");
  s.redditdict["rust"].ass = false;
  s.crawview = true;
  s.doomscroll = true;
  s.ctrldown = false;
  s.virtual_comment_tree = true;
  s.autologin = true;
  return p;
}

TEST(AccountsRecord, FirstStartRecordHoldsTheStartUpValues) {
  auto s = fresh();
  // The token goes into the record byte for byte; packing does not compress it, so the caller has
  // to do that beforehand.
  s->refresh = "tok";
  const Value rec = make_record(*s);
  const Value expected = Value::array(
      {bytes("tok"),
       Value::array(),
       true,
       "default",
       Value::array({"My Profile.", "Inbox.", "Friends.", "Drafts.", "My Subscriptions.",
                     "Subreddits.", "Redditors.", "Web Preferences.", "Program Settings.",
                     "Paste post link.", "Logout."}),
       "en",
       Value::array(),
       true,
       "%flair %title by %author",
       true,
       "new",
       false,
       false,
       50,
       "%author - %comment",
       true,
       1.0,
       g_log_ok,
       false,
       false,
       Value::array(),
       "confidence",
       false,
       1,
       false,
       false,
       Value::array(),
       0,
       Value::object(),
       false,
       false,
       true,
       false,
       false});
  EXPECT_EQ(rec, expected);
  // Checks the kind apart from the value, because 1.0 is a whole number and could pass for an
  // integer.
  EXPECT_TRUE(rec[16].is_number_float()) << "volume is written as a float";
  EXPECT_EQ(make_record(*fresh())[0], 0) << "no token is written as the integer 0";
}

TEST(AccountsRecord, FullRecordRestoresEverySettingThroughTheFile) {
  const auto original = changed_settings();
  // The trip through the byte stream shows that the kinds survive the file as well as the packing.
  const Value rec = pickle::loads(pickle::dumps(make_record(*original)));
  ASSERT_EQ(rec.size(), accounts::kRecordItems);
  auto restored = fresh();
  EXPECT_EQ(restore_record(rec, *restored).read, accounts::kRecordItems);
  EXPECT_EQ(make_record(*restored), make_record(*original));
  // These look at the settings themselves, since comparing two packed records would miss an error
  // that packing and restoring share.
  EXPECT_EQ(restored->livethreads.get(), std::vector<std::string>{"abc123"});
  EXPECT_EQ(restored->redditdict, original->redditdict);
  EXPECT_EQ(restored->sort_preference, SortPreference::pair("top", "week"));
}

TEST(AccountsRecord, ShortRecordsDefaultTheLastTwoSwitches) {
  const Value full = make_record(*changed_settings());
  // A record of 32 items lacks the last two switches, and both become false. One of 33 lacks only
  // the last, so item 32 is read from the record and is true. Either way the count returned is
  // that of a full record.
  const struct {
    std::size_t length;
    bool virtual_tree;
  } cases[] = {{32, false}, {33, true}};
  for (const auto& c : cases) {
    Value rec = Value::array();
    for (std::size_t i = 0; i < c.length; ++i) rec.push_back(full[i]);
    auto s = fresh();
    // Both switches start opposite to the expected result, so a value merely left alone would
    // fail.
    s->virtual_comment_tree = !c.virtual_tree;
    s->autologin = true;
    EXPECT_EQ(restore_record(rec, *s).read, accounts::kRecordItems) << c.length;
    EXPECT_EQ(s->virtual_comment_tree, c.virtual_tree) << c.length;
    EXPECT_FALSE(s->autologin) << c.length;
    EXPECT_EQ(s->limit, 25) << c.length;
  }
}

TEST(AccountsRecord, SortPreferenceLabelBecomesAPair) {
  Value rec = make_record(*fresh());
  ASSERT_EQ(rec[10], "new");
  auto s = fresh();
  restore_record(rec, *s);
  EXPECT_EQ(s->sort_preference, SortPreference::pair("new", std::nullopt));
  // The label does not come back as it was: once restored, "new" is a pair without a second part
  // and is written as a list with a null. The reader therefore has to accept both forms.
  EXPECT_EQ(make_record(*s)[10], Value::array({"new", nullptr}));

  rec[10] = Value::array({"controversial", "day"});
  restore_record(rec, *s);
  EXPECT_EQ(s->sort_preference, SortPreference::pair("controversial", "day"));
}

TEST(AccountsRecord, ABadItemKeepsItsValueAndOnlyAShortRecordStops) {
  const Value full = make_record(*changed_settings());
  auto with = [&](std::size_t index, Value v) {
    Value rec = full;
    rec[index] = std::move(v);
    return rec;
  };
  auto first = [&](std::size_t n) {
    Value rec = Value::array();
    for (std::size_t i = 0; i < n; ++i) rec.push_back(full[i]);
    return rec;
  };
  constexpr std::size_t kAll = accounts::kRecordItems;
  // Valid indexes end at kAll - 1, so this value cannot be mistaken for an item.
  constexpr std::size_t kNone = kAll;  // no item kept its value
  // A bad item costs only itself: the count stays full and its index is reported. Only the length
  // stops a restore early, and 31 items is the longest record that still counts as short, as 32
  // are enough for the defaults to fill in the rest. The page size 50.5 is refused because it has
  // a fraction.
  const struct {
    const char* what;
    Value record;
    std::size_t read;
    std::size_t kept;
  } cases[] = {
      {"not a list", Value::object(), 0, kNone},
      {"an empty list", Value::array(), 0, kNone},
      {"twenty items", first(20), 20, kNone},
      {"thirty-one items", first(31), 31, kNone},
      {"a token that is text", with(0, "token"), kAll, 0},
      {"a page size that is text", with(13, "fifty"), kAll, 13},
      {"a page size of 50.5", with(13, 50.5), kAll, 13},
      {"a home list holding a number", with(4, Value::array({"Inbox.", 3})), kAll, 4},
      {"a live-thread list that is null", with(20, nullptr), kAll, 20},
      {"a history entry of three", with(26, Value::array({Value::array({"a", "b", "c"})})), kAll,
       26},
      {"options that are a list", with(28, Value::array()), kAll, 28},
      {"a sort of three items", with(10, Value::array({"top", "day", "x"})), kAll, 10},
      {"a bad last switch", with(33, "yes"), kAll, 33},
  };
  for (const auto& c : cases) {
    auto s = fresh();  // start-up values, as at a first log-in
    const auto result = restore_record(c.record, *s);
    EXPECT_EQ(result.read, c.read) << c.what;
    EXPECT_EQ(result.kept,
              c.kept == kNone ? std::vector<std::size_t>{} : std::vector<std::size_t>{c.kept})
        << c.what;
    const Value after = make_record(*s);
    const Value before = make_record(*fresh());
    for (std::size_t i = 2; i < accounts::kRecordItems; ++i) {  // item 1 is always empty
      // With "fifty" at item 13, that item must still be the start-up 50 while item 14 is
      // restored. With twenty items, 19 is restored and 20 is not.
      const bool restored = i < c.read && i != c.kept;
      EXPECT_EQ(after[i], restored ? full[i] : before[i]) << c.what << ", item " << i;
    }
  }
}

TEST(AccountsRecord, IntegralFloatsReadAsIntegersAndOneBadOptionCostsOnlyItself) {
  Value rec = make_record(*changed_settings());
  rec[13] = 25.0;  // page size
  rec[23] = 0.0;   // stream order
  // Damage is contained at two levels: "ten" drops only that limit and leaves its neighbours,
  // while an entry that is not a map is dropped whole, which leaves two of the three. The item
  // itself was accepted, so its index is not among those kept.
  rec[28] = Value::object({
      {"python", Value::object({{"limit", "ten"}, {"pf", "%title"}, {"ass", false}})},
      {"rust", Value::object({{"limit", 10.0}})},
      {"broken", Value::array()},
  });
  auto s = fresh();
  const auto result = restore_record(rec, *s);
  EXPECT_EQ(result.read, accounts::kRecordItems);
  EXPECT_TRUE(result.kept.empty());
  EXPECT_EQ(s->limit, 25);
  EXPECT_EQ(s->streamorder, 0);
  ASSERT_EQ(s->redditdict.size(), 2u);
  const auto& python = s->redditdict.at("python");
  EXPECT_FALSE(python.limit);  // falls back to the global page size
  EXPECT_EQ(python.pf, "%title");
  EXPECT_EQ(python.ass, false);
  EXPECT_EQ(s->redditdict.at("rust").limit, 10);
}

TEST(AccountsRecord, ReservedItemAndLooseKindsAreAccepted) {
  Value rec = make_record(*changed_settings());
  rec[1] = Value::object({{"anything", 1}});  // reserved: read without effect
  rec[2] = 0;                                 // a flag written as an integer
  rec[16] = 1;                                // a volume written as an integer
  rec[0] = 0;                                 // "no token"
  // An unknown option is passed over without an error, so the options beside it are still
  // restored.
  rec[28]["python"]["unknown key"] = "kept out";
  auto s = fresh();
  // An old token is put in first to show that the integer 0 clears it and does not just leave it
  // alone.
  s->refresh = "old";
  EXPECT_EQ(restore_record(rec, *s).read, accounts::kRecordItems);
  EXPECT_FALSE(s->mode);
  EXPECT_EQ(s->volume, 1.0);
  EXPECT_FALSE(s->refresh);
  EXPECT_EQ(s->redditdict.at("python").limit, 100);
  // Whatever the reserved item held is not carried along; it is written back as an empty list.
  EXPECT_EQ(make_record(*s)[1], Value::array());
}

TEST(AccountsRecord, TokenIsZlibOfItsUtf8Text) {
  // What Python's zlib.compress(b"hello-token") gives.
  const std::string python =
      "\x78\x9c\xcb\x48\xcd\xc9\xc9\xd7\x2d\xc9\xcf\x4e\xcd\x03\x00\x1a\x31\x04\x63"s;
  EXPECT_EQ(accounts::compress_token("hello-token"), python);
  EXPECT_EQ(accounts::decompress_token(python), "hello-token");
  // The four failures differ: no data at all, a stream cut off after 10 of its 19 bytes, text that
  // is not zlib data, and a sound stream whose content is not UTF-8. The last one shows that
  // compress_token takes such bytes without complaint and that the text is checked on the way
  // back.
  for (const std::string& damaged : {std::string(), python.substr(0, 10), std::string("token"),
                                    accounts::compress_token("\xff\xfe")})
    EXPECT_THROW(accounts::decompress_token(damaged), accounts::TokenError);
}

}  // namespace
