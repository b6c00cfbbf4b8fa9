// The program itself against the stand-in and its own web service: a new version offered and
// installed, and a picture's words read by text recognition, over the accessibility bus.
#include <chrono>

#include "harness/driven.h"
#include "services/logic/test_deb.h"
#include "services/logic/test_keys.h"
#include "standin/webservice_standin.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

// "Update now." in the real program: the signed package is downloaded and verified, the box
// announces it, and the program ends as closing it does (the
// account saved) with status 15.
TEST_F(EndToEnd, UpdateNowHandsTheVerifiedPackageToTheDesktopAndEnds) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  const test_keys::KeyPair key = test_keys::make_key_pair();
  const std::string name = "Olvo For Reddit v2.0 setup.deb";
  const std::string package = test_deb::package("2.0", std::string(300000, 'p'));
  standin::WebService service;
  service.answer("/files/update files/Olvo For Reddit Version.txt", "2.0/Fixes");
  service.answer("/download.php?file=" + name, package);
  service.answer("/download.php?file=" + name + ".sig", key.sign(package));
  configure("service_root", service.root());
  configure("update_public_key", key.public_base64);
  fs::last_write_time(account_file(), fs::file_time_type::clock::now() - std::chrono::hours(1));
  const auto before = fs::last_write_time(account_file());

  std::string tree;
  ASSERT_TRUE(start_to_home(tree)) << tree << "\n--- program output ---\n" << output();
  act({"press", "Update now."});
  act({"press", "OK"});  // "Success!"
  int status = 0;
  ASSERT_TRUE(harness::wait_until([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, 20000))
      << output();
  pid_ = 0;
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 15);
  // The desktop's handler is the recording one here (the GUI tests read what it was given).
  const fs::path installer = root_ / "home/Downloads" / name;
  EXPECT_TRUE(harness::read_file(installer.string()) == package);
  EXPECT_GT(fs::last_write_time(account_file()), before) << "the account was not saved";
}

// Another version on the program's web service: the new-version dialog comes up over the
// account screen, its changes focused, and "Skip." leaves the program as it was.
TEST_F(Driven, AnotherVersionOnTheWebServiceIsOfferedOverTheAccountScreen) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  standin::WebService service;
  service.answer("/files/update files/Olvo For Reddit Version.txt", "2.0/Fixes");
  configure("service_root", service.root());
  ASSERT_TRUE(spawn());

  // Without a window manager the dialog is not made the active window, so its focus is not
  // asked for here.
  EXPECT_THAT(act({"wait", "Changes.", "role:text"}), HasSubstr("text \"Changes.\""));
  const std::string tree = dump();
  EXPECT_THAT(tree, testing::ContainsRegex("text \"Changes.\" [^\n]*text='Fixes'")) << tree;
  EXPECT_THAT(tree, Not(testing::ContainsRegex("text \"Changes.\" \\[[^]]*editable")));
  for (const char* button :
       {"Update now.", "Skip.", "Subscribe to the updates and new releases newsletter."})
    EXPECT_THAT(tree, HasSubstr("push button \"" + std::string(button) + "\"")) << tree;

  act({"press", "Skip."});
  EXPECT_TRUE(wait_gone("\"Update now.\""));
  EXPECT_THAT(dump(), HasSubstr("table \"Accounts.\""));
}

// "Run OCR." from the menu key in a picture post's text: the recognition screen's field holds
// the words the web service read, and its "Close." comes on once they are there.
TEST_F(Driven, APicturesWordsThroughTextRecognition) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  standin::WebService service;
  service.answer("/i/sign.png", harness::read_file(OLVO_FIXTURES_DIR "/images/gradient-20x10.png"));
  service.answer("/ocr/test.php", R"({"result":"hello"})");
  configure("service_root", service.root());
  server->with_world([&](standin::World& w) {
    w.add_post({{"subreddit", "Blind"},
                {"title", "A sign by the road"},
                {"url", service.root() + "/i/sign.png"},
                {"post_hint", "image"},
                {"selftext", "What does it say?"},
                {"selftext_html", "<div class=\"md\"><p>What does it say?</p></div>"},
                {"created_utc", 1700000600}});
    return 0;
  });
  ASSERT_TRUE(sign_in_with_home({"Front Page.", "Logout."}));
  open_front_page();
  act({"activate", "--containing", "A sign by the road"});
  act({"wait", "A sign by the road", "focused", "role:text"});
  act({"keys", "Menu"});
  act({"do", "menu item", "Run OCR.", "click"});
  // The post screen's own "Close." is hidden; the recognition screen's is the one showing.
  act({"wait", "Close.", "enabled", "showing", "role:push button"});
  const std::string tree = dump();
  EXPECT_THAT(tree, testing::ContainsRegex(
                        "text \"Image information.\" \\[[^]]*'focused'[^]]*\\] text='hello'"))
      << tree;
  EXPECT_THAT(tree, Not(testing::ContainsRegex("\"Image information.\" \\[[^]]*'editable'")))
      << tree;
  EXPECT_THAT(tree, HasSubstr("push button \"Close.\"")) << tree;
  int uploads = 0;
  for (const auto& r : service.requests()) uploads += r.path == "/ocr/test.php";
  EXPECT_EQ(uploads, 1);
  act({"keys", "Escape"});
  EXPECT_THAT(act({"wait", "A sign by the road", "focused", "role:text"}),
              HasSubstr("What does it say?"));
  EXPECT_THAT(dump(), Not(HasSubstr("\"Image information.\"")));
}

}  // namespace
