#include "platform/config.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "harness/harness.h"

using testing::HasSubstr;

namespace {

TEST(Config, MissingFileGivesDefaultsWithoutComplaint) {
  harness::TempDir dir;
  platform::ConfigLoad load = platform::load_config_file(dir.file("olvo.json"));
  EXPECT_EQ(load.error, "");
  EXPECT_EQ(load.config.reddit_web_root, "https://www.reddit.com");
  EXPECT_EQ(load.config.reddit_api_root, "https://oauth.reddit.com");
  EXPECT_EQ(load.config.client_id, "");
  EXPECT_EQ(load.config.service_root, "");
}

TEST(Config, ReadsEveryKeyAndKeepsDefaultsForAbsentOnes) {
  harness::TempDir dir;
  harness::write_file(dir.file("c.json"), R"({
    "reddit_web_root": "http://127.0.0.1:8001/", "client_id": "abc",
    "client_secret": "", "redirect_uri": "http://127.0.0.1:9/cb",
    "service_root": "http://127.0.0.1:8002", "unknown": [1, 2]})");
  platform::ConfigLoad load = platform::load_config_file(dir.file("c.json"));
  ASSERT_EQ(load.error, "");
  EXPECT_EQ(load.config.reddit_web_root, "http://127.0.0.1:8001");  // no trailing slash
  EXPECT_EQ(load.config.reddit_api_root, "https://oauth.reddit.com");
  EXPECT_EQ(load.config.client_id, "abc");
  EXPECT_EQ(load.config.client_secret, "");
  EXPECT_EQ(load.config.redirect_uri, "http://127.0.0.1:9/cb");
  EXPECT_EQ(load.config.service_root, "http://127.0.0.1:8002");
}

TEST(Config, BadFilesAreNamedInTheMessageAndGiveDefaults) {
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
    EXPECT_EQ(load.config.client_id, "");
    EXPECT_EQ(load.config.reddit_web_root, "https://www.reddit.com");
  }
}

// Restores the environment and the working folder a test changes.
class ConfigSearch : public testing::Test {
 protected:
  void SetUp() override {
    old_cwd_ = std::filesystem::current_path();
    for (const char* name : {"OLVO_CONFIG", "XDG_CONFIG_HOME"}) {
      const char* v = std::getenv(name);
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
      unsetenv(name);
    }
    std::filesystem::current_path(work_.path());
    setenv("XDG_CONFIG_HOME", xdg_.path().c_str(), 1);
  }
  void TearDown() override {
    std::filesystem::current_path(old_cwd_);
    for (auto& [name, v] : saved_) v ? setenv(name, v->c_str(), 1) : unsetenv(name);
  }
  harness::TempDir work_, xdg_;
  std::filesystem::path old_cwd_;
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(ConfigSearch, WorkingFolderFirstThenUserFolderAndTheVariableOverBoth) {
  EXPECT_EQ(platform::find_config_file(), "");

  std::filesystem::create_directories(xdg_.path() + "/olvo");
  harness::write_file(xdg_.path() + "/olvo/olvo.json", "{}");
  EXPECT_EQ(platform::find_config_file(), xdg_.path() + "/olvo/olvo.json");

  harness::write_file(work_.file("olvo.json"), "{}");
  EXPECT_EQ(platform::find_config_file(), "olvo.json");

  setenv("OLVO_CONFIG", "/elsewhere/mine.json", 1);
  EXPECT_EQ(platform::find_config_file(), "/elsewhere/mine.json");
  // A file named on purpose but missing is worth a word; the defaults still hold.
  platform::ConfigLoad load = platform::load_config_file(platform::find_config_file());
  EXPECT_THAT(load.error, HasSubstr("/elsewhere/mine.json"));
  EXPECT_EQ(load.config.reddit_api_root, "https://oauth.reddit.com");
}

}  // namespace
