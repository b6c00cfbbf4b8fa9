// Desktop notifications end to end: a stand-in notification server on the private session bus.
#include "platform/notify.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "core/g.h"
#include "core/output.h"
#include "harness/harness.h"
#include "olvo_paths.h"

namespace {

bool notification_server_up() {
  harness::RunResult r =
      harness::run_pumping({"gdbus", "call", "--session", "--dest", "org.freedesktop.DBus",
                            "--object-path", "/org/freedesktop/DBus", "--method",
                            "org.freedesktop.DBus.NameHasOwner", "org.freedesktop.Notifications"},
                           5000);
  return r.output.find("true") != std::string::npos;
}

TEST(NotifyEndToEnd, TitleAndTextReachTheNotificationServer) {
  HARNESS_REQUIRE_SESSION_BUS();
  harness::TempDir dir;
  const std::string log = dir.file("notes.jsonl");
  harness::Child server(
      {"/usr/bin/python3", std::string(OLVO_SOURCE_DIR) + "/tests/harness/notification_server.py",
       log},
      dir.file("server.log"));
  ASSERT_TRUE(harness::wait_until(notification_server_up, 10000))
      << harness::read_file(dir.file("server.log"));

  platform::set_notifier(platform::make_desktop_notifier());
  const Settings saved = g.settings();
  g.show_windows_notes = false;
  show_note("Not shown", "while notifications are off");
  g.show_windows_notes = true;
  show_note("New Message", "Message from alice, - 10:15 <b>&</b>");
  g.settings() = saved;

  ASSERT_TRUE(harness::wait_until([&] { return !harness::read_file(log).empty(); }, 10000));
  harness::pump(200);  // a second notification, were there one, would have arrived by now
  std::string text = harness::read_file(log);
  ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  auto note = nlohmann::json::parse(text);
  EXPECT_EQ(note["app"], "Olvo For reddit");
  EXPECT_EQ(note["summary"], "New Message");
  // The server reads no markup, so the text goes as it is.
  EXPECT_EQ(note["body"], "Message from alice, - 10:15 <b>&</b>");

  // With no server on the bus the call goes nowhere, and nothing is thrown or reported. (Tests
  // share one bus, so this is tried here, while no other test has a server up.)
  server.stop();
  ASSERT_TRUE(harness::wait_until([] { return !notification_server_up(); }, 10000));
  EXPECT_NO_THROW(platform::make_desktop_notifier()->notify({"Olvo For reddit", "t", "x", ""}));
}

}  // namespace
