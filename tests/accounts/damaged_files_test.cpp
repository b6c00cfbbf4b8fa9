// Account files that cannot be read, and what an interrupted save left behind, as the program
// meets them at start: nothing locks the user out and nothing is overwritten.
#include <random>

#include "accounts/account_screens.h"
#include "accounts_fixture.h"
#include "app/startup.h"
#include "olvo_paths.h"

namespace {

namespace fs = std::filesystem;

class DamagedFiles : public AccountsTest {
 protected:
  void TearDown() override {
    if (!old_cwd_.empty()) fs::current_path(old_cwd_);
    AccountsTest::TearDown();
  }
  // Start-up reads its data files from the working folder.
  void work_with_tables() {
    const fs::path folder = root_ / "work";
    fs::create_directories(folder);
    for (const char* name : {"table.json", "prefs.json"})
      fs::copy_file(fs::path(OLVO_SOURCE_DIR) / "data" / name, folder / name);
    old_cwd_ = fs::current_path();
    fs::current_path(folder);
  }
  std::string bytes_of(const std::string& name) {
    return harness::read_file((data_dir() / name).string());
  }
  fs::path old_cwd_;
};

std::string random_bytes(std::size_t n) {
  std::mt19937 rng(45);
  std::string out(n, '\0');
  for (auto& c : out) c = static_cast<char>(rng());
  return out;
}

TEST_F(DamagedFiles, AutomaticLogInToADamagedFileShowsTheAccountScreen) {
  work_with_tables();
  const std::string record = pickle::dumps(accounts::make_record(Settings{}));
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"text that is no pickle", "not a pickle"},
      {"an empty file", ""},
      {"a record cut in half", record.substr(0, record.size() / 2)},
      {"a protocol from the future", "\x80\x06" + record.substr(2)},
      {"random bytes", random_bytes(4096)},
      {"20 MB", std::string(std::size_t{20} << 20, 'x')},
  };
  write_account("alice");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    touch("bob.dat", c.bytes);
    touch("autologin.dat", "bob");
    const std::size_t before = harness::shown_dialogs().size();
    {
      harness::Dialogs d;
      d.message(wxOK,
                "I couldn't load the account bob, because its account file is damaged or can't "
                "be read.");
      ASSERT_TRUE(start_program());
      // The automatic log-in is posted; it has run once its box was answered.
      ASSERT_TRUE(harness::wait_until([&] { return harness::shown_dialogs().size() > before; }));
      harness::pump();
    }
    Mywin* w = g.cl;
    ASSERT_NE(w->accountlist, nullptr);
    EXPECT_EQ(harness::list_rows(w->accountlist), (std::vector<std::string>{"alice", "bob"}));
    EXPECT_EQ(w->homelist, nullptr);
    EXPECT_TRUE(g.accountname.empty());
    EXPECT_EQ(bytes_of("bob.dat"), c.bytes) << "the file is left for the user to repair";
    EXPECT_EQ(bytes_of("autologin.dat"), "bob");
    EXPECT_FALSE(ended_with_);
    w->Close();  // as the user would, before any log-in
    g.cl = nullptr;
    ended_with_.reset();
    harness::pump();
  }
}

TEST_F(DamagedFiles, TheSameFileChosenFromTheListIsExplained) {
  touch("bob.dat", random_bytes(512));
  Mywin* w = make_window();
  w->setup_login();
  g.accountname = "before";
  {
    harness::Dialogs d;
    d.message(wxOK, "its account file is damaged");
    w->login("bob");
  }
  EXPECT_EQ(harness::shown_dialogs().back().title, "Uh oh!");
  EXPECT_EQ(g.accountname, "before") << "nothing in the shared state changes";
  EXPECT_NE(w->accountlist, nullptr);
  EXPECT_TRUE(server->requests().empty());
}

TEST_F(DamagedFiles, StartRemovesWhatAnInterruptedSaveLeft) {
  work_with_tables();
  write_account("bob");
  const std::string real = bytes_of("bob.dat");
  // A save killed between writing and renaming leaves the whole record, token and all.
  touch(".bob.dat.Ab12Yz", real);
  touch(".alice.dat.000000", "half a record");
  // Names of other shapes are not the program's own temporaries: they stay.
  const std::vector<std::string> others = {".bob.dat.Ab12Y", ".bob.dat.Ab1-Yz", "bob.dat.Ab12Yz",
                                           ".notes.txt", ".bob.dat.Ab12Yz.keep"};
  for (const auto& name : others) touch(name, "x");
  fs::create_directory(data_dir() / ".carol.dat.Qw12Er");  // a folder is never removed

  ASSERT_TRUE(start_program());
  EXPECT_FALSE(fs::exists(data_dir() / ".bob.dat.Ab12Yz"));
  EXPECT_FALSE(fs::exists(data_dir() / ".alice.dat.000000"));
  for (const auto& name : others) EXPECT_TRUE(fs::exists(data_dir() / name)) << name;
  EXPECT_TRUE(fs::is_directory(data_dir() / ".carol.dat.Qw12Er"));
  EXPECT_EQ(bytes_of("bob.dat"), real);
  EXPECT_EQ(harness::list_rows(g.cl->accountlist), std::vector<std::string>{"bob"});
}

}  // namespace
