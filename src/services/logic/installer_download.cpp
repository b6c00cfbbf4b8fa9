/*
 * Downloads an installer package to a .part file, checks it and moves it to its final name.
 * download_installer drives the steps in order: receive_installer streams the body through
 * FileSink, then the separate signature is fetched and verified, then dpkg-deb is asked for the
 * package's version, and the rename comes last. DownloadSlots is shared with whoever watches the
 * download: cancel is read here, while is_there_an_update carries the running byte count and
 * finally the end code. Any end but completion removes the .part file.
 */
#include "services/logic/installer_download.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string_view>

#include "reddit/http.h"
#include "services/logic/signature.h"

namespace services {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kChunk = 1024 * 1024;  // written a mebibyte at a time
constexpr std::size_t kSignatureSize = 64;
constexpr const char* kDpkgDeb = "/usr/bin/dpkg-deb";

// Writes the body into the file in whole chunks and counts it into the slots.
class FileSink : public reddit::http::BodySink {
 public:
  FileSink(fs::path path, DownloadSlots& slots) : path_(std::move(path)), slots_(slots) {
    buffer_.reserve(kChunk);
  }
  ~FileSink() override {
    if (fd_ >= 0) ::close(fd_);
  }

  bool start(long status, std::optional<std::uint64_t> length) override {
    // Refusing any other status before the open means an error page never creates or truncates the
    // file.
    if (status != 200) return false;
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
      std::cerr << "update: cannot create " << path_ << ": " << std::strerror(errno) << "\n";
      return false;
    }
    opened_ = true;
    slots_.file_size = length ? static_cast<long long>(*length) : 0;
    return true;
  }

  bool write(const char* data, std::size_t size) override {
    if (slots_.cancel) return false;
    buffer_.append(data, size);
    received_ += static_cast<long long>(size);
    // Pieces gather until a full chunk is there: with 16 KiB pieces the 64th brings 1,048,576
    // bytes and triggers a write. The count published below can therefore run ahead of what is on
    // disk.
    if (buffer_.size() >= kChunk && !flush()) return false;
    slots_.is_there_an_update = received_;
    return true;
  }

  // Writes what is buffered and closes the file; false when the disk refused.
  bool finish() {
    const bool ok = flush() && ::close(fd_) == 0;
    fd_ = -1;
    return ok;
  }

  bool opened() const { return opened_; }
  bool write_failed() const { return write_failed_; }

 private:
  bool flush() {
    std::string_view rest = buffer_;
    while (!rest.empty()) {
      const ssize_t n = ::write(fd_, rest.data(), rest.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        std::cerr << "update: cannot write " << path_ << ": " << std::strerror(errno) << "\n";
        write_failed_ = true;
        return false;
      }
      // write() may take fewer bytes than asked, so only the accepted part is dropped and the loop
      // goes on with the rest.
      rest.remove_prefix(static_cast<std::size_t>(n));
    }
    buffer_.clear();
    return true;
  }

  fs::path path_;
  DownloadSlots& slots_;
  std::string buffer_;
  long long received_ = 0;
  int fd_ = -1;
  bool opened_ = false;
  bool write_failed_ = false;
};

std::optional<std::string> fetch_signature(const std::string& url) {
  reddit::http::Transfer t;
  t.url = url;
  t.user_agent = "Olvo For Reddit";
  t.follow_redirects = true;
  t.connect_timeout_ms = 30000;
  t.timeout_ms = 30000;
  try {
    reddit::Reply reply = reddit::http::perform(t);
    // A body that is not exactly 64 bytes counts as no signature, even under status 200.
    if (reply.status != 200 || reply.body.size() != kSignatureSize) return std::nullopt;
    return std::move(reply.body);
  } catch (const std::exception& e) {
    std::cerr << "update: no signature: " << e.what() << "\n";
    return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> package_version(const fs::path& path) {
  std::error_code error;
  // Absolute, so that no file name can be read as an option.
  const std::string file = fs::absolute(path, error).string();
  if (error) return std::nullopt;
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // By its full path: a search of the caller's PATH would let any dpkg-deb found earlier on it
  // decide which version a signed package is.
  const char* argv[] = {kDpkgDeb, "--field", file.c_str(), "Version", nullptr};
  const char* envp[] = {"PATH=/usr/bin:/bin:/usr/sbin:/sbin", "LC_ALL=C", nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, kDpkgDeb, &actions, nullptr, const_cast<char* const*>(argv),
                                  const_cast<char* const*>(envp));
  // The write end is closed in the parent before the loop below; left open, it would keep read()
  // from ever seeing the end of the output.
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string text;
  if (spawned == 0) {
    char buffer[4096];
    // Reads on to the end even once the text is long enough, since a child blocked on a full pipe
    // would never exit and waitpid would hang.
    for (;;) {
      const ssize_t n = ::read(out[0], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      // A version is short; anything longer is not one.
      if (text.size() < 4096) text.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(out[0]);
  if (spawned != 0) {
    // posix_spawn returns the error number itself and need not set errno.
    std::cerr << "update: dpkg-deb cannot be started: " << std::strerror(spawned) << "\n";
    return std::nullopt;
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  if (text.empty() || text.find('\n') != std::string::npos) return std::nullopt;
  return text;
}

long long receive_installer(const InstallerDownload& what, DownloadSlots& slots,
                            const fs::path& part) {
  FileSink sink(part, slots);
  reddit::http::Transfer t;
  t.url = what.installer_url;
  t.user_agent = "Olvo For Reddit";
  t.follow_redirects = true;
  t.connect_timeout_ms = what.connect_timeout_ms;
  t.timeout_ms = 0;  // a large file on a slow line may take long; the low-speed limit guards it
  reddit::http::StreamControl control;
  control.cancel = &slots.cancel;
  control.low_speed_bytes = what.low_speed_bytes;
  control.low_speed_seconds = what.low_speed_seconds;
  try {
    const auto result = reddit::http::perform_stream(t, sink, control);
    // Cancellation is tested first because a cancelled write() also returns false and could
    // otherwise pass for a failed download. A disk error comes next for the same reason.
    if (result.end == reddit::http::StreamEnd::Cancelled || slots.cancel)
      return kDownloadCancelled;
    if (sink.write_failed()) return kWriteFailed;
    if (result.end == reddit::http::StreamEnd::Refused) return kDownloadFailed;
  } catch (const std::exception& e) {
    std::cerr << "update: download failed: " << e.what() << "\n";
    return slots.cancel ? kDownloadCancelled : kDownloadFailed;
  }
  // The last partial chunk is still in the buffer, so success is known only after this flush and
  // close.
  if (!sink.finish()) return kWriteFailed;
  return 0;
}

void download_installer(const InstallerDownload& what, DownloadSlots& slots) {
  std::error_code ignored;
  fs::create_directories(what.folder, ignored);
  const fs::path part = what.folder / (what.name + ".part");
  const fs::path final_path = what.folder / what.name;
  long long end = receive_installer(what, slots, part);
  if (end == 0) {
    const auto signature = fetch_signature(what.signature_url);
    // A cancel that came during the signature request wins over its result. The order of the tests
    // matters: dpkg-deb gets to open only a file whose signature has matched.
    if (slots.cancel) {
      end = kDownloadCancelled;
    } else if (!signature || !verify_signature(part, *signature, what.public_key)) {
      end = kUnverified;
    } else if (const auto found = package_version(part); !found || *found != what.version) {
      // Signed, but not the version announced: a replayed older package is no update.
      std::cerr << "update: the package is version " << found.value_or("(unreadable)")
                << ", not " << what.version << "\n";
      end = kUnverified;
    } else {
      std::error_code error;
      // Both names are in the same folder, so the rename puts the verified file in place in one
      // step, replacing an older one of that name.
      fs::rename(part, final_path, error);
      end = error ? kWriteFailed : kDownloadComplete;
    }
  }
  if (end != kDownloadComplete) fs::remove(part, ignored);
  // Published last, after the rename or removal, so a watcher that sees the end code finds the
  // files settled.
  slots.is_there_an_update = end;
}

}  // namespace services
