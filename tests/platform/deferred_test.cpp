// Back ends made on a thread of their own: nothing asked of them before they are ready is lost
// or reordered, and nothing asked waits for them unless it must.
#include "platform/deferred.h"

#include <gmock/gmock.h>

#include <future>
#include <thread>

#include "harness/harness.h"

using testing::ElementsAre;

namespace {

// A back end that is made only once the test lets it.
template <class T>
struct Gate {
  std::promise<void> open;
  // A shared_future can be copied, which the lambda in maker() needs to fit into a std::function;
  // a plain future cannot.
  std::shared_future<void> opened = open.get_future().share();
  std::shared_ptr<T> backend = std::make_shared<T>();
  // The lambda holds copies and no pointer to the Gate. With `fails` it still waits for the gate,
  // then throws on the thread that makes the back end.
  std::function<std::shared_ptr<T>()> maker(bool fails = false) {
    return [opened = opened, backend = backend, fails]() -> std::shared_ptr<T> {
      opened.wait();
      if (fails) throw std::runtime_error("no device");
      return backend;
    };
  }
};

// Flattens each event to "what source". A volume adds its value as std::to_string prints it, so
// 0.5 reads "0.500000".
std::vector<std::string> events(const platform::RecordingAudio& audio) {
  std::vector<std::string> out;
  for (const auto& e : audio.events())
    out.push_back(e.what + " " + e.source + (e.what == "volume" ? " " + std::to_string(e.value) : ""));
  return out;
}

TEST(DeferredAudio, SoundsAskedForEarlyAreDecodedInOrderAndDoWhatWasAsked) {
  Gate<platform::RecordingAudio> gate;
  // A minute long, so that `logo` cannot end by itself before the checks on is_playing.
  gate.backend->set_duration_ms(60000);
  auto audio = platform::make_deferred_audio(gate.maker());
  harness::TempDir dir;
  harness::write_file(dir.file("cue.ogg"), "x");

  const std::string logo_bytes = "flac";
  auto logo = audio->open_memory(logo_bytes.data(), logo_bytes.size());
  auto cue = audio->open_file(dir.file("cue.ogg"));
  auto quiet = audio->open_file(dir.file("cue.ogg"));
  ASSERT_TRUE(logo && cue && quiet) << "answered at once, before the device is open";
  EXPECT_EQ(audio->open_file(dir.file("missing.ogg")), nullptr) << "a missing file is known now";
  logo->set_volume(0.5);
  logo->play();
  EXPECT_TRUE(logo->is_playing()) << "it will be heard";
  // Played and stopped before the device opens: the sound is still decoded, but no "play" may
  // reach the back end.
  quiet->play();
  quiet->stop();
  EXPECT_FALSE(quiet->is_playing());
  EXPECT_TRUE(events(*gate.backend).empty());

  gate.open.set_value();
  // Five events are due: open, volume and play for `logo`, and one open each for `cue` and
  // `quiet`.
  ASSERT_TRUE(harness::wait_until([&] { return events(*gate.backend).size() >= 5; }));
  EXPECT_THAT(events(*gate.backend),
              ElementsAre("open-memory memory", "volume memory 0.500000", "play memory",
                          "open " + dir.file("cue.ogg"), "open " + dir.file("cue.ogg")));
  EXPECT_TRUE(logo->is_playing());
  EXPECT_FALSE(quiet->is_playing());

  // Once ready, calls go straight to the back end.
  ASSERT_TRUE(harness::wait_until([&] {
    // The events above can arrive before calls start to go straight through, so this retries:
    // clear, open, and look at once for a new event.
    gate.backend->clear();
    auto later = audio->open_file(dir.file("cue.ogg"));
    return !events(*gate.backend).empty();
  }));
  logo->stop();
  EXPECT_FALSE(logo->is_playing());
}

TEST(DeferredAudio, WithoutADeviceEverySoundIsSilent) {
  Gate<platform::RecordingAudio> gate;
  auto audio = platform::make_deferred_audio(gate.maker(/*fails=*/true));
  const std::string bytes = "flac";
  auto early = audio->open_memory(bytes.data(), bytes.size());
  ASSERT_TRUE(early);
  early->play();
  gate.open.set_value();
  // Until the failure is known the sound counts as playing; then it must stop, or a caller waiting
  // for its end would hang.
  EXPECT_TRUE(harness::wait_until([&] { return !early->is_playing(); }));
  EXPECT_TRUE(harness::wait_until(
      [&] { return audio->open_memory(bytes.data(), bytes.size()) == nullptr; }));
}

TEST(DeferredSpeech, WhatIsSaidBeforeTheServerAnswersIsSaidInOrder) {
  Gate<platform::RecordingSpeech> gate;
  auto speech = platform::make_deferred_speech(gate.maker());
  // The caller waits for the connection rather than losing the words.
  std::thread early([&] { speech->speak("Welcome.", true); });
  gate.open.set_value();
  early.join();
  speech->speak("Accounts.", false);
  EXPECT_THAT(gate.backend->texts(), ElementsAre("Welcome.", "Accounts."));

  Gate<platform::RecordingSpeech> broken;
  auto silent = platform::make_deferred_speech(broken.maker(/*fails=*/true));
  broken.open.set_value();
  silent->speak("Dropped.", true);  // never throws
}

}  // namespace
