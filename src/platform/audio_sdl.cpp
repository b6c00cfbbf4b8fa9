// The real sound back end: SDL2_mixer, every stream decoded into memory and played on a channel.
#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <iostream>
#include <mutex>
#include <thread>

#include "platform/audio.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// SDL's audio is one per process. The sound card is open only while something plays and for
// `linger` after: an open SDL device runs a thread that mixes silence for ever, even paused,
// which an idle program must not pay for. Every stream is decoded to one fixed format, so its
// samples stay right across a close and a later open.
class SdlDevice {
 public:
  static std::shared_ptr<SdlDevice> open(const std::string& driver,
                                         std::chrono::milliseconds linger) {
    if (!driver.empty()) return try_open(driver.c_str(), linger);
    if (auto d = try_open(nullptr, linger)) return d;
    std::cerr << "No sound device; sounds are not heard." << std::endl;
    return try_open("dummy", linger);
  }
  ~SdlDevice() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    idle_.notify_all();
    if (closer_.joinable()) closer_.join();
    if (open_) Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // Runs `fn(generation)` under the device's lock, so that the mixer neither opens nor closes
  // meanwhile. The generation is that of the open mixer, 0 while it is closed; it changes at
  // every open, so a channel number from an earlier one means nothing. `need_mixer` opens it
  // first (fn sees 0 if that failed).
  template <class F>
  auto run(bool need_mixer, F&& fn) {
    std::lock_guard lock(mutex_);
    if (need_mixer && open_locked()) last_use_ = Clock::now();
    return fn(open_ ? generation_ : std::uint64_t{0});
  }

 private:
  explicit SdlDevice(std::chrono::milliseconds linger) : linger_(linger) {}

  static std::shared_ptr<SdlDevice> try_open(const char* driver, std::chrono::milliseconds linger) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
    // SDL would otherwise take SIGINT and SIGTERM for itself, and the program would not end
    // when told to.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_FLAC);
    std::shared_ptr<SdlDevice> device(new SdlDevice(linger));
    if (device->run(true, [](std::uint64_t generation) { return generation; }) == 0)
      return nullptr;  // the device's end quits what was started
    device->closer_ = std::thread([d = device.get()] { d->close_when_idle(); });
    return device;
  }

  bool open_locked() {
    if (open_) return true;
    // No format changes allowed: SDL converts for the card, and chunks decoded for an earlier
    // open stay valid.
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) return false;
    Mix_AllocateChannels(32);
    open_ = true;
    ++generation_;
    idle_.notify_all();
    return true;
  }

  void close_when_idle() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
      if (!open_) {
        idle_.wait(lock);
        continue;
      }
      const auto due = last_use_ + linger_;
      if (Clock::now() < due) {
        idle_.wait_until(lock, due);
        continue;
      }
      if (Mix_Playing(-1) > 0) {
        last_use_ = Clock::now();
        continue;
      }
      Mix_CloseAudio();
      open_ = false;
    }
  }

  const std::chrono::milliseconds linger_;
  std::mutex mutex_;
  std::condition_variable idle_;
  bool open_ = false;
  bool quit_ = false;
  std::uint64_t generation_ = 0;
  Clock::time_point last_use_{};
  std::thread closer_;
};

class SdlStream : public Stream {
 public:
  SdlStream(std::shared_ptr<SdlDevice> device, Mix_Chunk* chunk)
      : device_(std::move(device)), chunk_(chunk) {}
  ~SdlStream() override {
    stop();
    device_->run(false, [&](std::uint64_t) {
      Mix_FreeChunk(chunk_);  // safe with the mixer closed too
      return 0;
    });
  }
  void play() override {
    std::lock_guard lock(mutex_);
    device_->run(true, [&](std::uint64_t generation) {
      halt_locked(generation);
      if (generation == 0) return 0;
      channel_ = Mix_PlayChannel(-1, chunk_, looping_ ? -1 : 0);
      generation_ = generation;
      if (channel_ >= 0) Mix_Volume(channel_, level());
      return 0;
    });
  }
  void stop() override {
    std::lock_guard lock(mutex_);
    device_->run(false, [&](std::uint64_t generation) {
      halt_locked(generation);
      return 0;
    });
  }
  void set_volume(double volume) override {
    std::lock_guard lock(mutex_);
    volume_ = volume;
    device_->run(false, [&](std::uint64_t generation) {
      if (owns_channel(generation)) Mix_Volume(channel_, level());
      return 0;
    });
  }
  void set_looping(bool looping) override {
    std::lock_guard lock(mutex_);
    looping_ = looping;
  }
  bool is_playing() const override {
    std::lock_guard lock(mutex_);
    return device_->run(false, [&](std::uint64_t generation) {
      return owns_channel(generation) && Mix_Playing(channel_) != 0;
    });
  }

 private:
  // A finished channel may have been taken by another stream since, or belong to a mixer
  // that has been closed.
  bool owns_channel(std::uint64_t generation) const {
    return channel_ >= 0 && generation != 0 && generation == generation_ &&
           Mix_GetChunk(channel_) == chunk_;
  }
  void halt_locked(std::uint64_t generation) {
    if (owns_channel(generation)) Mix_HaltChannel(channel_);
    channel_ = -1;
  }
  int level() const {
    double v = volume_ < 0 ? 0 : volume_ > 1 ? 1 : volume_;
    return static_cast<int>(v * MIX_MAX_VOLUME + 0.5);
  }

  std::shared_ptr<SdlDevice> device_;
  Mix_Chunk* chunk_;
  mutable std::mutex mutex_;
  int channel_ = -1;
  std::uint64_t generation_ = 0;
  double volume_ = 1.0;
  bool looping_ = false;
};

class SdlAudio : public Audio {
 public:
  explicit SdlAudio(std::shared_ptr<SdlDevice> device) : device_(std::move(device)) {}
  // Decoding needs the mixer open: it decodes to the mixer's format.
  std::shared_ptr<Stream> open_file(const std::string& path) override {
    return wrap(device_->run(true, [&](std::uint64_t generation) -> Mix_Chunk* {
      return generation ? Mix_LoadWAV(path.c_str()) : nullptr;
    }));
  }
  std::shared_ptr<Stream> open_memory(const void* data, std::size_t size) override {
    if (size == 0 || size > static_cast<std::size_t>(INT32_MAX)) return nullptr;
    return wrap(device_->run(true, [&](std::uint64_t generation) -> Mix_Chunk* {
      if (!generation) return nullptr;
      return Mix_LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1);
    }));
  }

 private:
  std::shared_ptr<Stream> wrap(Mix_Chunk* chunk) {
    if (!chunk) return nullptr;
    return std::make_shared<SdlStream>(device_, chunk);
  }
  std::shared_ptr<SdlDevice> device_;
};

}  // namespace

std::shared_ptr<Audio> make_sdl_audio(const std::string& driver, std::chrono::milliseconds linger) {
  auto device = SdlDevice::open(driver, linger);
  if (!device) return nullptr;
  return std::make_shared<SdlAudio>(std::move(device));
}

}  // namespace platform
