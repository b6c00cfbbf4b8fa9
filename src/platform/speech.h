// Speech: hands texts to the screen reader's speech server, from any thread.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class Speech {
 public:
  virtual ~Speech() = default;
  // `text` is UTF-8. Interrupting cancels whatever is still being said. Never throws: speech
  // that cannot be reached is dropped.
  virtual void speak(const std::string& text, bool interrupt) = 0;
};

// The back end in use (never null; silent until one is installed).
std::shared_ptr<Speech> speech();
void set_speech(std::shared_ptr<Speech> backend);

// speech-dispatcher through libspeechd; when it cannot be reached, espeak-ng; when neither
// works, a back end that drops everything. `address` is a speech-dispatcher address such as
// "unix_socket:/run/x.sock"; empty means the usual one ($SPEECHD_ADDRESS or the default).
std::shared_ptr<Speech> make_system_speech(const std::string& address = "");
// speech-dispatcher only; null when it cannot be reached.
std::shared_ptr<Speech> make_speechd_speech(const std::string& address = "");

// Keeps what was said, for tests.
class RecordingSpeech : public Speech {
 public:
  struct Utterance {
    std::string text;
    bool interrupt;
    bool operator==(const Utterance&) const = default;
  };
  void speak(const std::string& text, bool interrupt) override;
  std::vector<Utterance> utterances() const;
  std::vector<std::string> texts() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Utterance> said_;
};

}  // namespace platform
