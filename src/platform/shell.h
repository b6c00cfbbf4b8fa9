// The desktop around the program: opening links, the clipboard, starting other programs.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Shell {
 public:
  virtual ~Shell() = default;
  // Hands an already checked URL to the desktop's default handler. False on failure.
  virtual bool open_checked_url(const std::string& url) = 0;
  // Starts a program without a shell and without waiting; argv[0] is looked up in PATH.
  virtual bool spawn(const std::vector<std::string>& argv) = 0;
  // Puts text on the clipboard so that it outlives the program. GUI thread only.
  virtual void set_clipboard(const std::string& text) = 0;
};

std::shared_ptr<Shell> shell();
void set_shell(std::shared_ptr<Shell> backend);
std::shared_ptr<Shell> make_desktop_shell();

// The URL that may be opened, or nothing when it must be refused: only http and https (and
// mailto when `allow_mailto`) pass; a site-relative link ("/r/x") is made absolute on the
// configured Reddit web root first.
std::optional<std::string> checked_url(const std::string& url, bool allow_mailto = false);

// Opens a link in the desktop's default handler; a refused link is not opened and the user
// hears "Sorry, this link can not be opened here." Returns whether it was handed on.
bool open_url(const std::string& url, bool allow_mailto = false);

class RecordingShell : public Shell {
 public:
  bool open_checked_url(const std::string& url) override;
  bool spawn(const std::vector<std::string>& argv) override;
  void set_clipboard(const std::string& text) override;
  std::vector<std::string> opened() const;
  std::vector<std::vector<std::string>> spawned() const;
  std::string clipboard() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> opened_;
  std::vector<std::vector<std::string>> spawned_;
  std::string clipboard_;
};

}  // namespace platform
