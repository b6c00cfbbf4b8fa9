#include "core/output.h"

#include <gmock/gmock.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include "core/g.h"
#include "core/key_press.h"
#include "harness/harness.h"
#include "platform/startup_sound.h"

using testing::ElementsAre;
using testing::HasSubstr;
using Utterance = platform::RecordingSpeech::Utterance;

namespace {

// Puts back the settings a test changes.
class Output : public testing::Test {
 protected:
  void SetUp() override { saved_vidvolume_ = g.vidvolume; }
  void TearDown() override {
    stop_sounds();
    g.settings() = saved_;
    g.vidvolume = saved_vidvolume_;
  }
  const Settings saved_ = g.settings();
  double saved_vidvolume_ = 1.0;
};

TEST_F(Output, SpeakInterruptsByDefaultAndQueuesOnRequest) {
  speak("a");
  speak(std::string("b"));
  speak(wxString::FromUTF8("c – ü"), false);
  EXPECT_THAT(harness::speech().utterances(),
              ElementsAre(Utterance{"a", true}, Utterance{"b", true}, Utterance{"c – ü", false}));
}

TEST_F(Output, EveryEventSoundOfTheTableIsInTheDefaultPack) {
  g.pack = "default";
  for (const auto& e : kEventSounds) {
    SCOPED_TRACE(std::string(e.name));
    EXPECT_TRUE(std::filesystem::is_regular_file("sounds/" + event_sound(e.name)));
  }
  EXPECT_EQ(event_sound("upvote"), "packs/default/upvote.ogg");
  // The sound preview plays events of the table only.
  for (const auto& p : kPreviewSounds) {
    SCOPED_TRACE(std::string(p.label));
    EXPECT_TRUE(std::any_of(kEventSounds.begin(), kEventSounds.end(),
                            [&](const EventSound& e) { return e.name == p.event; }));
  }
}

TEST_F(Output, PlayUsesThePackVolumeAndNoSoundsOpensNothing) {
  g.pack = "default";
  g.vidvolume = 0.25;
  SoundHandle first = play(event_sound("upvote"));
  ASSERT_TRUE(first);
  EXPECT_EQ(current_sound(), first);

  g.pack = "No sounds.";
  EXPECT_EQ(play(event_sound("downvote")), nullptr);
  EXPECT_EQ(current_sound(), first);  // the slot keeps what it held

  auto events = harness::audio().events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].what, "open");
  EXPECT_EQ(events[0].source, "sounds/packs/default/upvote.ogg");
  EXPECT_EQ(events[1].what, "play");
  EXPECT_EQ(events[2].what, "volume");
  EXPECT_DOUBLE_EQ(events[2].value, 0.25);
}

TEST_F(Output, MissingSoundFilesAreSilentAndKeepTheCurrentSound) {
  g.pack = "default";
  SoundHandle first = play(event_sound("upvote"));
  for (std::string x : {"packs/default/nothing.ogg", "packs/no-such-pack/upvote.ogg", ""}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(play(x, true), nullptr);
  }
  EXPECT_EQ(current_sound(), first);
}

TEST_F(Output, ThreadsPlayingAtOnceLeaveOneSoundRunning) {
  g.pack = "default";
  harness::audio().set_duration_ms(60000);  // every sound runs until something stops it
  std::mutex mutex;
  std::vector<SoundHandle> started;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        SoundHandle s = play(event_sound(i % 2 ? "upvote" : "downvote"));
        std::lock_guard lock(mutex);
        started.push_back(s);
      }
    });
  }
  for (auto& t : threads) t.join();
  long playing = std::count_if(started.begin(), started.end(),
                               [](const SoundHandle& s) { return s && s->is_playing(); });
  EXPECT_EQ(playing, 1);
  EXPECT_TRUE(current_sound()->is_playing());
}

// Real mixing with SDL's dummy driver: sounds take their real time.
class RealSound : public Output {
 protected:
  void SetUp() override {
    Output::SetUp();
    auto sdl = platform::make_sdl_audio("dummy");
    ASSERT_TRUE(sdl);
    platform::set_audio(sdl);
    g.pack = "default";
  }
};

TEST_F(RealSound, ASecondSoundStopsTheFirst) {
  SoundHandle first = play(event_sound("new_message"));
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->is_playing());
  SoundHandle second = play(event_sound("new_comment"));
  ASSERT_TRUE(second);
  EXPECT_FALSE(first->is_playing());
  EXPECT_TRUE(second->is_playing());
}

TEST_F(RealSound, WaitingReturnsOnlyAfterTheSoundEnded) {
  auto start = std::chrono::steady_clock::now();
  SoundHandle s = play(event_sound("new_message"), true);  // about half a second
  auto took = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->is_playing());
  EXPECT_GE(took, std::chrono::milliseconds(400));
  EXPECT_LT(took, std::chrono::milliseconds(3000));
}

TEST_F(RealSound, AWaitingPlayerFollowsASoundStartedByAnotherThread) {
  SoundHandle waited;
  // The waited sound is the longer one: on a busy machine a tenth of a second can pass between
  // seeing it play and starting the later one.
  std::thread worker([&] { waited = play(event_sound("new_message"), true); });
  ASSERT_TRUE(harness::wait_until([] {
    SoundHandle now = current_sound();
    return now && now->is_playing();
  }));
  SoundHandle later = play(event_sound("hasmore"));
  worker.join();
  // The worker waited for whatever the slot held, so the later sound has ended too.
  EXPECT_FALSE(later->is_playing());
  EXPECT_EQ(waited, later);
}

TEST_F(RealSound, TheStartUpSoundDecodesFromMemory) {
  auto bytes = platform::startup_sound();
  ASSERT_GT(bytes.size(), 1000u);
  auto stream = platform::audio()->open_memory(bytes.data(), bytes.size());
  ASSERT_TRUE(stream);
  stream->set_volume(0.5);
  stream->play();
  EXPECT_TRUE(stream->is_playing());
  stream.reset();  // releasing stops it
  EXPECT_EQ(platform::audio()->open_memory("not a sound", 11), nullptr);
}

// SDL's mixing threads of this process: one runs while the sound device is open.
int sdl_audio_threads() {
  int count = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::string name = harness::read_file((task.path() / "comm").string());
    count += name.rfind("SDLAudio", 0) == 0;
  }
  return count;
}

TEST_F(RealSound, TheDeviceClosesWhenNothingPlaysAndOpensForTheNextSound) {
  auto sdl = platform::make_sdl_audio("dummy", std::chrono::milliseconds(50));
  ASSERT_TRUE(sdl);
  platform::set_audio(sdl);
  EXPECT_TRUE(harness::wait_until([] { return sdl_audio_threads() == 0; }))
      << "nothing plays: no thread mixes silence";

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const auto start = std::chrono::steady_clock::now();
    SoundHandle s = play(event_sound("new_message"));  // about half a second
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->is_playing());
    // The thread takes its name a moment after it starts.
    EXPECT_TRUE(harness::wait_until([] { return sdl_audio_threads() == 1; }));
    // Open while it plays, however short the quiet time before closing is.
    EXPECT_TRUE(harness::wait_until([&] { return !s->is_playing(); }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
    EXPECT_TRUE(harness::wait_until([] { return sdl_audio_threads() == 0; }));
    EXPECT_FALSE(s->is_playing());
    s->stop();  // a stream whose mixer has closed stops and plays again without harm
  }
  // A stream decoded for an earlier opening plays in the next.
  auto bytes = platform::startup_sound();
  auto logo = platform::audio()->open_memory(bytes.data(), bytes.size());
  ASSERT_TRUE(logo);
  EXPECT_TRUE(harness::wait_until([] { return sdl_audio_threads() == 0; }));
  logo->set_volume(0.5);
  logo->play();
  EXPECT_TRUE(logo->is_playing());
  EXPECT_TRUE(harness::wait_until([] { return sdl_audio_threads() == 1; }));
}

// One sound through SDL's disk driver: the samples written are the proof that it was heard.
std::vector<int16_t> record_with_disk_driver(const std::string& raw, const std::function<void()>& act) {
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  {
    auto sdl = platform::make_sdl_audio("disk");
    if (!sdl) return {};
    platform::set_audio(sdl);
  }
  act();
  harness::pump(200);
  stop_sounds();
  harness::reset_recorders();  // the device closes with its last stream, which ends the file
  std::string bytes = harness::read_file(raw);
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

int peak(const std::vector<int16_t>& samples) {
  int p = 0;
  for (int16_t s : samples) p = std::max(p, std::abs(static_cast<int>(s)));
  return p;
}

TEST_F(Output, DiskDriverHearsAnEventSoundAndSilenceWithNoSounds) {
  harness::TempDir dir;
  g.pack = "default";
  auto loud = record_with_disk_driver(dir.file("loud.raw"),
                                      [] { ASSERT_TRUE(play(event_sound("upvote"), true)); });
  ASSERT_FALSE(loud.empty());
  EXPECT_GT(peak(loud), 3000);

  g.pack = "No sounds.";
  auto quiet = record_with_disk_driver(dir.file("quiet.raw"),
                                       [] { EXPECT_EQ(play(event_sound("upvote"), true), nullptr); });
  ASSERT_FALSE(quiet.empty());  // the device ran, and wrote only silence
  EXPECT_EQ(peak(quiet), 0);
}

TEST_F(Output, InformationBoxIsSpokenInsteadWhenChosen) {
  g.msp = true;
  EXPECT_EQ(show_dialog("You have selected for no sounds to be played.", "Uh oh!",
                        wxOK | wxICON_INFORMATION),
            std::nullopt);
  EXPECT_THAT(harness::speech().utterances(),
              ElementsAre(Utterance{"Uh oh!: You have selected for no sounds to be played.", true}));
  EXPECT_TRUE(harness::shown_dialogs().empty());
}

TEST_F(Output, OtherBoxesAreShownAndAnswered) {
  const struct {
    bool msp;
    long style;
    int answer;
  } cases[] = {
      {true, wxOK | wxICON_INFORMATION | wxCENTRE, wxOK},
      {true, wxYES_NO | wxICON_QUESTION, wxNO},
      {true, wxOK | wxICON_ERROR, wxOK},
      {true, wxOK, wxOK},
      {false, wxOK | wxICON_INFORMATION, wxOK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    g.msp = c.msp;
    harness::Dialogs dialogs;
    dialogs.message(c.answer, "Are you sure?");
    EXPECT_EQ(show_dialog("Are you sure?", "Question", c.style), c.answer);
  }
  EXPECT_EQ(harness::shown_dialogs().size(), std::size(cases));
  EXPECT_TRUE(harness::spoken().empty());
}

// The boxes as the toolkit shows them, met with the keyboard: from the button that has the focus
// as a box opens, Tab goes from button to button and never to the box's text, where Enter would
// answer with the default button.
TEST_F(Output, TabInABoxGoesFromButtonToButton) {
  const struct {
    long style;
    std::vector<std::string> focus;  // as the box opens, then after each Tab
    int answer;                      // Enter on the last
  } cases[] = {
      {wxYES_NO, {"Yes", "No", "Yes", "No"}, wxNO},
      {wxOK | wxICON_INFORMATION, {"OK", "OK"}, wxOK},
      {wxOK | wxICON_WARNING, {"OK", "OK"}, wxOK},
  };
  g.msp = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    std::vector<std::string> focus;
    std::optional<int> answer;
    {
      harness::Dialogs dialogs;
      dialogs.shown_message("Are you sure?", [&](GtkWidget* box) {
        focus.push_back(focused_text(box));
        for (size_t i = 1; i < c.focus.size(); ++i) {
          press_real_key(box, GDK_KEY_Tab, GdkModifierType(0));
          focus.push_back(focused_text(box));
        }
        press_real_key(box, GDK_KEY_Return, GdkModifierType(0));
      });
      answer = show_dialog("Are you sure?", "Question.", c.style);
    }
    EXPECT_EQ(focus, c.focus);
    EXPECT_EQ(answer, c.answer);
  }
}

// What the screen reader gets of a box: the title as its name, the text as a label in it that
// takes no focus, and the buttons, the default one focused.
TEST_F(Output, ABoxIsReadByItsTitleWithItsText) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  const std::string question =
      "A page named faq already exists. Are you sure you wish to replace it?";
  std::string tree;
  {
    harness::Dialogs dialogs;
    dialogs.shown_message(question, [&](GtkWidget* box) {
      tree = harness::accessibility_dump();
      press_real_key(box, GDK_KEY_Return, GdkModifierType(0));
    });
    EXPECT_EQ(show_dialog(question, "Question.", wxYES_NO), wxYES);
  }
  SCOPED_TRACE(tree);
  EXPECT_THAT(tree, HasSubstr("alert \"Question.\""));
  EXPECT_THAT(tree, HasSubstr("label \"" + question + "\" [] text='" + question + "'"));
  EXPECT_THAT(tree, HasSubstr("push button \"No\" ['focusable']"));
  EXPECT_THAT(tree, HasSubstr("push button \"Yes\" ['focusable', 'focused']"));
}

TEST_F(Output, NotesOnlyWhenNotificationsAreOn) {
  g.show_windows_notes = false;
  show_note("New Message", "from someone");
  EXPECT_TRUE(harness::notes().empty());

  g.show_windows_notes = true;
  show_note(wxString::FromUTF8("New Message ü"), "from someone");
  auto notes = harness::notes();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].app_name, "Olvo For reddit");
  EXPECT_EQ(notes[0].title, "New Message ü");
  EXPECT_EQ(notes[0].text, "from someone");
  EXPECT_EQ(notes[0].sound_name, kNoteSound);
}

}  // namespace
