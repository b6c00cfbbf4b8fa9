// A private home and data folder per test, and a process ending that only records its status.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "app/mywin.h"
#include "core/g.h"
#include "core/globals.h"
#include "core/process_exit.h"
#include "core/taskbar.h"
#include "core/ui/report_list.h"
#include "harness/controls.h"
#include "harness/harness.h"

// SetUp points the home and XDG variables at a fresh temporary folder and resets the global state;
// TearDown closes the window, then puts all of it back. A derived fixture calls this SetUp before
// its own steps and this TearDown after them. Environment changes go through set_env, or they
// outlive the test.
class CoreTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/olvo-core-XXXXXX";
    // mkdtemp writes the final name into its argument, hence a writable array.
    root_ = mkdtemp(pattern);
    set_env("HOME", (root_ / "home").string());
    set_env("XDG_DATA_HOME", (root_ / "home/.local/share").string());
    set_env("XDG_CONFIG_HOME", (root_ / "home/.config").string());
    set_env("OLVO_BACKENDS", "record");
    std::filesystem::create_directories(root_ / "home");
    std::filesystem::create_directories(data_dir());
    g.reset();
    g.path = data_dir().string();
    break_thread = 0;
    set_end_process([this](int status) { ended_with_ = status; });
  }

  void TearDown() override {
    remove_tray_icon();
    // Destroy only schedules a top-level window's deletion; the pump carries it out before g is
    // reset.
    if (g.cl) g.cl->Destroy();
    harness::pump();
    g.reset();
    set_end_process({});
    for (const auto& [name, value] : saved_env_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  void set_env(const std::string& name, const std::string& value) {
    // Only the first change saves the old value, so setting HOME twice still restores the
    // original; nullopt means it was unset.
    if (!saved_env_.count(name)) {
      const char* old = std::getenv(name.c_str());
      saved_env_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    setenv(name.c_str(), value.c_str(), 1);
  }

  std::filesystem::path data_dir() const { return root_ / "home/.local/share/Olvo for Reddit"; }

  // The main window as start-up makes it.
  Mywin* make_window() {
    g.cl = new Mywin(nullptr, "Olvo For Reddit");
    return g.cl;
  }

  std::filesystem::path root_;
  // Empty until something ends the process.
  std::optional<int> ended_with_;

 private:
  std::map<std::string, std::optional<std::string>> saved_env_;
};
