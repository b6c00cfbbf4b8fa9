/*
 * Sends notes to the desktop over the session bus, through whichever back end the shared slot
 * holds. The slot starts with a notifier that does nothing, so notify() can be called before
 * set_notifier(). The desktop notifier first learns whether the server reads markup, escapes the
 * body if so, then queues the call and returns. The recording notifier keeps notes under a mutex
 * instead.
 */
#include "platform/notify.h"

#include <gio/gio.h>

#include <atomic>

#include "platform/backend.h"

namespace platform {
namespace {
class SilentNotifier : public Notifier {
 public:
  void notify(const Note&) override {}
};

Backend<Notifier>& slot() {
  static Backend<Notifier> s(std::make_shared<SilentNotifier>());
  return s;
}

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";

class DesktopNotifier : public Notifier {
 public:
  void notify(const Note& note) override {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
      g_clear_error(&error);
      return;
    }
    const bool markup = server_reads_markup(bus);
    std::string body = markup ? escaped(note.text) : note.text;
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    if (!note.sound_name.empty()) {
      g_variant_builder_add(&hints, "{sv}", "sound-name",
                            g_variant_new_string(note.sound_name.c_str()));
    }
    // Id 0 replaces no earlier notification, the empty string names no icon, the null builder
    // gives an empty action list, and -1 leaves the time-out to the server. The variant is
    // floating and the call below takes it over, so it is not freed here.
    GVariant* args = g_variant_new("(susssasa{sv}i)", note.app_name.c_str(), 0u, "",
                                   note.title.c_str(), body.c_str(), nullptr, &hints, -1);
    // No reply is awaited: a missing or slow notification server must not hold anyone up.
    g_dbus_connection_call(bus, kService, kPath, kService, "Notify", args, nullptr,
                           G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
    // Starts writing out the queued message without waiting for it to finish.
    g_dbus_connection_flush(bus, nullptr, nullptr, nullptr);
    g_object_unref(bus);
  }

 private:
  static std::string escaped(const std::string& text) {
    gchar* e = g_markup_escape_text(text.c_str(), static_cast<gssize>(text.size()));
    std::string out = e;
    g_free(e);
    return out;
  }
  // Servers that read markup in the body would take a title's "<" or "&" for markup.
  bool server_reads_markup(GDBusConnection* bus) {
    // Below zero means no answer yet; 0 and 1 are remembered answers, so later notes skip the
    // query. The query itself waits at most 1000 ms.
    int known = markup_.load();
    if (known >= 0) return known == 1;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, kService, kPath, kService, "GetCapabilities", nullptr, G_VARIANT_TYPE("(as)"),
        G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
    bool has = false;
    if (reply) {
      GVariantIter* caps = nullptr;
      const gchar* cap = nullptr;
      g_variant_get(reply, "(as)", &caps);
      while (g_variant_iter_loop(caps, "&s", &cap)) has = has || g_str_equal(cap, "body-markup");
      g_variant_iter_free(caps);
      g_variant_unref(reply);
      // Stored only after a real reply: a failed query leaves -1, this note goes out unescaped,
      // and the next one asks again.
      markup_ = has ? 1 : 0;
    }
    return has;
  }
  std::atomic<int> markup_{-1};
};
}  // namespace

std::shared_ptr<Notifier> notifier() { return slot().get(); }
void set_notifier(std::shared_ptr<Notifier> backend) { slot().set(std::move(backend)); }
std::shared_ptr<Notifier> make_desktop_notifier() { return std::make_shared<DesktopNotifier>(); }

void RecordingNotifier::notify(const Note& note) {
  std::lock_guard lock(mutex_);
  notes_.push_back(note);
}

// Returns a copy made under the lock, so the caller can walk it while other threads add notes.
std::vector<Note> RecordingNotifier::notes() const {
  std::lock_guard lock(mutex_);
  return notes_;
}

void RecordingNotifier::clear() {
  std::lock_guard lock(mutex_);
  notes_.clear();
}

}  // namespace platform
