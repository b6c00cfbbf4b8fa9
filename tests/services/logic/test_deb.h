// A real Debian package made for one test with dpkg-deb: given control fields (a Version) and a
// payload file, so that an update's package can be read as the updater reads it.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace test_deb {

// A package whose control file holds `fields` (name, architecture, maintainer and description
// are added). With `checked` false dpkg-deb builds it without checking those fields, so that a
// package it would refuse (one without a Version) can be made all the same.
inline std::string package_of(const std::string& fields, const std::string& payload = "payload",
                              bool checked = true) {
  namespace fs = std::filesystem;
  static std::atomic<int> made{0};
  const fs::path dir = fs::temp_directory_path() /
                       ("olvo-deb-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
  fs::remove_all(dir);
  fs::create_directories(dir / "root/DEBIAN");
  fs::create_directories(dir / "root/usr/share/olvo-test");
  std::ofstream(dir / "root/DEBIAN/control")
      << "Package: olvo-test\n"
      << fields
      << "Architecture: all\nMaintainer: Olvo tests <tests@example.invalid>\n"
         "Description: a package made by a test\n";
  std::ofstream(dir / "root/usr/share/olvo-test/payload", std::ios::binary) << payload;
  const std::string root = (dir / "root").string();
  const std::string out = (dir / "out.deb").string();
  std::vector<const char*> argv = {"dpkg-deb", "--root-owner-group", "-Znone"};
  if (!checked) argv.push_back("--nocheck");
  argv.insert(argv.end(), {"--build", root.c_str(), out.c_str(), nullptr});
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // Unchecked, it warns that it checks nothing.
  if (!checked) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "dpkg-deb", &actions, nullptr,
                                   const_cast<char* const*>(argv.data()), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned == 0) waitpid(pid, &status, 0);
  std::ifstream in(out, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  fs::remove_all(dir);
  if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || bytes.str().empty())
    throw std::runtime_error("dpkg-deb could not build a package of " + fields);
  return bytes.str();
}

inline std::string package(const std::string& version, const std::string& payload = "payload") {
  return package_of("Version: " + version + "\n", payload);
}

}  // namespace test_deb
