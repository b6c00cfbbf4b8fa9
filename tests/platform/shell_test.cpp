/*
 * Checks how links, programs and text leave for the desktop. Link cases go through checked_url as
 * a table, then through open_url, where the harness records what was opened and what was spoken.
 * The spawn and clipboard tests build a real desktop shell instead and look at its effects: a file
 * on disk and the clipboard's content. The configuration is shared by the whole process, so the
 * link tests set it before they rely on it.
 */
#include "platform/shell.h"

#include <gmock/gmock.h>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <filesystem>

#include "harness/harness.h"
#include "platform/config.h"

using testing::ElementsAre;

namespace {

TEST(Links, OnlyWebLinksPassAndSiteLinksBecomeAbsolute) {
  platform::set_config({});
  // Outer whitespace is trimmed, but a control character inside refuses the link. One leading
  // slash gets the site's root, two get only "https:", so "//i.redd.it/a.png" keeps its own host.
  const struct {
    const char* url;
    const char* expected;  // null: refused
    // Passed as the second argument: the same mailto address is refused with false and accepted
    // with true.
    bool mailto;
  } cases[] = {
      {"https://www.reddit.com/r/x", "https://www.reddit.com/r/x", false},
      {"HTTP://example.com/a?b=c", "HTTP://example.com/a?b=c", false},
      {"  https://example.com/pasted \n", "https://example.com/pasted", false},
      {"/r/x", "https://www.reddit.com/r/x", false},
      {"/u/someone/", "https://www.reddit.com/u/someone/", false},
      {"//i.redd.it/a.png", "https://i.redd.it/a.png", false},
      {"file:///etc/passwd", nullptr, false},
      {"javascript:x", nullptr, false},
      {"JavaScript:alert(1)", nullptr, false},
      {"data:text/html,hi", nullptr, false},
      {"https:", nullptr, false},
      {"http:/one-slash", nullptr, false},
      {"https://example.com/\x01", nullptr, false},
      {"r/x", nullptr, false},
      {"", nullptr, false},
      {"mailto:a@b.c", nullptr, false},
      {"mailto:a@b.c", "mailto:a@b.c", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto got = platform::checked_url(c.url, c.mailto);
    if (c.expected) {
      ASSERT_TRUE(got.has_value());
      EXPECT_EQ(*got, c.expected);
    } else {
      // The streamed *got is evaluated only when the check fails, so an empty result is not
      // dereferenced.
      EXPECT_FALSE(got.has_value()) << *got;
    }
  }
}

TEST(Links, OpeningGoesToTheDefaultHandlerOrIsRefusedAloud) {
  platform::Config cfg;
  // Only the site-relative "/r/x" takes this root; the full address below keeps its host.
  cfg.reddit_web_root = "http://127.0.0.1:8123";
  platform::set_config(cfg);

  EXPECT_TRUE(platform::open_url("https://www.reddit.com/r/x"));
  EXPECT_TRUE(platform::open_url("/r/x"));
  EXPECT_FALSE(platform::open_url("file:///etc/passwd"));
  EXPECT_FALSE(platform::open_url("javascript:x"));

  EXPECT_THAT(harness::opened(),
              ElementsAre("https://www.reddit.com/r/x", "http://127.0.0.1:8123/r/x"));
  EXPECT_THAT(harness::spoken(), ElementsAre("Sorry, this link can not be opened here.",
                                             "Sorry, this link can not be opened here."));
  platform::set_config({});
}

TEST(Spawn, ArgumentsReachTheProgramUntouchedByAnyShell) {
  harness::TempDir dir;
  // A shell would split this name, expand $HOME and run the back-quoted command.
  const std::string odd = dir.file("a b;c $HOME 'q' `touch x`");
  auto real = platform::make_desktop_shell();
  ASSERT_TRUE(real->spawn({"touch", odd}));
  // touch runs as its own process, so the file may appear after spawn has returned.
  EXPECT_TRUE(harness::wait_until([&] { return std::filesystem::exists(odd); }));
  // A name cut at its first space would leave a file called "a" here instead.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
  EXPECT_FALSE(real->spawn({"olvo-no-such-program-anywhere"}));
  EXPECT_FALSE(real->spawn({}));
}

}  // namespace

namespace {

TEST(Clipboard, TextIsOnTheClipboardAfterwards) {
  platform::make_desktop_shell()->set_clipboard("Copied – ü \"quoted\"");
  // wxWidgets requires the clipboard to be open for GetData, hence the assert.
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTextDataObject data;
  EXPECT_TRUE(wxTheClipboard->GetData(data));
  wxTheClipboard->Close();
  EXPECT_EQ(data.GetText().utf8_string(), "Copied – ü \"quoted\"");
}

}  // namespace
