// The real sound back end: SDL2_mixer, every stream decoded into memory and played on a channel.
#include <SDL.h>
#include <SDL_mixer.h>

#include <iostream>
#include <mutex>

#include "platform/audio.h"

namespace platform {
namespace {

// SDL's audio is one per process; the open device lives as long as a back end or a stream
// needs it.
class SdlDevice {
 public:
  static std::shared_ptr<SdlDevice> open(const std::string& driver) {
    if (!driver.empty()) return try_open(driver.c_str());
    if (auto d = try_open(nullptr)) return d;
    std::cerr << "No sound device; sounds are not heard." << std::endl;
    return try_open("dummy");
  }
  ~SdlDevice() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

 private:
  static std::shared_ptr<SdlDevice> try_open(const char* driver) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_FLAC);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return nullptr;
    }
    Mix_AllocateChannels(32);
    return std::shared_ptr<SdlDevice>(new SdlDevice());
  }
  SdlDevice() = default;
};

class SdlStream : public Stream {
 public:
  SdlStream(std::shared_ptr<SdlDevice> device, Mix_Chunk* chunk)
      : device_(std::move(device)), chunk_(chunk) {}
  ~SdlStream() override {
    stop();
    Mix_FreeChunk(chunk_);
  }
  void play() override {
    std::lock_guard lock(mutex_);
    halt_locked();
    channel_ = Mix_PlayChannel(-1, chunk_, looping_ ? -1 : 0);
    if (channel_ >= 0) Mix_Volume(channel_, level());
  }
  void stop() override {
    std::lock_guard lock(mutex_);
    halt_locked();
  }
  void set_volume(double volume) override {
    std::lock_guard lock(mutex_);
    volume_ = volume;
    if (owns_channel()) Mix_Volume(channel_, level());
  }
  void set_looping(bool looping) override {
    std::lock_guard lock(mutex_);
    looping_ = looping;
  }
  bool is_playing() const override {
    std::lock_guard lock(mutex_);
    return owns_channel() && Mix_Playing(channel_);
  }

 private:
  // A finished channel may have been taken by another stream since.
  bool owns_channel() const { return channel_ >= 0 && Mix_GetChunk(channel_) == chunk_; }
  void halt_locked() {
    if (owns_channel()) Mix_HaltChannel(channel_);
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
  double volume_ = 1.0;
  bool looping_ = false;
};

class SdlAudio : public Audio {
 public:
  explicit SdlAudio(std::shared_ptr<SdlDevice> device) : device_(std::move(device)) {}
  std::shared_ptr<Stream> open_file(const std::string& path) override {
    return wrap(Mix_LoadWAV(path.c_str()));
  }
  std::shared_ptr<Stream> open_memory(const void* data, std::size_t size) override {
    if (size == 0) return nullptr;
    return wrap(Mix_LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1));
  }

 private:
  std::shared_ptr<Stream> wrap(Mix_Chunk* chunk) {
    if (!chunk) return nullptr;
    return std::make_shared<SdlStream>(device_, chunk);
  }
  std::shared_ptr<SdlDevice> device_;
};

}  // namespace

std::shared_ptr<Audio> make_sdl_audio(const std::string& driver) {
  auto device = SdlDevice::open(driver);
  if (!device) return nullptr;
  return std::make_shared<SdlAudio>(std::move(device));
}

}  // namespace platform
