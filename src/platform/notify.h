// Desktop notifications (the freedesktop notification service on the session bus).
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

struct Note {
  std::string app_name;    // the application name the desktop shows
  std::string title;
  std::string text;
  std::string sound_name;  // a sound-theme name the server may play; empty for none
};

class Notifier {
 public:
  virtual ~Notifier() = default;
  // May be called from any thread. Never throws and never reports: a desktop that shows no
  // notifications simply shows none.
  virtual void notify(const Note& note) = 0;
};

std::shared_ptr<Notifier> notifier();
void set_notifier(std::shared_ptr<Notifier> backend);

// Sends org.freedesktop.Notifications.Notify on the session bus without waiting for a reply.
std::shared_ptr<Notifier> make_desktop_notifier();

class RecordingNotifier : public Notifier {
 public:
  void notify(const Note& note) override;
  std::vector<Note> notes() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Note> notes_;
};

}  // namespace platform
