// The real speech back ends: speech-dispatcher first, espeak-ng when it cannot be reached.
#include <espeak-ng/speak_lib.h>
#include <libspeechd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>

#include "platform/speech.h"

namespace platform {
namespace {

SPDConnection* open_speechd(const std::string& address, bool quiet);

class SpeechdSpeech : public Speech {
 public:
  SpeechdSpeech(SPDConnection* conn, std::string address)
      : conn_(conn), address_(std::move(address)) {}
  ~SpeechdSpeech() override {
    if (conn_) spd_close(conn_);
  }
  void speak(const std::string& text, bool interrupt) override {
    std::lock_guard lock(mutex_);
    if (say(text, interrupt)) return;
    // The server went away (restarted, or its idle time-out ended it): one fresh connection,
    // tried at most every few seconds so that a dead server costs the caller nothing.
    auto now = std::chrono::steady_clock::now();
    if (now - last_attempt_ < kRetryPause) return;
    last_attempt_ = now;
    if (conn_) spd_close(conn_);
    conn_ = open_speechd(address_, true);
    say(text, interrupt);
  }

 private:
  bool say(const std::string& text, bool interrupt) {
    if (!conn_) return false;
    if (interrupt) spd_cancel(conn_);
    return spd_say(conn_, SPD_TEXT, text.c_str()) >= 0;
  }
  std::mutex mutex_;
  SPDConnection* conn_;
  std::string address_;
  static constexpr auto kRetryPause = std::chrono::seconds(2);
  std::chrono::steady_clock::time_point last_attempt_{};
};

class EspeakSpeech : public Speech {
 public:
  void speak(const std::string& text, bool interrupt) override {
    std::lock_guard lock(mutex_);
    if (interrupt) espeak_Cancel();
    espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                 nullptr);
  }

 private:
  std::mutex mutex_;
};

class SilentSpeech : public Speech {
 public:
  void speak(const std::string&, bool) override {}
};

std::shared_ptr<Speech> make_espeak_speech() {
  // espeak-ng keeps one engine per process.
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] {
    ok = espeak_Initialize(AUDIO_OUTPUT_PLAYBACK, 0, nullptr, 0) > 0 &&
         espeak_SetVoiceByName("en") == EE_OK;
  });
  if (!ok) return nullptr;
  return std::make_shared<EspeakSpeech>();
}

}  // namespace

namespace {
SPDConnection* open_speechd(const std::string& address, bool quiet) {
  SPDConnectionAddress addr{};
  std::string socket;
  const SPDConnectionAddress* use = nullptr;
  const std::string prefix = "unix_socket:";
  if (address.rfind(prefix, 0) == 0) {
    socket = address.substr(prefix.size());
    addr.method = SPD_METHOD_UNIX_SOCKET;
    addr.unix_socket_name = socket.data();
    use = &addr;
  }
  char* error = nullptr;
  // Only the usual address may start a server of its own, as desktop programs do.
  SPDConnection* conn =
      spd_open2("olvo", "main", nullptr, SPD_MODE_THREADED, use, use == nullptr, &error);
  if (!conn && error && !quiet) std::cerr << "Speech server not reached: " << error << std::endl;
  std::free(error);
  return conn;
}
}  // namespace

std::shared_ptr<Speech> make_speechd_speech(const std::string& address) {
  SPDConnection* conn = open_speechd(address, false);
  if (!conn) return nullptr;
  return std::make_shared<SpeechdSpeech>(conn, address);
}

std::shared_ptr<Speech> make_system_speech(const std::string& address) {
  if (auto s = make_speechd_speech(address)) return s;
  if (auto s = make_espeak_speech()) return s;
  std::cerr << "No speech output is available; the program will not speak." << std::endl;
  return std::make_shared<SilentSpeech>();
}

}  // namespace platform
