/*
 * Runs the download of an installer package from its request to the finished file, against a local
 * web service that offers a body and its signature. The fixture describes the download in `what_`
 * and signs with a key pair made for the test; run() carries it out and gives back the end code
 * left in `slots_`. These members last for a whole test, so the loops over cases reset what an
 * earlier round could leave behind. A success has to leave one file under its final name, and any
 * other end no file in the download folder.
 */
#include "services/logic/installer_download.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "reddit/http.h"
#include "standin/webservice_standin.h"
#include "test_deb.h"
#include "test_keys.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The spaces matter: the web service's answers are set under this plain name, while the request
// carries it with %20.
const std::string kName = "Olvo For Reddit v2.0 setup.deb";

// Makes the same varied bytes at each run, so a damaged body differs from the expected one. Byte
// 1, for example, is 7919 >> 3 = 989, of which the low eight bits, 221, are kept.
std::string bytes_of(std::size_t size) {
  std::string s(size, '\0');
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 7919) >> 3);
  return s;
}

// Opened as binary so the bytes stay as they are. A missing file reads as an empty string, the
// same as an empty file.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Puts a folder first on the PATH for as long as it lives.
class PathFirst {
 public:
  explicit PathFirst(const fs::path& folder) {
    // The value is copied because the setenv below may invalidate the pointer getenv gave.
    // `before_` stays empty when there was no PATH at all.
    if (const char* path = std::getenv("PATH")) before_ = path;
    ::setenv("PATH", (folder.string() + ":" + before_.value_or("")).c_str(), 1);
  }
  // A PATH that was not set is removed again and not left empty, since the two are different to
  // programs that read it.
  ~PathFirst() {
    if (before_)
      ::setenv("PATH", before_->c_str(), 1);
    else
      ::unsetenv("PATH");
  }
  // A copy would put the PATH back a second time, possibly while the first object still needs its
  // own.
  PathFirst(const PathFirst&) = delete;
  PathFirst& operator=(const PathFirst&) = delete;

 private:
  std::optional<std::string> before_;
};

class Download : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folders. An
    // earlier process may have had the same id, so leftovers are removed.
    folder_ = fs::temp_directory_path() / ("olvo-download-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    what_.installer_url = service_.root() + "/download.php?file=Olvo%20For%20Reddit%20v2.0%20setup.deb";
    what_.signature_url =
        service_.root() + "/download.php?file=Olvo%20For%20Reddit%20v2.0%20setup.deb.sig";
    // Not created here: the download has to make the folder itself when it is missing.
    what_.folder = folder_ / "Downloads";
    what_.name = kName;
    what_.public_key = key_.public_base64;
    what_.version = "2.0";
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The installer and its signature as the service offers them.
  void offer(const std::string& body, standin::WebAnswer answer = {}) {
    // The caller's answer says how the body is sent, such as without a length or cut short; its
    // own body is replaced. The signature always fits the body given, so a test that wants a bad
    // one sets it afterwards.
    answer.body = std::make_shared<const std::string>(body);
    service_.answer("/download.php?file=" + kName, answer);
    service_.answer("/download.php?file=" + kName + ".sig", key_.sign(body));
  }

  // The end code comes back through the slots and not as a return value of download_installer.
  long long run() {
    services::download_installer(what_, slots_);
    return slots_.is_there_an_update;
  }

  std::vector<std::string> files() const {
    std::vector<std::string> names;
    // With an error code, a folder that is missing or is a plain file gives an empty range instead
    // of an exception, so it counts as holding no files.
    std::error_code ignored;
    for (const auto& e : fs::directory_iterator(what_.folder, ignored))
      names.push_back(e.path().filename().string());
    return names;
  }

  standin::WebService service_;
  test_keys::KeyPair key_ = test_keys::make_key_pair();
  services::InstallerDownload what_;
  services::DownloadSlots slots_;
  fs::path folder_;
};

// The body is written whole across the chunk boundaries, with and without a length.
TEST_F(Download, TheBodyIsReceivedByteIdenticalWithAndWithoutALength) {
  struct Case {
    std::size_t size;
    bool length;
  };
  fs::create_directories(what_.folder);
  const fs::path part = what_.folder / "received.part";
  // Exactly 2 MiB, one byte more so that a single byte is left over at the end, the same size
  // without a length, and an empty body.
  for (const Case c : {Case{2u << 20, true}, Case{(2u << 20) + 1, true}, Case{(2u << 20) + 1, false},
                       Case{0, true}}) {
    SCOPED_TRACE(std::to_string(c.size) + (c.length ? " with a length" : " chunked"));
    const std::string body = bytes_of(c.size);
    standin::WebAnswer a;
    a.content_length = c.length;
    offer(body, a);
    slots_.is_there_an_update = 0;
    ASSERT_EQ(services::receive_installer(what_, slots_, part), 0);
    // Without a length the total cannot be known beforehand, and the size stays 0.
    EXPECT_EQ(slots_.file_size.load(), c.length ? static_cast<long long>(c.size) : 0);
    // Compared inside EXPECT_TRUE so that a failure does not print two bodies of 2 MiB each.
    EXPECT_TRUE(read(part) == body);
  }
}

TEST_F(Download, AVerifiedPackageOfTheAnnouncedVersionIsPutInPlace) {
  for (const bool length : {true, false}) {
    SCOPED_TRACE(length ? "with a length" : "chunked");
    fs::remove_all(folder_);
    const std::string body = test_deb::package("2.0", bytes_of((2u << 20) + 1));
    standin::WebAnswer a;
    a.content_length = length;
    offer(body, a);
    slots_.is_there_an_update = 0;
    ASSERT_EQ(run(), services::kDownloadComplete);
    // The whole list is compared, so a part file or a signature left beside the package would
    // fail.
    EXPECT_EQ(files(), std::vector<std::string>{kName});
    EXPECT_TRUE(read(what_.folder / kName) == body);
  }
  const auto sent = service_.requests();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0].target, "/download.php?file=Olvo%20For%20Reddit%20v2.0%20setup.deb");
}

// A signature covers the file, not the version: an older signed package offered under the new
// version's name is refused like a bad signature.
TEST_F(Download, ASignedPackageOfAnotherVersionIsRefused) {
  EXPECT_EQ(services::package_version(fs::path("/nonexistent/olvo.deb")), std::nullopt);
  const std::pair<const char*, std::string> cases[] = {
      {"an older version", test_deb::package("1.0")},
      {"a later version", test_deb::package("2.0.1")},
      {"a version that only begins alike", test_deb::package("2.0-1")},
      {"no package at all", bytes_of(5000)},
  };
  // Each body gets a valid signature from offer(), so the version alone leads to the refusal.
  // "2.0-1" shows that the whole version is compared and not just its beginning; the plain bytes
  // have no version to read.
  for (const auto& [why, body] : cases) {
    SCOPED_TRACE(why);
    fs::remove_all(folder_);
    offer(body);
    EXPECT_EQ(run(), services::kUnverified);
    EXPECT_TRUE(files().empty());
  }
}

// A dpkg-deb found first on the program's PATH decides nothing: the system's own reads the
// version as the package gives it, and an older signed package stays refused although that
// other one claims the announced version.
TEST_F(Download, TheVersionIsReadByTheSystemsDpkgDebWhateverThePathHolds) {
  const struct {
    const char* why;
    std::string package;
    std::optional<std::string> version;
  } cases[] = {
      {"an older version", test_deb::package("1.0"), "1.0"},
      {"an epoch", test_deb::package("3:2.0-1"), "3:2.0-1"},
      {"no Version field", test_deb::package_of("", "payload", false), std::nullopt},
  };
  const std::string older = test_deb::package("1.0", bytes_of(5000));
  const fs::path bin = folder_ / "bin";
  fs::create_directories(bin);
  // If this script were used, every package would seem to be version 2.0. The stream is a
  // temporary, so the file is written and closed by the end of the statement.
  std::ofstream(bin / "dpkg-deb") << "#!/bin/sh\necho " << what_.version << "\n";
  fs::permissions(bin / "dpkg-deb", fs::perms::owner_all);
  // Lives to the end of the test, so the changed PATH holds for the full download below as well as
  // for the single readings.
  const PathFirst first(bin);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const fs::path file = folder_ / "package.deb";
    std::ofstream(file, std::ios::binary) << c.package;
    // The version has to come back whole, with its epoch "3:" and revision "-1"; a package without
    // the field gives no value.
    EXPECT_EQ(services::package_version(file), c.version);
  }
  offer(older);
  EXPECT_EQ(run(), services::kUnverified);
  // This looks in the download folder, so the "bin" folder and "package.deb" made above do not
  // count.
  EXPECT_TRUE(files().empty());
}

TEST_F(Download, NothingIsLeftWhenItCannotBeTrusted) {
  const std::string body = test_deb::package("2.0", bytes_of(100000));
  struct Case {
    const char* why;
    std::function<void()> set_up;
    long long end;
  };
  const Case cases[] = {
      {"a wrong signature",
       [&] { service_.answer("/download.php?file=" + kName + ".sig", key_.sign(body + "x")); },
       services::kUnverified},
      {"no signature", [&] { service_.answer("/download.php?file=" + kName + ".sig", "", 404); },
       services::kUnverified},
      {"no key", [&] { what_.public_key.clear(); }, services::kUnverified},
      {"a connection cut midway",
       [&] {
         // Offers the same body again, now with the connection cut after 50000 bytes, in place of
         // the whole one set at the start of the round.
         standin::WebAnswer a;
         a.cut_after = 50000;
         offer(body, a);
       },
       services::kDownloadFailed},
      {"an error page", [&] { service_.answer("/download.php?file=" + kName, "gone", 404); },
       services::kDownloadFailed},
      {"a download folder that is a file",
       [&] {
         // The round has just removed the parent folder, so it is made again; a plain file then
         // stands where the download folder should be.
         fs::create_directories(folder_);
         std::ofstream(folder_ / "Downloads") << "x";
       },
       services::kDownloadFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // Puts back a good offer, the key and an empty place, and then set_up() spoils one thing. It
    // has to run last, or these steps would undo what it did.
    offer(body);
    what_.public_key = key_.public_base64;
    fs::remove_all(folder_);
    c.set_up();
    EXPECT_EQ(run(), c.end);
    EXPECT_TRUE(files().empty());
  }
}

TEST_F(Download, CancellingStopsAWaitAndRemovesThePart) {
  standin::WebAnswer a;
  a.body = std::make_shared<const std::string>("x");
  service_.answer("/download.php", 200, 3s);  // no byte comes for a long time
  offer("x", a);
  // run() blocks this thread, so the cancel comes from another one, 200 ms later, when the
  // download is already waiting.
  std::thread cancel([&] {
    std::this_thread::sleep_for(200ms);
    slots_.cancel = true;
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(run(), services::kDownloadCancelled);
  // The thread uses `slots_` by reference and must be joined before it is destroyed, or the
  // program would be terminated.
  cancel.join();
  // Less than the 3 s delay set above, so the return comes from the cancel and not from the
  // service answering at last.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms);
  EXPECT_TRUE(files().empty());
  service_.stop();
}

}  // namespace
