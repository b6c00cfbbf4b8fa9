// One copy at a time: a second launch leaves the wake-up file and ends; after Ctrl+H the running
// copy comes back when a second launch leaves it.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core_fixture.h"
#include "key_press.h"
#include "olvo_paths.h"

namespace {

// The program as a second copy starts it: from the data folder of the repository.
std::vector<std::string> second_launch() {
  const auto olvo = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../src/olvo")
                        .lexically_normal();
  return {"env", "-C", std::string(OLVO_SOURCE_DIR) + "/data", olvo.string()};
}

class SingleInstance : public CoreTest {};

TEST_F(SingleInstance, SecondLaunchWakesTheHiddenWindow) {
  Mywin* w = make_window();
  auto* screen = new Screen(w);
  w->showpanel(screen);
  const auto wake = Mywin::wake_file();

  // Before the first Ctrl+H: the file stays and the window does not change.
  auto first = harness::run_pumping(second_launch(), 20000);
  EXPECT_EQ(first.status, 1) << first.output;
  ASSERT_TRUE(std::filesystem::exists(wake));
  EXPECT_EQ(std::filesystem::file_size(wake), 0u);
  harness::pump(700);
  EXPECT_TRUE(std::filesystem::exists(wake)) << "no wake-up timer runs before the first Ctrl+H";

  // Ctrl+H takes the stale file away before hiding.
  EXPECT_TRUE(press(w, wxACCEL_CTRL, 'h'));
  EXPECT_FALSE(std::filesystem::exists(wake));
  EXPECT_FALSE(w->IsShown());

  auto second = harness::run_pumping(second_launch(), 20000);
  EXPECT_EQ(second.status, 1) << second.output;
  EXPECT_TRUE(harness::wait_until([&] { return w->IsShown(); }, 1000))
      << "the window is back within a second";
  EXPECT_FALSE(std::filesystem::exists(wake));
  // (Maximising needs a window manager, which the test display does not have.)
}

TEST_F(SingleInstance, TrayIconShowsTheHiddenWindowAndTheWakeTimerGoesOn) {
  Mywin* w = make_window();
  w->showpanel(new Screen(w));
  EXPECT_TRUE(press(w, wxACCEL_CTRL, 'h'));
  g.taskbaricon = new taskbar(w);
  g.taskbaricon->OnTaskBarActivate();
  EXPECT_TRUE(w->IsShown());
  ASSERT_TRUE(w->mtimer && w->mtimer->IsRunning());

  std::ofstream(Mywin::wake_file()).close();  // as a second launch leaves it
  EXPECT_TRUE(
      harness::wait_until([] { return !std::filesystem::exists(Mywin::wake_file()); }, 1000));
  EXPECT_TRUE(w->IsShown());
}

TEST_F(SingleInstance, FirstCopyWritesNoWakeFile) {
  make_window();
  EXPECT_FALSE(std::filesystem::exists(Mywin::wake_file()));
  EXPECT_FALSE(ended_with_.has_value());
}

}  // namespace
