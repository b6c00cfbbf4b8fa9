// Sounds: streams from files or memory played through the sound card, from any thread.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// One sound. Destroying the last reference releases it, which stops it.
class Stream {
 public:
  virtual ~Stream() = default;
  virtual void play() = 0;
  virtual void stop() = 0;
  virtual void set_volume(double volume) = 0;  // 1.0 is normal
  virtual void set_looping(bool looping) = 0;
  virtual bool is_playing() const = 0;
};

class Audio {
 public:
  virtual ~Audio() = default;
  // Null when the file is missing or cannot be decoded.
  virtual std::shared_ptr<Stream> open_file(const std::string& path) = 0;
  // Null when the bytes cannot be decoded. The bytes are not needed after the call.
  virtual std::shared_ptr<Stream> open_memory(const void* data, std::size_t size) = 0;
};

// The back end in use (never null; silent until one is installed).
std::shared_ptr<Audio> audio();
void set_audio(std::shared_ptr<Audio> backend);

// SDL2_mixer. `driver` names an SDL audio driver ("dummy", "disk", …); empty lets SDL choose
// and falls back to the dummy driver when no sound device can be opened, so start-up goes on.
// Null only when even the dummy driver fails. The sound device is closed once nothing has
// played for `linger`, and opened again by the next sound.
std::shared_ptr<Audio> make_sdl_audio(const std::string& driver = "",
                                      std::chrono::milliseconds linger = std::chrono::seconds(3));

// Keeps what was opened and played, for tests. A recorded stream "plays" for `duration_ms`
// after play() (0: it ends at once).
class RecordingAudio : public Audio {
 public:
  RecordingAudio();
  struct Event {
    std::string what;    // "open", "open-memory", "play", "stop", "volume", "missing"
    std::string source;  // the path, or "memory"
    double value = 0;    // the volume of a "volume" event
  };
  std::shared_ptr<Stream> open_file(const std::string& path) override;
  std::shared_ptr<Stream> open_memory(const void* data, std::size_t size) override;
  std::vector<Event> events() const;
  std::vector<std::string> played() const;  // the source of every "play", in order
  void clear();
  void set_duration_ms(int ms);

  struct Log;  // shared with the streams, which may outlive this back end

 private:
  std::shared_ptr<Log> log_;
};

}  // namespace platform
