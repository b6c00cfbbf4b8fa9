// Start-up: the data folder, the window it opens, and the failures that end it.
#include "app/startup.h"

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "core/globals.h"
#include "core_fixture.h"
#include "olvo_paths.h"
#include "platform/config.h"
#include "platform/startup_sound.h"
#include "services/recognition.h"

namespace {

namespace fs = std::filesystem;

class StartUp : public CoreTest {
 protected:
  void TearDown() override {
    if (!old_cwd_.empty()) fs::current_path(old_cwd_);
    CoreTest::TearDown();
  }
  // Runs the rest of the test in a fresh working folder, with the data files or without.
  void work_in(const fs::path& folder, bool with_tables) {
    fs::create_directories(folder);
    if (with_tables) {
      for (const char* name : {"table.json", "prefs.json"})
        fs::copy_file(fs::path(OLVO_SOURCE_DIR) / "data" / name, folder / name);
    }
    old_cwd_ = fs::current_path();
    fs::current_path(folder);
  }
  fs::path old_cwd_;
};

TEST_F(StartUp, OpensTheWindowWithItsTitleAndMakesThePrivateDataFolder) {
  fs::remove_all(data_dir().parent_path());  // a fresh account: ~/.local/share is missing
  work_in(root_ / "work", true);
  g.logo = platform::startup_sound();
  g.pack = "No sounds.";  // the start-up sound is no event sound: it plays all the same
  ASSERT_TRUE(start_program());
  ASSERT_NE(g.cl, nullptr);
  EXPECT_EQ(g.cl->GetTitle(), "Olvo For Reddit Version " + g.version + ". By Zorvane.");
  EXPECT_EQ(g.cl->GetName(), "Olvo For Reddit.");
  EXPECT_TRUE(g.cl->IsShown());
  EXPECT_EQ(g.path, data_dir().string());
  EXPECT_TRUE(fs::is_directory(data_dir()));
  EXPECT_EQ(fs::status(data_dir()).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_TRUE(g.table.is_array() && !g.table.empty());
  EXPECT_TRUE(g.prefs.is_array() && !g.prefs.empty());
  EXPECT_TRUE(harness::wait_until([] { return g.taskbaricon != nullptr; }))
      << "the tray icon comes once the first screen is up";

  std::vector<std::string> sound;
  for (const auto& event : harness::audio().events()) {
    sound.push_back(event.what + " " + event.source +
                    (event.what == "volume" ? " " + std::to_string(event.value) : ""));
  }
  EXPECT_THAT(sound, testing::Contains("open-memory memory"));
  EXPECT_THAT(sound, testing::Contains("volume memory 0.500000"));
  EXPECT_THAT(sound, testing::Contains("play memory"));

  g.cl->Close();  // before log-in
  harness::pump();
  EXPECT_EQ(ended_with_, 1);
}

TEST_F(StartUp, UnwritableDataDirectoryEndsWithTheBox) {
  work_in(root_ / "work", true);
  // A file where a folder would have to be: no one can create the data folder inside it.
  std::ofstream(root_ / "blocked") << "x";
  set_env("XDG_DATA_HOME", (root_ / "blocked").string());
  {
    harness::Dialogs expected;
    expected.message(wxOK,
                     "I couldn't create the directory for saving accounts and settings, so I can't "
                     "actually continue.");
    EXPECT_FALSE(start_program());
  }
  EXPECT_EQ(harness::shown_dialogs().at(0).title, "Uh oh!");
  harness::pump();
  EXPECT_EQ(g.cl, nullptr) << "the main window is destroyed";
  EXPECT_EQ(g.taskbaricon, nullptr);
}

// A configuration that cannot be used costs its own settings, never the start.
TEST_F(StartUp, UnusableConfigurationIsNamedOnceAndTheProgramStarts) {
  work_in(root_ / "work", true);
  const fs::path folder = root_ / "olvo.json";
  fs::create_directory(folder);
  set_env("OLVO_CONFIG", folder.string());
  platform::reload_config();
  {
    harness::Dialogs expected;
    expected.message(wxOK, "The configuration file " + folder.string() + " was ignored");
    EXPECT_TRUE(start_program());
  }
  EXPECT_EQ(harness::shown_dialogs().size(), 1u);
  EXPECT_THAT(std::string(harness::shown_dialogs().at(0).message.utf8_str()),
              testing::HasSubstr("using the defaults"));
  ASSERT_NE(g.cl, nullptr);
  EXPECT_TRUE(g.cl->IsShown());
  platform::reload_config();
}

TEST_F(StartUp, AccountsFolderInTheWorkingFolderIsTheDataFolder) {
  work_in(root_ / "portable", false);
  EXPECT_EQ(choose_data_folder(), data_dir().string());
  fs::create_directory("accounts");
  EXPECT_EQ(choose_data_folder(), "accounts");
}

// Whether the picture library, and with it the image library's hundred-odd, is in memory.
bool picture_library_loaded() {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find("libolvo_images.so") != std::string::npos) return true;
  return false;
}

// Start-up only looks for the picture library; the first recognition loads it.
TEST_F(StartUp, TextRecognitionNeedsAConfiguredWebService) {
  const platform::Config saved = platform::config();
  for (const std::string root : {"", "http://127.0.0.1:9"}) {
    SCOPED_TRACE("service_root=" + root);
    platform::Config c = saved;
    c.service_root = root;
    platform::set_config(c);
    ocr_enabled = root.empty();  // the opposite of what is expected
    detect_text_recognition();
    EXPECT_EQ(ocr_enabled.load(), !root.empty());
    EXPECT_FALSE(picture_library_loaded());
  }
  ASSERT_NE(services::image_preparation(), nullptr);
  EXPECT_TRUE(picture_library_loaded());
  platform::set_config(saved);
  ocr_enabled = false;
}

TEST_F(StartUp, MissingDataFileStopsTheStartBeforeAnyWindow) {
  work_in(root_ / "empty", false);
  EXPECT_THROW(start_program(), std::runtime_error);
  EXPECT_EQ(g.cl, nullptr);
}

}  // namespace
