/*
 * Keeps the process-wide sound back end and supplies two that need no sound card: a silent default
 * and a recorder. The recorder and its streams share one log, whose mutex guards both the events
 * and the pretend duration. Each recorded stream also has a mutex of its own for the time at which
 * it ends, and where both are held, the stream's is taken first.
 */
#include "platform/audio.h"

#include <chrono>
#include <filesystem>

#include "platform/backend.h"

namespace platform {
namespace {
// Null is also the answer for a sound that cannot be opened, so callers need no special case for
// the silent back end.
class SilentAudio : public Audio {
 public:
  std::shared_ptr<Stream> open_file(const std::string&) override { return nullptr; }
  std::shared_ptr<Stream> open_memory(const void*, std::size_t) override { return nullptr; }
};

// A local static is built on the first call, so the slot is ready even for code that runs during
// static initialisation.
Backend<Audio>& slot() {
  static Backend<Audio> s(std::make_shared<SilentAudio>());
  return s;
}
}  // namespace

std::shared_ptr<Audio> audio() { return slot().get(); }
void set_audio(std::shared_ptr<Audio> backend) { slot().set(std::move(backend)); }

struct RecordingAudio::Log {
  std::mutex mutex;
  std::vector<Event> events;
  int duration_ms = 0;
  // Takes the mutex itself, which is not recursive, so a caller must not already hold it.
  void add(Event e) {
    std::lock_guard lock(mutex);
    events.push_back(std::move(e));
  }
};

namespace {
using Clock = std::chrono::steady_clock;

// Nothing is heard: play() only sets an end time, and the stream counts as playing until the clock
// reaches it.
class RecordedStream : public Stream {
 public:
  RecordedStream(std::shared_ptr<RecordingAudio::Log> log, std::string source)
      : log_(std::move(log)), source_(std::move(source)) {}
  ~RecordedStream() override { stop(); }
  void play() override {
    // The duration is copied in a scope of its own because add() locks the same log mutex further
    // down.
    int ms;
    {
      std::lock_guard lock(log_->mutex);
      ms = log_->duration_ms;
    }
    std::lock_guard lock(mutex_);
    end_ = Clock::now() + std::chrono::milliseconds(ms);
    log_->add({"play", source_});
  }
  void stop() override {
    std::lock_guard lock(mutex_);
    // Only a sound still playing leaves a "stop" event. With a duration of 0 the end time is
    // already reached, so neither stop() nor the destructor logs one.
    if (Clock::now() < end_) log_->add({"stop", source_});
    end_ = {};
  }
  void set_volume(double volume) override { log_->add({"volume", source_, volume}); }
  // Looping is ignored, so a looping sound also ends after the set duration.
  void set_looping(bool) override {}
  bool is_playing() const override {
    std::lock_guard lock(mutex_);
    return Clock::now() < end_;
  }

 private:
  std::shared_ptr<RecordingAudio::Log> log_;
  std::string source_;
  mutable std::mutex mutex_;
  Clock::time_point end_{};
};
}  // namespace

RecordingAudio::RecordingAudio() : log_(std::make_shared<Log>()) {}

std::shared_ptr<Stream> RecordingAudio::open_file(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    log_->add({"missing", path});
    return nullptr;
  }
  log_->add({"open", path});
  return std::make_shared<RecordedStream>(log_, path);
}

// The bytes are never examined, so anything that is not empty opens.
std::shared_ptr<Stream> RecordingAudio::open_memory(const void*, std::size_t size) {
  if (size == 0) return nullptr;
  log_->add({"open-memory", "memory"});
  return std::make_shared<RecordedStream>(log_, "memory");
}

std::vector<RecordingAudio::Event> RecordingAudio::events() const {
  std::lock_guard lock(log_->mutex);
  return log_->events;
}

std::vector<std::string> RecordingAudio::played() const {
  std::lock_guard lock(log_->mutex);
  std::vector<std::string> out;
  for (const auto& e : log_->events)
    if (e.what == "play") out.push_back(e.source);
  return out;
}

// The duration is kept, and streams still alive go on writing to the same log.
void RecordingAudio::clear() {
  std::lock_guard lock(log_->mutex);
  log_->events.clear();
}

// play() reads the duration when called, so a sound already playing keeps its end time.
void RecordingAudio::set_duration_ms(int ms) {
  std::lock_guard lock(log_->mutex);
  log_->duration_ms = ms;
}

}  // namespace platform
