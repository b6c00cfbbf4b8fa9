/*
 * Finds the configuration file, checks and parses it, and keeps one result for the whole process
 * behind a mutex. The first call of config() or config_error() loads it: the file is located, read
 * within a size limit, checked as UTF-8 and only then parsed as JSON. A failure on that path
 * becomes a message beside the default values. reload_config() makes the next use load again,
 * while set_config() puts values in place without a file.
 */
#include "platform/config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

#include "platform/folders.h"

namespace platform {
namespace fs = std::filesystem;

std::string find_config_file() {
  // A path named here wins even if no such file exists, so that load_config_file can report it as
  // missing. An empty variable counts as unset.
  if (const char* named = std::getenv("OLVO_CONFIG"); named && *named) return named;
  // With an error code, a path that cannot be examined counts as absent instead of throwing.
  std::error_code ec;
  if (fs::is_regular_file("olvo.json", ec)) return "olvo.json";
  fs::path user = user_config_dir() / "olvo" / "olvo.json";
  if (fs::is_regular_file(user, ec)) return user.string();
  return {};
}

// Unknown keys are ignored and absent ones keep their defaults. The messages thrown are worded to
// follow "was ignored because" in load_config_file. Every trailing slash is cut from a root, so
// "root//" becomes "root".
Config parse_config(const std::string& json_text) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(json_text);
  } catch (const nlohmann::json::parse_error& e) {
    throw std::runtime_error("it is not valid JSON (" + std::string(e.what()) + ")");
  }
  if (!doc.is_object()) throw std::runtime_error("it does not hold a JSON object");
  Config c;
  // The table points into c, so the loop below writes straight to the fields; a new text setting
  // needs a row here.
  const std::pair<const char*, std::string*> fields[] = {
      {"reddit_web_root", &c.reddit_web_root}, {"reddit_api_root", &c.reddit_api_root},
      {"client_id", &c.client_id},             {"client_secret", &c.client_secret},
      {"redirect_uri", &c.redirect_uri},       {"service_root", &c.service_root},
      {"update_public_key", &c.update_public_key}, {"chat_url", &c.chat_url},
      {"post_fetch_host", &c.post_fetch_host}};
  for (auto& [key, target] : fields) {
    auto it = doc.find(key);
    // Null keeps the default, whereas an empty text replaces it.
    if (it == doc.end() || it->is_null()) continue;
    if (!it->is_string()) throw std::runtime_error(std::string("\"") + key + "\" is not a text");
    *target = it->get<std::string>();
  }
  // Roots are joined with paths that start with "/".
  for (std::string* root :
       {&c.reddit_web_root, &c.reddit_api_root, &c.service_root, &c.chat_url}) {
    while (!root->empty() && root->back() == '/') root->pop_back();
  }
  return c;
}

namespace {

// Whatever the file holds, the message must be text a dialog can show: bytes that are not
// well-formed UTF-8 (in a path or a parser's quote of the file) become U+FFFD.
std::string readable(std::string_view bytes, bool* valid = nullptr) {
  std::string out;
  out.reserve(bytes.size());
  bool all_valid = true;
  // Each turn consumes either one whole well-formed character or a single bad byte.
  for (size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    // Length 0 marks a byte that cannot start a character: a continuation byte, C0 or C1 (overlong
    // forms only), or anything above F4.
    size_t length = lead < 0x80                    ? 1
                    : lead >= 0xC2 && lead <= 0xDF ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 0;
    if (length > 1 && i + length <= bytes.size()) {
      const auto second = static_cast<unsigned char>(bytes[i + 1]);
      // The second byte's range rules out overlong forms, surrogates and code points past
      // U+10FFFF; the others only have to be continuation bytes.
      const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
      // For example, ED A0 80 would be a surrogate: A0 is above the 9F allowed after ED, so it is
      // rejected. The two bytes left cannot start a character either, and the output holds three
      // U+FFFD.
      const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
      bool ok = second >= low && second <= high;
      for (size_t k = 2; ok && k < length; ++k)
        ok = (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80;
      if (!ok) length = 0;
    } else if (length > 1) {
      // The sequence is cut off by the end of the input.
      length = 0;
    }
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      all_valid = false;
      // Only the lead byte is skipped, so a good character after it survives: C3 41 gives U+FFFD
      // and then "A".
      ++i;
    } else {
      out.append(bytes.substr(i, length));
      i += length;
    }
  }
  if (valid) *valid = all_valid;
  return out;
}

// Reads the whole file into `text`, or returns why it was not read. Never blocks on a pipe
// and never reads more than the limit allows.
std::string read_whole(const std::string& path, std::string& text) {
  // Without O_NONBLOCK, opening a pipe that has no writer would wait here, before the file type
  // can be checked. O_CLOEXEC keeps the descriptor from programs started later.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::string("it could not be opened (") + std::strerror(errno) + ")";
  // Closes the descriptor on every return below, and also if growing the text throws.
  struct CloseFd {
    int fd;
    ~CloseFd() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  // Asking the open descriptor, not the path, means the file checked is the one that is read.
  if (::fstat(fd, &info) != 0)
    return std::string("it could not be read (") + std::strerror(errno) + ")";
  if (S_ISDIR(info.st_mode)) return "it is a folder, not a file";
  if (!S_ISREG(info.st_mode)) return "it is not a regular file";
  const std::string too_big = "it is larger than 1 MB";
  if (static_cast<unsigned long long>(info.st_size) > kMaxConfigBytes) return too_big;
  text.resize(static_cast<size_t>(info.st_size));
  size_t got = 0;
  // A 100-byte file fills the text in one read; the text then grows to 4196 bytes, the next read
  // returns 0, and the resize after the loop cuts it back to 100.
  for (;;) {
    // One byte past what the size promised, to see a file that grew since.
    if (got == text.size()) {
      if (text.size() > kMaxConfigBytes) return too_big;
      // The cap lies one byte past the limit: a file of exactly the limit ends with that byte
      // unused, while a longer one fills it and is refused on the next turn.
      text.resize(std::min(text.size() + 4096, kMaxConfigBytes + 1));
    }
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    // A signal interrupted the read before any data came, so it is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::string("it could not be read (") + std::strerror(errno) + ")";
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  text.resize(got);
  return {};
}

}  // namespace

ConfigLoad load_config_file(const std::string& path) {
  ConfigLoad out;
  // An empty path is how find_config_file says that it found nothing, which is no error.
  if (path.empty()) return out;
  const std::string shown = readable(path);
  std::error_code ec;
  // A symbolic link whose target is gone does not count as existing, but it goes on to read_whole
  // and is reported as a file that could not be opened.
  if (!fs::exists(path, ec) && !fs::is_symlink(path, ec)) {
    // Only a file named on purpose is worth a word when it is not there.
    if (const char* named = std::getenv("OLVO_CONFIG"); named && path == named) {
      out.error = "The configuration file " + shown + " does not exist; using the defaults.";
    }
    return out;
  }
  // Set before reading, so the path is reported even when the file is then ignored.
  out.path = path;
  auto ignored = [&](const std::string& reason) {
    out.config = Config{};
    out.error = "The configuration file " + shown + " was ignored because " + reason +
                "; using the defaults.";
  };
  try {
    std::string text;
    if (std::string why = read_whole(path, text); !why.empty()) {
      ignored(why);
      return out;
    }
    bool valid = true;
    // Only the verdict is wanted here; the repaired copy is dropped, because a damaged file is
    // refused and not mended.
    readable(text, &valid);
    if (!valid) {
      ignored("it is not UTF-8 text");
      return out;
    }
    out.config = parse_config(text);
  } catch (const std::exception& e) {
    ignored(readable(e.what()));
  }
  return out;
}

namespace {
// Guards the three variables below.
std::mutex config_mutex;
bool config_loaded = false;
Config current_config;
std::string current_error;

// The caller must hold config_mutex. The flag is set before loading, so a bad file is not read and
// reported again at every use.
void ensure_loaded() {
  if (config_loaded) return;
  config_loaded = true;
  ConfigLoad load;
  try {
    load = load_config_file(find_config_file());
  } catch (const std::exception& e) {  // out of memory, or a path the system refuses
    load.error =
        std::string("The configuration could not be read (") + e.what() + "); using the defaults.";
  }
  current_config = load.config;
  current_error = load.error;
  if (!current_error.empty()) std::cerr << current_error << std::endl;
}
}  // namespace

const Config& config() {
  std::lock_guard lock(config_mutex);
  ensure_loaded();
  return current_config;
}

// Loads the file too if nothing has yet, so the answer does not depend on config() having been
// called first.
const std::string& config_error() {
  std::lock_guard lock(config_mutex);
  ensure_loaded();
  return current_error;
}

// Only the flag changes; the old values stay stored until the next use replaces them.
void reload_config() {
  std::lock_guard lock(config_mutex);
  config_loaded = false;
}

void set_config(const Config& config) {
  std::lock_guard lock(config_mutex);
  // Marked as loaded so that the next use does not read the file over these values.
  config_loaded = true;
  current_config = config;
  current_error.clear();
}

}  // namespace platform
