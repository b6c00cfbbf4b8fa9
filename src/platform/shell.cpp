/*
 * Decides which links may leave the program and starts other programs. open_url() passes a link
 * through checked_url() and hands only the accepted, possibly rewritten, form to the current
 * shell; a refusal is spoken instead. Until set_shell() is called, the slot holds a shell that
 * reports failure for links and programs. spawn_detached() has external linkage because the
 * desktop shell in another source file calls it.
 */
#include "platform/shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "platform/backend.h"
#include "platform/config.h"
#include "platform/speech.h"
#include "text/strings.h"

extern char** environ;

namespace platform {
namespace {
class NoShell : public Shell {
 public:
  bool open_checked_url(const std::string&) override { return false; }
  bool spawn(const std::vector<std::string>&) override { return false; }
  void set_clipboard(const std::string&) override {}
};

Backend<Shell>& slot() {
  static Backend<Shell> s(std::make_shared<NoShell>());
  return s;
}
}  // namespace

std::shared_ptr<Shell> shell() { return slot().get(); }
void set_shell(std::shared_ptr<Shell> backend) { slot().set(std::move(backend)); }

std::optional<std::string> checked_url(const std::string& raw, bool allow_mailto) {
  // Surrounding blanks come with pasted links; control characters never belong in one.
  auto first = raw.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::nullopt;
  std::string url = raw.substr(first, raw.find_last_not_of(" \t\r\n") - first + 1);
  // The bytes must be unsigned: where char is signed, UTF-8 bytes from 0x80 up would be negative
  // and be refused as control characters.
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return std::nullopt;
  // Tested before the single slash; otherwise //host/x would be joined to the Reddit root.
  if (url.rfind("//", 0) == 0) return "https:" + url;  // scheme-relative
  if (url[0] == '/') return config().reddit_web_root + url;
  auto colon = url.find(':');
  if (colon == std::string::npos) return std::nullopt;
  // Only this copy is lowered for comparing; the URL goes back with its case as written.
  std::string scheme = text::lower(url.substr(0, colon));
  if (scheme == "http" || scheme == "https") {
    if (url.compare(colon + 1, 2, "//") != 0 || url.size() <= colon + 3) return std::nullopt;
    return url;
  }
  if (scheme == "mailto" && allow_mailto && url.size() > colon + 1) return url;
  return std::nullopt;
}

bool open_url(const std::string& url, bool allow_mailto) {
  auto ok = checked_url(url, allow_mailto);
  if (!ok) {
    speech()->speak("Sorry, this link can not be opened here.", true);
    return false;
  }
  return shell()->open_checked_url(*ok);
}

// Starts a program without a shell; the child is reaped in the background so it leaves no
// zombie behind.
bool spawn_detached(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return false;
  std::vector<char*> args;
  // The pointers borrow from argv, which outlives the spawn call; the cast only fits the C
  // signature.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  // True means the program was started; how it ends is not reported.
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  // The pid is captured by value because this function returns before the child ends.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

bool RecordingShell::open_checked_url(const std::string& url) {
  std::lock_guard lock(mutex_);
  opened_.push_back(url);
  return true;
}

bool RecordingShell::spawn(const std::vector<std::string>& argv) {
  std::lock_guard lock(mutex_);
  spawned_.push_back(argv);
  return true;
}

void RecordingShell::set_clipboard(const std::string& text) {
  std::lock_guard lock(mutex_);
  clipboard_ = text;
}

std::vector<std::string> RecordingShell::opened() const {
  std::lock_guard lock(mutex_);
  return opened_;
}

std::vector<std::vector<std::string>> RecordingShell::spawned() const {
  std::lock_guard lock(mutex_);
  return spawned_;
}

std::string RecordingShell::clipboard() const {
  std::lock_guard lock(mutex_);
  return clipboard_;
}

void RecordingShell::clear() {
  std::lock_guard lock(mutex_);
  opened_.clear();
  spawned_.clear();
  clipboard_.clear();
}

}  // namespace platform
