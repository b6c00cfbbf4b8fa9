#include "services/logic/installer_download.h"

#include <fcntl.h>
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
    if (reply.status != 200 || reply.body.size() != kSignatureSize) return std::nullopt;
    return std::move(reply.body);
  } catch (const std::exception& e) {
    std::cerr << "update: no signature: " << e.what() << "\n";
    return std::nullopt;
  }
}

}  // namespace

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
    if (result.end == reddit::http::StreamEnd::Cancelled || slots.cancel)
      return kDownloadCancelled;
    if (sink.write_failed()) return kWriteFailed;
    if (result.end == reddit::http::StreamEnd::Refused) return kDownloadFailed;
  } catch (const std::exception& e) {
    std::cerr << "update: download failed: " << e.what() << "\n";
    return slots.cancel ? kDownloadCancelled : kDownloadFailed;
  }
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
    if (slots.cancel) {
      end = kDownloadCancelled;
    } else if (!signature || !verify_signature(part, *signature, what.public_key)) {
      end = kUnverified;
    } else {
      std::error_code error;
      fs::rename(part, final_path, error);
      end = error ? kWriteFailed : kDownloadComplete;
    }
  }
  if (end != kDownloadComplete) fs::remove(part, ignored);
  slots.is_there_an_update = end;
}

}  // namespace services
