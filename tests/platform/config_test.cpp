/*
 * Checks how the configuration file is found and how it is read. The loading tests write files
 * into a temporary folder, pass the path to load_config_file and look at both halves of the
 * result: the values, and an error text that is empty when there is nothing to report. A file that
 * cannot be used still yields a complete set of defaults. The search tests call find_config_file,
 * which depends on the working folder and on environment variables; both belong to the whole
 * process, so the ConfigSearch fixture puts them back after each test.
 */
#include "platform/config.h"

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/string.h>

#include <cstdlib>
#include <filesystem>

#include "harness/harness.h"

using testing::HasSubstr;

namespace {

// Absence alone is no error. The last ConfigSearch test shows the exception: a missing file that
// OLVO_CONFIG names is reported.
TEST(Config, MissingFileGivesDefaultsWithoutComplaint) {
  harness::TempDir dir;
  platform::ConfigLoad load = platform::load_config_file(dir.file("olvo.json"));
  EXPECT_EQ(load.error, "");
  EXPECT_EQ(load.config.reddit_web_root, "https://www.reddit.com");
  EXPECT_EQ(load.config.reddit_api_root, "https://oauth.reddit.com");
  EXPECT_EQ(load.config.client_id, "");
  EXPECT_EQ(load.config.service_root, "");
  EXPECT_EQ(load.config.chat_url, "");
  EXPECT_EQ(load.config.post_fetch_host, "twitter.com");
}

TEST(Config, ReadsEveryKeyAndKeepsDefaultsForAbsentOnes) {
  harness::TempDir dir;
  // Leaves out reddit_api_root to see its default survive, and adds a key the loader does not
  // know, whose array value must not cause an error.
  harness::write_file(dir.file("c.json"), R"({
    "reddit_web_root": "http://127.0.0.1:8001/", "client_id": "abc",
    "client_secret": "", "redirect_uri": "http://127.0.0.1:9/cb",
    "service_root": "http://127.0.0.1:8002", "chat_url": "http://127.0.0.1:8003/chat/",
    "post_fetch_host": "x.example",
    "unknown": [1, 2]})");
  platform::ConfigLoad load = platform::load_config_file(dir.file("c.json"));
  ASSERT_EQ(load.error, "");
  EXPECT_EQ(load.config.reddit_web_root, "http://127.0.0.1:8001");  // no trailing slash
  EXPECT_EQ(load.config.reddit_api_root, "https://oauth.reddit.com");
  EXPECT_EQ(load.config.client_id, "abc");
  EXPECT_EQ(load.config.client_secret, "");
  EXPECT_EQ(load.config.redirect_uri, "http://127.0.0.1:9/cb");
  EXPECT_EQ(load.config.service_root, "http://127.0.0.1:8002");
  // The slash is dropped after a path as well: "/chat/" becomes "/chat".
  EXPECT_EQ(load.config.chat_url, "http://127.0.0.1:8003/chat");
  EXPECT_EQ(load.config.post_fetch_host, "x.example");
}

TEST(Config, BadFilesAreNamedInTheMessageAndGiveDefaults) {
  // In turn: an object cut off after its first member, valid JSON of the wrong kind, a number
  // where a text belongs, and an empty file, which counts as broken JSON and not as an empty
  // configuration.
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"{\"client_id\": \"abc\",", "not valid JSON"},
      {"[\"client_id\"]", "does not hold a JSON object"},
      {"{\"client_id\": 42}", "\"client_id\" is not a text"},
      {"", "not valid JSON"},
  };
  harness::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    harness::write_file(dir.file("bad.json"), c.text);
    platform::ConfigLoad load = platform::load_config_file(dir.file("bad.json"));
    EXPECT_THAT(load.error, HasSubstr(dir.file("bad.json")));
    EXPECT_THAT(load.error, HasSubstr(c.reason));
    // The first case holds a readable "abc" before the point where it breaks off, yet client_id
    // stays empty: nothing is kept from a file that fails.
    EXPECT_EQ(load.config.client_id, "");
    EXPECT_EQ(load.config.reddit_web_root, "https://www.reddit.com");
  }
}

// Files that cannot be read at all: each is named in the message, the defaults hold, and none
// of them is read whole or blocks the start.
TEST(Config, UnreadableFilesAreNamedInTheMessageAndGiveDefaults) {
  harness::TempDir dir;
  const std::string folder = dir.file("folder.json");
  std::filesystem::create_directory(folder);
  const std::string latin1 = dir.file("latin1.json");
  // E9 is é in Latin-1. In UTF-8 it starts a sequence of three bytes, and the quote after it
  // cannot continue one, so the text is invalid.
  harness::write_file(latin1, "{\"client_id\": \"caf\xE9\"}");
  const std::string huge = dir.file("huge.json");
  harness::write_file(huge, "{}");
  std::filesystem::resize_file(huge, 200u * 1024 * 1024);  // sparse: costs no disk
  const std::string pipe = dir.file("pipe.json");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);  // nobody writes: a blocking read would hang
  // Linux file names are plain bytes, so a path can be invalid UTF-8 too. The message must then
  // show U+FFFD, the bytes EF BF BD, in place of E9; only for this case do `path` and `named`
  // differ.
  const std::string odd_name = dir.file("caf\xE9.json");
  std::filesystem::create_directory(odd_name);
  const struct {
    std::string path;
    const char* reason;
    std::string named;
  } cases[] = {
      {folder, "it is a folder", folder},
      {"/proc/self/mem", "could not be read", "/proc/self/mem"},  // a read error at offset 0
      {latin1, "it is not UTF-8 text", latin1},
      {huge, "larger than 1 MB", huge},
      {pipe, "not a regular file", pipe},
      {odd_name, "it is a folder", dir.file("caf\xEF\xBF\xBD.json")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    platform::ConfigLoad load = platform::load_config_file(c.path);
    EXPECT_THAT(load.error, HasSubstr("The configuration file " + c.named + " was ignored"));
    EXPECT_THAT(load.error, HasSubstr(c.reason));
    EXPECT_THAT(load.error, HasSubstr("using the defaults"));
    // FromUTF8 gives an empty string for invalid input, so a length above 0 proves the whole
    // message is valid UTF-8.
    EXPECT_TRUE(wxString::FromUTF8(load.error).length() > 0) << "shown as text";
    EXPECT_EQ(load.config.reddit_api_root, "https://oauth.reddit.com");
  }
}

TEST(Config, AFileOfExactlyTheLimitIsRead) {
  harness::TempDir dir;
  std::string text = "{\"client_id\": \"abc\"}";
  // JSON allows white space after the value, so the padding changes the size and not the meaning.
  // One more space, added below, takes the file over the limit.
  text.resize(platform::kMaxConfigBytes, ' ');
  harness::write_file(dir.file("full.json"), text);
  platform::ConfigLoad load = platform::load_config_file(dir.file("full.json"));
  EXPECT_EQ(load.error, "");
  EXPECT_EQ(load.config.client_id, "abc");

  harness::write_file(dir.file("over.json"), text + " ");
  load = platform::load_config_file(dir.file("over.json"));
  EXPECT_THAT(load.error, HasSubstr("larger than 1 MB"));
  EXPECT_EQ(load.config.client_id, "");
}

// Restores the environment and the working folder a test changes.
class ConfigSearch : public testing::Test {
 protected:
  void SetUp() override {
    old_cwd_ = std::filesystem::current_path();
    for (const char* name : {"OLVO_CONFIG", "XDG_CONFIG_HOME"}) {
      const char* v = std::getenv(name);
      // Keeps "not set" (nullopt) apart from "set but empty", so TearDown can restore either.
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
      unsetenv(name);
    }
    std::filesystem::current_path(work_.path());
    // An empty folder stands in for the user's own, so a real configuration on the machine is not
    // found.
    setenv("XDG_CONFIG_HOME", xdg_.path().c_str(), 1);
  }
  void TearDown() override {
    // Leaves work_ before the fixture's members are destroyed, while it is still the working
    // folder.
    std::filesystem::current_path(old_cwd_);
    for (auto& [name, v] : saved_) v ? setenv(name, v->c_str(), 1) : unsetenv(name);
  }
  harness::TempDir work_, xdg_;
  std::filesystem::path old_cwd_;
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// The places are filled from the weakest to the strongest and the earlier files stay, so each new
// answer shows which place wins.
TEST_F(ConfigSearch, WorkingFolderFirstThenUserFolderAndTheVariableOverBoth) {
  EXPECT_EQ(platform::find_config_file(), "");

  std::filesystem::create_directories(xdg_.path() + "/olvo");
  harness::write_file(xdg_.path() + "/olvo/olvo.json", "{}");
  EXPECT_EQ(platform::find_config_file(), xdg_.path() + "/olvo/olvo.json");

  harness::write_file(work_.file("olvo.json"), "{}");
  // The result is relative, so it is only good while the working folder stays the same.
  EXPECT_EQ(platform::find_config_file(), "olvo.json");

  setenv("OLVO_CONFIG", "/elsewhere/mine.json", 1);
  // The variable's value is returned without a look at whether the file exists.
  EXPECT_EQ(platform::find_config_file(), "/elsewhere/mine.json");
  // A file named on purpose but missing is worth a word; the defaults still hold.
  platform::ConfigLoad load = platform::load_config_file(platform::find_config_file());
  EXPECT_THAT(load.error, HasSubstr("/elsewhere/mine.json"));
  EXPECT_EQ(load.config.reddit_api_root, "https://oauth.reddit.com");
}

}  // namespace
