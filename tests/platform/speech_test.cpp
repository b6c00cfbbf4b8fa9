// Speech end to end: a private speech-dispatcher whose only voice writes what it is given.
#include "platform/speech.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

#include "core/output.h"
#include "harness/harness.h"
#include "olvo_paths.h"

namespace {

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::string::size_type start = 0, end;
  while ((end = text.find('\n', start)) != std::string::npos) {
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// A private speech-dispatcher listening on `socket`, whose voice appends to $SPD_CAPTURE_FILE.
std::unique_ptr<harness::Child> start_server(const harness::TempDir& dir,
                                             const std::string& socket) {
  std::filesystem::remove(socket);
  auto server = std::make_unique<harness::Child>(
      std::vector<std::string>{"speech-dispatcher", "-s", "-t", "0", "-C",
                               std::string(OLVO_SOURCE_DIR) + "/tests/harness/speech_capture", "-m",
                               "/usr/lib/speech-dispatcher-modules", "-S", socket, "-P",
                               dir.file("spd.pid"), "-L", dir.path(), "-c", "unix_socket"},
      dir.file("server.log"));
  EXPECT_TRUE(server->started());
  EXPECT_TRUE(harness::wait_until([&] { return std::filesystem::exists(socket); }, 10000))
      << harness::read_file(dir.file("server.log"));
  return server;
}

TEST(SpeechEndToEnd, TextsReachTheSpeechServerIntact) {
  if (!std::filesystem::exists("/usr/bin/speech-dispatcher")) {
    if (std::getenv("OLVO_REQUIRE_SESSION")) FAIL() << "speech-dispatcher is not installed";
    GTEST_SKIP() << "speech-dispatcher is not installed";
  }
  harness::TempDir dir;
  const std::string capture = dir.file("spoken.txt");
  const std::string socket = dir.file("speechd.sock");
  setenv("SPD_CAPTURE_FILE", capture.c_str(), 1);
  auto server = start_server(dir, socket);
  auto speechd = platform::make_speechd_speech("unix_socket:" + socket);
  ASSERT_TRUE(speechd);
  platform::set_speech(speechd);
  // The capture voice runs one shell per message and may mix up messages that overlap, so
  // each text is awaited before the next is sent.
  const std::vector<std::string> texts = {"Uh oh!: You have selected for no sounds to be played.",
                                          "He said \"hi\" & paid $5 for 'it'", "Café – naïve ☺"};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    speak(texts[i], i % 2 == 0);
    ASSERT_TRUE(
        harness::wait_until([&] { return lines(harness::read_file(capture)).size() > i; }, 15000))
        << "not spoken: " << texts[i] << "\n"
        << harness::read_file(capture);
  }
  EXPECT_EQ(lines(harness::read_file(capture)), texts);

  // The server goes away and comes back: the text said meanwhile is lost, nothing breaks, and
  // speech finds the new server.
  server.reset();
  speak("into the void");
  server = start_server(dir, socket);
  harness::pump(2100);  // a dead server is tried again only after a pause
  speak("back again");
  ASSERT_TRUE(harness::wait_until(
      [&] { return lines(harness::read_file(capture)).size() > texts.size(); }, 15000));
  EXPECT_EQ(lines(harness::read_file(capture)).back(), "back again");
  harness::reset_recorders();  // closes the connection before the server goes
  unsetenv("SPD_CAPTURE_FILE");
}

TEST(SpeechEndToEnd, AnUnreachableServerIsReportedAsNone) {
  harness::TempDir dir;
  EXPECT_EQ(platform::make_speechd_speech("unix_socket:" + dir.file("nobody.sock")), nullptr);
}

}  // namespace
