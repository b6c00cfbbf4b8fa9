/*
 * Checks where the data, configuration and downloads folders lie, given the environment and the
 * user-dirs.dirs file. The fixture clears the variables involved, points HOME at a temporary
 * folder and restores the old values afterwards. The tests change a variable or the file and ask
 * again, so an answer must not be remembered from an earlier call.
 */
#include "platform/folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "harness/harness.h"

namespace {

class Folders : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
      const char* v = std::getenv(name);
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
      unsetenv(name);
    }
    setenv("HOME", home_.path().c_str(), 1);
  }
  void TearDown() override {
    for (auto& [name, v] : saved_) v ? setenv(name, v->c_str(), 1) : unsetenv(name);
  }
  harness::TempDir home_;
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(Folders, DefaultsUnderHomeAndAbsoluteXdgVariablesOnly) {
  const std::filesystem::path home = home_.path();
  EXPECT_EQ(platform::user_data_dir(), home / ".local/share");
  EXPECT_EQ(platform::user_config_dir(), home / ".config");
  EXPECT_EQ(platform::downloads_dir(), home / "Downloads");

  setenv("XDG_DATA_HOME", "/data/here", 1);
  // A relative value counts as not set, so the default under HOME comes back.
  setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  EXPECT_EQ(platform::user_data_dir(), "/data/here");
  EXPECT_EQ(platform::user_config_dir(), home / ".config");
}

TEST_F(Folders, DownloadsFolderFromUserDirs) {
  std::filesystem::create_directories(home_.file(".config"));
  const struct {
    const char* line;
    std::string expected;
  } cases[] = {
      {"XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"", home_.file("Téléchargements")},
      {"XDG_DOWNLOAD_DIR=\"/mnt/dl\"", "/mnt/dl"},
      {"# XDG_DOWNLOAD_DIR=\"/commented\"", home_.file("Downloads")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The desktop line comes first in each file, so the search has to pass over other keys. The
    // commented-out entry must not count and leaves the default.
    harness::write_file(home_.file(".config/user-dirs.dirs"),
                        std::string("XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n") + c.line + "\n");
    EXPECT_EQ(platform::downloads_dir(), c.expected);
  }
}

}  // namespace
