// Opening a post's media entries: pictures in the viewer, sound and video in the maker's player
// when it is installed, everything else with the desktop's default handler.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include "core/core_fixture.h"
#include "post/post_screens.h"
#include "post/screens/image_viewer.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Records what is opened, and starts programs for real.
class SpawningShell : public platform::RecordingShell {
 public:
  // Records first, so a failed start is still counted as tried. The result is that of the real
  // start, which lets the code under test see a missing player and fall back.
  bool spawn(const std::vector<std::string>& argv) override {
    RecordingShell::spawn(argv);
    return real_->spawn(argv);
  }

 private:
  std::shared_ptr<platform::Shell> real_ = platform::make_desktop_shell();
};

// The quotes and the space would split or change the address if it ever went through a command
// line instead of an argument list.
const std::string kAddress = "https://x.test/a?b=\"c d\"";

class OpenMediaTest : public CoreTest {
 protected:
  // The shell is replaced before the window is made, and the test keeps its own pointer to read
  // the records from.
  void SetUp() override {
    CoreTest::SetUp();
    shell = std::make_shared<SpawningShell>();
    platform::set_shell(shell);
    w = make_window();
  }
  // Puts back a shell that only records, so nothing is started for real once this test is over.
  void TearDown() override {
    platform::set_shell(std::make_shared<platform::RecordingShell>());
    CoreTest::TearDown();
  }

  // Makes the given entry the window's only one and opens row 0.
  void show(const std::string& kind, const std::string& url = kAddress) {
    post::MediaItem item;
    item.kind = kind;
    item.url = url;
    w->post_media = {item};
    w->open_post_media(0);
  }
  // A player folder; with `player`, a velloro there that writes its arguments, one a line and
  // their count first, to args.txt beside it.
  std::string player_folder(bool player) {
    // Two names, so both folders can exist side by side in one test. The space in them also puts
    // the player's path to the test.
    const std::string folder = dirs.file(player ? "with player" : "without player");
    std::filesystem::create_directories(folder);
    if (player) {
      // Written under another name and then moved, so args.txt appears complete and a test waiting
      // for it cannot read half a file.
      harness::write_file(folder + "/velloro",
                          "#!/bin/sh\nd=$(dirname \"$0\")\n"
                          "printf '%s\\n' \"$#\" \"$@\" > \"$d/args.tmp\"\n"
                          "mv \"$d/args.tmp\" \"$d/args.txt\"\n");
      // Without the execute bit the start would fail and the address would go to the default
      // handler.
      chmod((folder + "/velloro").c_str(), 0755);
    }
    return folder;
  }

  harness::TempDir dirs;
  std::shared_ptr<SpawningShell> shell;
  Mywin* w = nullptr;
};

TEST_F(OpenMediaTest, ThePlayerGetsTheAddressAsOneArgument) {
  const std::string folder = player_folder(true);
  set_env("velloroinstalldir", folder);
  show("video");
  ASSERT_TRUE(harness::wait_until([&] { return std::filesystem::exists(folder + "/args.txt"); }));
  // The leading 1 is the argument count: the command word and the address arrive together as a
  // single argument.
  EXPECT_EQ(harness::read_file(folder + "/args.txt"), "1\nplayimm " + kAddress + "\n");
  EXPECT_THAT(shell->spawned(), ElementsAre(ElementsAre(folder + "/velloro", "playimm " + kAddress)));
  EXPECT_THAT(shell->opened(), IsEmpty());
}

TEST_F(OpenMediaTest, WithoutAPlayerSoundAndVideoGoToTheDefaultHandler) {
  struct Case {
    const char* what;
    std::string kind;
    std::optional<std::string> folder;  // velloroinstalldir, unset when none
    bool tried;                          // a start was tried
  };
  // A folder that does not exist rules the player out beforehand, while an existing folder without
  // it is found out only by a failed start. Both end at the default handler.
  const std::string without = player_folder(false);
  const std::string with = player_folder(true);
  for (const Case& c : {Case{"unset", "video", std::nullopt, false},
                        Case{"no such folder", "audio", dirs.file("nowhere"), false},
                        Case{"a folder without the player", "audio", without, true},
                        Case{"a link, player or not", "link", with, false},
                        Case{"other media, player or not", "media", with, false}}) {
    SCOPED_TRACE(c.what);
    shell->clear();
    set_env("velloroinstalldir", c.folder.value_or(""));
    // An empty variable is not an unset one, so it is removed altogether for that case.
    if (!c.folder) unsetenv("velloroinstalldir");
    show(c.kind);
    EXPECT_EQ(shell->spawned().size(), c.tried ? 1u : 0u);
    EXPECT_THAT(shell->opened(), ElementsAre(kAddress));
  }
}

TEST_F(OpenMediaTest, APictureAlwaysOpensInTheViewer) {
  set_env("velloroinstalldir", player_folder(true));
  {
    harness::Dialogs d;
    // The answer has to be registered before show() opens the viewer, and it is in force only
    // within this block.
    d.dialog<MediaImageDialog>([](MediaImageDialog& viewer) {
      EXPECT_EQ(viewer.image(), nullptr);  // a file address is never read
      return wxID_OK;
    });
    show("image", "file:///etc/passwd");
  }
  EXPECT_THAT(shell->spawned(), IsEmpty());
  EXPECT_THAT(shell->opened(), IsEmpty());
}

// The player is installed here, so the video is refused because of its address and not for want of
// a player. Each refusal is spoken once.
TEST_F(OpenMediaTest, OnlyWebAddressesLeaveTheProgram) {
  set_env("velloroinstalldir", player_folder(true));
  show("video", "file:///etc/passwd");
  show("link", "javascript:alert(1)");
  EXPECT_THAT(shell->spawned(), IsEmpty());
  EXPECT_THAT(shell->opened(), IsEmpty());
  EXPECT_THAT(harness::spoken(), ElementsAre("Sorry, this link can not be opened here.",
                                             "Sorry, this link can not be opened here."));
  // Rows that are not there do nothing.
  w->open_post_media(5);
  // A negative row is turned away just like one past the end of the single-entry list.
  w->open_post_media(-1);
  EXPECT_THAT(shell->opened(), IsEmpty());
}

}  // namespace
