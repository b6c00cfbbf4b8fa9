// The update check against a stand-in of the web service: the new-version dialog, the download
// with its gauge, the verification and the hand-over to the desktop's package installer.
#include "services/updator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/app.h>
#include <wx/msgdlg.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/core_fixture.h"
#include "platform/config.h"
#include "services/logic/test_deb.h"
#include "services/logic/test_keys.h"
#include "services/screens/update_dlg.h"
#include "standin/webservice_standin.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kVersionFile = "/files/update files/Olvo For Reddit Version.txt";
// Serves both as the file parameter of the download address and as the name the installer must
// have in the download folder.
const std::string kName = "Olvo For Reddit v2.0 setup.deb";
const wxString kNewVersion =
    "A New version is available. You are running version 1.0 but version 2.0 is now available "
    "for download.";
const wxString kSuccess =
    "The download is now complete. We will now launch the installer for you and exit the "
    "program.";
const wxString kUnverified =
    "The downloaded update could not be verified, so it will not be installed.";

// Fills the buffer with the low eight bits of i * 131 / 4, so indexes 0, 1, 2 and 3 give 0, 32, 65
// and 98. The pattern is the same on every run and repeats after 1024 bytes.
std::string bytes_of(std::size_t size) {
  std::string s(size, '\0');
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 131) >> 2);
  return s;
}

class Updates : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    configure(service_.root(), key_.public_base64);
  }
  // Some tests end with a hidden checker still alive. Destroying a top-level window only queues
  // its deletion, so the event loop is pumped before the configuration goes back to its defaults.
  void TearDown() override {
    if (auto* checker = updator::Updator::current()) checker->Destroy();
    harness::pump();
    platform::set_config(platform::Config{});
    CoreTest::TearDown();
  }

  // Replaces the whole configuration rather than two fields of it, so a test may call it again to
  // take away the key or the service.
  static void configure(const std::string& root, const std::string& key) {
    platform::Config c;
    c.service_root = root;
    c.update_public_key = key;
    platform::set_config(c);
  }

  fs::path downloads() const { return root_ / "home/Downloads"; }

  // With the error code, a folder that cannot be opened yields an end iterator and so an empty
  // list instead of an exception. Leftovers are listed too, which lets a comparison with one name
  // rule out partial files.
  std::vector<std::string> downloaded() const {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& e : fs::directory_iterator(downloads(), ignored))
      names.push_back(e.path().filename().string());
    return names;
  }

  // The installer and its signature as the service offers them.
  void offer(const std::string& body, standin::WebAnswer answer = {}) {
    // Only the body is replaced; a caller's other settings, such as cut_after, stay in force.
    answer.body = std::make_shared<const std::string>(body);
    service_.answer("/download.php?file=" + kName, answer);
    // The signature covers the whole body, even when the answer is set to be cut short.
    service_.answer("/download.php?file=" + kName + ".sig", key_.sign(body));
  }

  // Starts the check as start-up does and lets the event loop run until it has ended.
  void check(const std::string& version = "1.0") {
    updator::run("Olvo For Reddit", version);
    auto* checker = updator::Updator::current();
    ASSERT_NE(checker, nullptr);
    // The check is over when the window is gone or its timer has stopped. current() has to be
    // tested first, because the saved pointer must not be followed once the checker has been
    // destroyed.
    ASSERT_TRUE(harness::wait_until([&] {
      return !updator::Updator::current() || !checker->dtimer.IsRunning();
    })) << "the check never ended";
  }

  // Expects the new-version dialog and answers it with the button `press` (none: its close box).
  void expect_dialog(harness::Dialogs& d, std::function<wxButton*(update_dlg&)> press) {
    // The handler runs after this method has returned, so it holds its own copy of press. An empty
    // function is the case of the close box.
    d.dialog<update_dlg>([press](update_dlg& dlg) {
      EXPECT_EQ(dlg.GetTitle(), kNewVersion);
      EXPECT_EQ(dlg.t1->GetName(), "Changes.");
      if (press) {
        harness::click(press(dlg));
        return 1;
      }
      return static_cast<int>(wxID_CANCEL);
    });
  }

  void wait_for_end() {
    ASSERT_TRUE(harness::wait_until([] { return !updator::Updator::current(); }, 20000))
        << "the download window stayed";
  }

  standin::WebService service_;
  // Made anew with each fixture object, so a signature made in one test does not fit the key of
  // another.
  test_keys::KeyPair key_ = test_keys::make_key_pair();
};

TEST_F(Updates, AnotherVersionIsShownWithItsChangesAndSkipEndsIt) {
  // Only the first slash separates version from changes: "2.0/Fixes a/b" must give version 2.0 and
  // the text "Fixes a/b".
  service_.answer(kVersionFile, "2.0/Fixes a/b");
  harness::Dialogs d;
  d.dialog<update_dlg>([](update_dlg& dlg) {
    EXPECT_EQ(dlg.GetTitle(), kNewVersion);
    EXPECT_EQ(dlg.t1->GetValue(), "Fixes a/b");
    EXPECT_EQ(dlg.t1->GetName(), "Changes.");
    EXPECT_TRUE(dlg.t1->IsEditable() == false);
    EXPECT_EQ(dlg.t1->GetInsertionPoint(), 0);
    harness::click(dlg.negative);
    EXPECT_EQ(dlg.value, 0);
    return 1;
  });
  // The main window has to exist before the check, so that there is a top window the checker could
  // wrongly replace.
  Mywin* main_window = make_window();
  check();
  ASSERT_EQ(harness::shown_dialogs().size(), 1u);
  auto* checker = updator::Updator::current();
  ASSERT_NE(checker, nullptr) << "the checker stays, hidden";
  EXPECT_FALSE(checker->IsShown());
  EXPECT_EQ(wxTheApp->GetTopWindow(), main_window) << "the checker never is the top window";
  EXPECT_FALSE(checker->download) << "Skip downloads nothing";
  // A single request means that skipping asked for neither the installer nor its signature.
  const auto sent = service_.requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, "/files/update%20files/Olvo%20For%20Reddit%20Version.txt");
  EXPECT_TRUE(harness::spoken().empty());
}

TEST_F(Updates, TheSameVersionOrAFailedCheckShowsAndSaysNothing) {
  standin::WebService down;
  const std::string down_root = down.root();
  down.stop();
  struct Case {
    const char* why;
    std::string body;
    int status;
    std::string root;
    // An answer that can be read but names the running version leaves the hidden checker in place,
    // while each failed check removes it.
    bool checker_stays;
  };
  const Case cases[] = {
      {"the running version", "1.0/x", 200, service_.root(), true},
      {"an error page", "2.0/Not found", 404, service_.root(), false},
      {"no slash", "2.0 Fixes", 200, service_.root(), false},
      {"invalid UTF-8", "2.0/caf\xe9", 200, service_.root(), false},
      {"a service that is down", "2.0/x", 200, down_root, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    service_.answer(kVersionFile, c.body, c.status);
    configure(c.root, key_.public_base64);
    check();
    EXPECT_TRUE(harness::shown_dialogs().empty());
    EXPECT_TRUE(harness::spoken().empty());
    EXPECT_EQ(updator::Updator::current() != nullptr, c.checker_stays);
    // The checker of the first case survives its check. It is destroyed and the loop pumped, so
    // that the next round's current() can only be its own.
    if (auto* checker = updator::Updator::current()) checker->Destroy();
    harness::pump();
  }
}

TEST_F(Updates, WithoutAServiceNothingIsAsked) {
  configure("", key_.public_base64);
  updator::run("Olvo For Reddit", "1.0");
  EXPECT_EQ(updator::Updator::current(), nullptr);
  // Lets the event loop run for a moment, so that a request started late would still be recorded
  // before the list is examined.
  harness::pump(50);
  EXPECT_TRUE(service_.requests().empty());
}

TEST_F(Updates, TheNewsletterOpensEachTimeAndTheCloseBoxSkips) {
  service_.answer(kVersionFile, "2.0/Fixes");
  harness::Dialogs d;
  d.dialog<update_dlg>([&](update_dlg& dlg) {
    harness::click(dlg.subscribe);
    harness::click(dlg.subscribe);
    // The value -1 stands until a button ends the dialog; Skip sets it to 0.
    EXPECT_EQ(dlg.value, -1) << "the dialog stays open";
    return static_cast<int>(wxID_CANCEL);  // the close box
  });
  check();
  const std::string page = service_.root() + "/subscribe.php";
  // Two clicks give two entries, so the page is neither opened once only nor remembered as already
  // open.
  EXPECT_EQ(harness::opened(), (std::vector<std::string>{page, page}));
  auto* checker = updator::Updator::current();
  ASSERT_NE(checker, nullptr);
  EXPECT_FALSE(checker->download);
  EXPECT_FALSE(checker->IsShown());
}

TEST_F(Updates, UpdateNowDownloadsVerifiesHandsTheInstallerOnAndEnds) {
  // The filler is 2097152 bytes in the first round and 2097153 in the second, one even and one odd
  // length.
  for (const std::size_t size : {std::size_t(2) << 20, (std::size_t(2) << 20) + 1}) {
    SCOPED_TRACE(size);
    // The wait below ends as soon as ended_with_ holds a value, so one left from the first round
    // would end the second before its download.
    ended_with_.reset();
    break_thread = 0;
    harness::reset_recorders();
    make_window();
    service_.answer(kVersionFile, "2.0/Fixes");
    const std::string body = test_deb::package("2.0", bytes_of(size));
    offer(body);
    // The title is read while the success box is up, since the checker need not exist any more
    // once the program has ended.
    wxString window_title;
    harness::Dialogs d;
    expect_dialog(d, [](update_dlg& dlg) { return dlg.positive; });
    d.any(
        [&](wxDialog* box) {
          if (auto* checker = updator::Updator::current()) window_title = checker->GetTitle();
          EXPECT_EQ(box->GetTitle(), "Success!");
          EXPECT_TRUE(harness::opened().empty()) << "opened only once the box is dismissed";
          return static_cast<int>(wxID_OK);
        },
        "the success box");
    updator::run("Olvo For Reddit", "1.0");
    // The program's ending is the last step of the hand-over, so everything checked below has
    // happened by then.
    ASSERT_TRUE(harness::wait_until([&] { return ended_with_.has_value(); }, 20000));
    EXPECT_EQ(window_title, "Updating Olvo For Reddit to 2.0");
    const std::string path = (downloads() / kName).string();
    EXPECT_EQ(harness::opened(), std::vector<std::string>{path});
    std::ifstream in(path, std::ios::binary);
    std::ostringstream got;
    got << in.rdbuf();
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both bodies of about two
    // megabytes.
    EXPECT_TRUE(got.str() == body) << "the installer is byte-identical";
    // Exactly one name also shows that no signature file and no partial download were left behind.
    EXPECT_EQ(downloaded(), std::vector<std::string>{kName});
    EXPECT_EQ(*ended_with_, 15);
    EXPECT_EQ(break_thread.load(), 1) << "the main window's ending ran";
    g.cl = nullptr;
    harness::pump();
    // The second round expects to find only its own file in the folder.
    fs::remove_all(downloads());
  }
  // Undoes the 1 left by the last round's ending, since the reset in the loop comes only at the
  // start of a round.
  break_thread = 0;
}

// A desktop without a handler for the package: the program does not end.
class NoHandler : public platform::RecordingShell {
 public:
  // The base class still records the path, so the test can see that the hand-over was tried; only
  // the result is turned into a failure.
  bool open_checked_url(const std::string& url) override {
    RecordingShell::open_checked_url(url);
    return false;
  }
};

TEST_F(Updates, AnInstallerTheDesktopCannotOpenLeavesTheProgramRunning) {
  // The test keeps its own pointer, as it reads the opened paths from this very shell after the
  // run.
  auto shell = std::make_shared<NoHandler>();
  platform::set_shell(shell);
  service_.answer(kVersionFile, "2.0/Fixes");
  offer(test_deb::package("2.0", bytes_of(5000)));
  harness::Dialogs d;
  // Three boxes are expected: the new version, the success message, and then the failure to open,
  // which can only follow once the success box is dismissed.
  expect_dialog(d, [](update_dlg& dlg) { return dlg.positive; });
  d.message(wxOK, kSuccess);
  d.message(wxOK, "The installer could not be opened. It is in your download folder: ");
  updator::run("Olvo For Reddit", "1.0");
  wait_for_end();
  EXPECT_EQ(shell->opened(), std::vector<std::string>{(downloads() / kName).string()});
  EXPECT_FALSE(ended_with_.has_value());
  EXPECT_EQ(downloaded(), std::vector<std::string>{kName}) << "the verified package stays";
}

TEST_F(Updates, AnInstallerThatFailsIsRemovedAndTheProgramRunsOn) {
  const std::string body = test_deb::package("2.0", bytes_of(300000));
  struct Case {
    const char* why;
    std::function<void()> set_up;
    wxString title;
    wxString message;
  };
  // Each set_up runs after a complete, valid offer and spoils one thing. The first four cases get
  // as far as the verification; the last two fail in the download and therefore show another
  // message. A valid signature alone is not enough: package 1.5 is refused where 2.0 was
  // announced.
  const Case cases[] = {
      {"a wrong signature",
       [&] { service_.answer("/download.php?file=" + kName + ".sig", key_.sign("other")); },
       "Warning.", kUnverified},
      {"no signature", [&] { service_.answer("/download.php?file=" + kName + ".sig", "", 404); },
       "Warning.", kUnverified},
      {"no public key", [&] { configure(service_.root(), ""); }, "Warning.", kUnverified},
      {"an older package, signed", [&] { offer(test_deb::package("1.5")); }, "Warning.",
       kUnverified},
      {"a connection cut midway",
       [&] {
         // Going through offer again keeps the signature valid for the full body, so the broken
         // transfer is the only thing wrong.
         standin::WebAnswer a;
         a.cut_after = 100000;
         offer(body, a);
       },
       "Warning.", "Unable to download update."},
      {"an unwritable download folder",
       [&] {
         // A regular file in place of the folder makes it impossible to create the folder or write
         // into it.
         fs::create_directories(downloads().parent_path());
         std::ofstream(downloads()) << "a file where the folder should be";
       },
       "Warning.", "Unable to download update."},
  };
  service_.answer(kVersionFile, "2.0/Fixes");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    harness::reset_recorders();
    configure(service_.root(), key_.public_base64);
    offer(body);
    // Clears what the previous case left, be it a folder or a plain file; a missing path is no
    // error.
    fs::remove_all(downloads());
    c.set_up();
    {
      harness::Dialogs d;
      expect_dialog(d, [](update_dlg& dlg) { return dlg.positive; });
      d.any(
          [&](wxDialog* box) {
            auto* message = dynamic_cast<wxMessageDialog*>(box);
            if (!message) return static_cast<int>(wxID_NONE);
            EXPECT_EQ(message->GetTitle(), c.title);
            EXPECT_EQ(message->GetMessage(), c.message);
            return static_cast<int>(wxID_OK);
          },
          c.message.utf8_string());
      updator::run("Olvo For Reddit", "1.0");
      wait_for_end();
    }
    EXPECT_TRUE(harness::opened().empty());
    std::error_code ignored;
    // In the last case the path is a plain file, which has no entries to list.
    if (fs::is_directory(downloads(), ignored)) {
      EXPECT_TRUE(downloaded().empty());
    }
    EXPECT_FALSE(ended_with_.has_value());
  }
}

TEST_F(Updates, TheGaugeShowsTheWholePercentAndClosingCancels) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  service_.answer("/download.php", 200, 3s);  // the download hangs before its first byte
  auto* checker = new updator::Updator(nullptr, "Olvo For Reddit", "1.0", getpid());
  // Stopping the timer keeps the version check from running, so the version is set by hand and the
  // download started directly.
  checker->dtimer.Stop();
  checker->version = "2.0";
  checker->runstuff();
  EXPECT_EQ(checker->GetTitle(), "Updating Olvo For Reddit to 2.0");
  ASSERT_NE(checker->progress, nullptr);
  checker->download->file_size = 1000;
  // While a download runs this slot holds the bytes received so far: 509 of 1000 is 50.9 percent,
  // and the gauge must show 50, cut off and not rounded. The hanging answer leaves the test time
  // to set both slots itself.
  checker->download->is_there_an_update = 509;
  ASSERT_TRUE(harness::wait_until([&] { return checker->progress->GetValue() == 50; }));
  const std::string tree = harness::accessibility_dump();
  EXPECT_THAT(tree, testing::HasSubstr("\"File Progress\"")) << tree;
  // Keeps hold of the slots after the window has gone, because the download reports its
  // cancellation there only later.
  auto slots = checker->download;
  checker->Close();
  harness::pump();
  EXPECT_TRUE(slots->cancel);
  EXPECT_EQ(updator::Updator::current(), nullptr);
  ASSERT_TRUE(harness::wait_until(
      [&] { return slots->is_there_an_update == services::kDownloadCancelled; }, 10000));
  EXPECT_TRUE(downloaded().empty());
  service_.stop();
}

}  // namespace
