#include "platform/deferred.h"

#include <deque>
#include <filesystem>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace platform {
namespace {

class DeferredSpeech : public Speech {
 public:
  explicit DeferredSpeech(std::function<std::shared_ptr<Speech>()> make)
      : backend_(std::async(std::launch::async,
                            [make = std::move(make)]() -> std::shared_ptr<Speech> {
                              try {
                                return make();
                              } catch (...) {
                                return nullptr;  // speech that cannot be reached is dropped
                              }
                            })
                     .share()) {}
  void speak(const std::string& text, bool interrupt) override {
    if (auto backend = backend_.get()) backend->speak(text, interrupt);
  }

 private:
  std::shared_future<std::shared_ptr<Speech>> backend_;
};

// A stream asked for before the sound back end was ready: it keeps what the caller asks until
// the real stream exists, then hands it over.
class PendingStream : public Stream {
 public:
  void play() override {
    std::lock_guard lock(mutex_);
    if (real_) return real_->play();
    if (!failed_) play_ = true;
  }
  void stop() override {
    std::lock_guard lock(mutex_);
    if (real_) return real_->stop();
    play_ = false;
  }
  void set_volume(double volume) override {
    std::lock_guard lock(mutex_);
    if (real_) return real_->set_volume(volume);
    volume_ = volume;
  }
  void set_looping(bool looping) override {
    std::lock_guard lock(mutex_);
    if (real_) return real_->set_looping(looping);
    looping_ = looping;
  }
  // A sound waiting to be decoded counts as playing: it will be heard.
  bool is_playing() const override {
    std::lock_guard lock(mutex_);
    return real_ ? real_->is_playing() : play_;
  }

  // On the back end's thread, once the sound is decoded (null: it could not be).
  void become(std::shared_ptr<Stream> real) {
    std::lock_guard lock(mutex_);
    if (!real) {
      failed_ = true;
      play_ = false;
      return;
    }
    if (volume_) real->set_volume(*volume_);
    if (looping_) real->set_looping(*looping_);
    if (play_) real->play();
    real_ = std::move(real);
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<Stream> real_;
  std::optional<double> volume_;
  std::optional<bool> looping_;
  bool play_ = false;
  bool failed_ = false;
};

class DeferredAudio : public Audio {
 public:
  explicit DeferredAudio(std::function<std::shared_ptr<Audio>()> make) {
    // The thread holds the state alone: the process may end while it still decodes.
    state_ = std::make_shared<State>();
    std::thread([state = state_, make = std::move(make)] { state->run(make); }).detach();
  }

  std::shared_ptr<Stream> open_file(const std::string& path) override {
    if (auto [done, backend] = state_->ready(); done)
      return backend ? backend->open_file(path) : nullptr;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    return state_->defer([path](Audio& a) { return a.open_file(path); });
  }
  std::shared_ptr<Stream> open_memory(const void* data, std::size_t size) override {
    if (auto [done, backend] = state_->ready(); done)
      return backend ? backend->open_memory(data, size) : nullptr;
    if (size == 0) return nullptr;
    // The caller's bytes are not needed after the call: the thread decodes a copy.
    auto bytes = std::make_shared<std::vector<unsigned char>>(
        static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + size);
    return state_->defer([bytes](Audio& a) { return a.open_memory(bytes->data(), bytes->size()); });
  }

 private:
  using Open = std::function<std::shared_ptr<Stream>(Audio&)>;

  struct State {
    std::mutex mutex;
    std::shared_ptr<Audio> backend;  // null when none could be made
    bool made = false;               // the back end is made and every early stream decoded
    std::deque<std::pair<std::shared_ptr<PendingStream>, Open>> queue;

    std::pair<bool, std::shared_ptr<Audio>> ready() {
      std::lock_guard lock(mutex);
      return {made, backend};
    }
    std::shared_ptr<Stream> defer(Open open) {
      auto pending = std::make_shared<PendingStream>();
      {
        std::lock_guard lock(mutex);
        queue.emplace_back(pending, std::move(open));
      }
      return pending;
    }
    void run(const std::function<std::shared_ptr<Audio>()>& make) {
      std::shared_ptr<Audio> made_backend;
      try {
        made_backend = make();
      } catch (...) {
        // No sound: every stream stays silent.
      }
      {
        std::lock_guard lock(mutex);
        backend = made_backend;
      }
      // Streams asked for before now are decoded in the order they were asked for; the
      // callers go straight to the back end only once none is left, so that order holds.
      for (;;) {
        std::unique_lock lock(mutex);
        if (queue.empty()) {
          made = true;
          return;
        }
        auto [pending, open] = std::move(queue.front());
        queue.pop_front();
        lock.unlock();
        pending->become(made_backend ? open(*made_backend) : nullptr);
      }
    }
  };
  std::shared_ptr<State> state_;
};

}  // namespace

std::shared_ptr<Speech> make_deferred_speech(std::function<std::shared_ptr<Speech>()> make) {
  return std::make_shared<DeferredSpeech>(std::move(make));
}

std::shared_ptr<Audio> make_deferred_audio(std::function<std::shared_ptr<Audio>()> make) {
  return std::make_shared<DeferredAudio>(std::move(make));
}

}  // namespace platform
