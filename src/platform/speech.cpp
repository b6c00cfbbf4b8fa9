/*
 * Gives the program one current speech back end, silent until set_speech() replaces it. The
 * recording back end stores each utterance with its interrupt flag, in call order, under a mutex.
 */
#include "platform/speech.h"

#include "platform/backend.h"

namespace platform {
namespace {
class SilentSpeech : public Speech {
 public:
  void speak(const std::string&, bool) override {}
};

Backend<Speech>& slot() {
  static Backend<Speech> s(std::make_shared<SilentSpeech>());
  return s;
}
}  // namespace

std::shared_ptr<Speech> speech() { return slot().get(); }
void set_speech(std::shared_ptr<Speech> backend) { slot().set(std::move(backend)); }

void RecordingSpeech::speak(const std::string& text, bool interrupt) {
  std::lock_guard lock(mutex_);
  said_.push_back({text, interrupt});
}

std::vector<RecordingSpeech::Utterance> RecordingSpeech::utterances() const {
  std::lock_guard lock(mutex_);
  return said_;
}

// Builds the list while holding the lock, since another thread's speak() could reallocate said_
// during the loop.
std::vector<std::string> RecordingSpeech::texts() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& u : said_) out.push_back(u.text);
  return out;
}

void RecordingSpeech::clear() {
  std::lock_guard lock(mutex_);
  said_.clear();
}

}  // namespace platform
