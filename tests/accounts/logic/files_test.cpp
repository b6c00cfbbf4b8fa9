// The data folder: which entries are accounts, how account files are written and replaced,
// and the automatic log-in file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "accounts/logic/account_files.h"
#include "accounts/logic/record.h"

namespace fs = std::filesystem;
using namespace accounts;

namespace {

class AccountsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("olvo-files-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  void touch(const std::string& name, const std::string& content = "") {
    std::ofstream(dir_ / name, std::ios::binary) << content;
  }
  std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static unsigned mode(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
  }
  fs::path dir_;
};

TEST(AccountsNames, UserNameLosesTheNineReservedCharacters) {
  const struct {
    const char* user;
    const char* account;
  } cases[] = {{"bo:b", "bob"},
               {"a\\b/c*d?e:f\"g<h>i|j", "abcdefghij"},
               {"Some_User-42", "Some_User-42"},
               {"::", ""}};
  for (const auto& c : cases) EXPECT_EQ(account_name(c.user), c.account) << c.user;
  EXPECT_EQ(account_file("/data", "bob"), fs::path("/data/bob.dat"));
}

TEST_F(AccountsFiles, OnlyAccountFilesAreListed) {
  touch("alice.dat");
  touch("notes.txt");
  touch("autologin.dat", "alice");
  touch("zuvoruzuvevav.pid");
  touch("Bob.dat");
  touch("carol.dat.bak");
  touch(".dat");
  fs::create_directory(dir_ / "backup.dat");
  EXPECT_EQ(list_accounts(dir_), (std::vector<std::string>{"alice", "Bob"}));
  EXPECT_TRUE(list_accounts(dir_ / "missing").empty());
}

TEST_F(AccountsFiles, AccountFileIsPrivateAndReadsBack) {
  ::chmod(dir_.c_str(), 0755);
  Settings s;
  s.refresh = compress_token("tok");
  const fs::path file = account_file(dir_, "bob");
  write_account_file(file, make_record(s));
  EXPECT_EQ(mode(file), 0600u);
  EXPECT_EQ(mode(dir_), 0700u);
  EXPECT_EQ(read_account_file(file), make_record(s));

  s.limit = 90;  // replacing keeps one file, private, with the new content
  write_account_file(file, make_record(s));
  EXPECT_EQ(mode(file), 0600u);
  EXPECT_EQ(read_account_file(file)[13], 90);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(AccountsFiles, FailedSaveLeavesNothingBehind) {
  // A folder in the way of the rename makes the last step fail.
  fs::create_directories(dir_ / "bob.dat" / "inside");
  EXPECT_THROW(write_account_file(dir_ / "bob.dat", make_record(Settings{})), std::system_error);
  EXPECT_THROW(write_account_file(dir_ / "missing" / "bob.dat", make_record(Settings{})),
               std::system_error);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// A save staged but not yet committed leaves the old file whole; one never committed leaves
// nothing behind; a folder where the file should go fails at once, not at the commit.
TEST_F(AccountsFiles, AStagedSaveReplacesTheFileOnlyWhenCommitted) {
  Settings s;
  const fs::path file = account_file(dir_, "bob");
  write_account_file(file, make_record(s));
  s.limit = 90;
  {
    StagedSave save(file, make_record(s));
    EXPECT_EQ(read_account_file(file)[13], 50) << "the old file, whole";
    save.commit();
    EXPECT_EQ(read_account_file(file)[13], 90);
  }
  {
    s.limit = 70;
    StagedSave dropped(file, make_record(s));
  }
  EXPECT_EQ(read_account_file(file)[13], 90);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
  fs::create_directories(dir_ / "alice.dat");
  EXPECT_THROW(StagedSave(dir_ / "alice.dat", make_record(s)), std::system_error);
}

// Saves that finish out of order: an earlier one committed after a later one of the same file
// is dropped, so the file keeps the newer settings; another file's save is not held back.
TEST_F(AccountsFiles, AnEarlierSaveNeverOverwritesALaterOne) {
  SaveOrder order;
  Settings s;
  const fs::path file = account_file(dir_, "bob");
  s.limit = 10;
  const auto first = order.next();
  StagedSave older(file, make_record(s));
  s.limit = 20;
  const auto second = order.next();
  StagedSave newer(file, make_record(s));
  const auto third = order.next();
  StagedSave other(account_file(dir_, "alice"), make_record(s));
  EXPECT_TRUE(order.commit(newer, second));
  EXPECT_FALSE(order.commit(older, first));
  EXPECT_TRUE(order.commit(other, third));
  EXPECT_EQ(read_account_file(file)[13], 20);
}

TEST_F(AccountsFiles, UnreadableAccountFilesThrow) {
  EXPECT_THROW(read_account_file(dir_ / "missing.dat"), std::system_error);
  touch("junk.dat", "this is not a pickle");
  EXPECT_THROW(read_account_file(dir_ / "junk.dat"), pickle::Error);
}

TEST_F(AccountsFiles, AutologinFileNamesOneAccount) {
  EXPECT_FALSE(read_autologin(dir_));
  EXPECT_FALSE(autologin_names(dir_, "bob"));
  const struct {
    const char* content;
    std::optional<std::string> name;
  } cases[] = {{"bob", "bob"}, {"  bob\r\n", "bob"}, {"\n\t ", std::nullopt}, {"", std::nullopt}};
  for (const auto& c : cases) {
    touch("autologin.dat", c.content);
    EXPECT_EQ(read_autologin(dir_), c.name) << c.content;
  }
  write_autologin(dir_, "Bob");
  EXPECT_EQ(slurp(dir_ / "autologin.dat"), "Bob");
  EXPECT_TRUE(autologin_names(dir_, "Bob"));
  EXPECT_FALSE(autologin_names(dir_, "bob"));
  remove_autologin(dir_);
  EXPECT_FALSE(fs::exists(dir_ / "autologin.dat"));
  EXPECT_NO_THROW(remove_autologin(dir_));
}

}  // namespace
