// The installer download: streamed into "<name>.part" in the download folder, checked against
// its detached signature, and only then given its name. Runs on a worker; the GUI reads the
// slots.
#pragma once

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>

namespace services {

// The download state: 0 when started, then the bytes received so far, then one of these.
inline constexpr long long kDownloadComplete = -1;  // verified and in place
inline constexpr long long kWriteFailed = -2;       // the file could not be written
inline constexpr long long kDownloadFailed = -3;    // no file made, or the body did not all come
inline constexpr long long kUnverified = -4;        // the signature did not match
inline constexpr long long kDownloadCancelled = -5;

struct DownloadSlots {
  std::atomic<long long> is_there_an_update{0};
  std::atomic<long long> file_size{0};  // the Content-Length, 0 when the reply gives none
  std::atomic<bool> cancel{false};      // set by the GUI; the worker removes what it wrote
};

struct InstallerDownload {
  std::string installer_url;
  std::string signature_url;
  std::filesystem::path folder;  // the download folder, made when missing
  std::string name;              // the installer's file name, no folder in it
  std::string public_key;        // base64 of the 32-byte Ed25519 key; empty: nothing verifies
  // The version the update file announced: the package's own Version field must say the same,
  // or an older signed package could be handed over as the new one.
  std::string version;
  // A download is given up when it has not connected in this time, or when less than
  // `low_speed_bytes` a second came for `low_speed_seconds`.
  long connect_timeout_ms = 30000;
  long low_speed_bytes = 1024;
  long low_speed_seconds = 60;
};

// The receiving step alone: the body streamed into `part`. 0 when all of it was written, else
// the state it ends in (the file is then left for the caller to remove).
long long receive_installer(const InstallerDownload& what, DownloadSlots& slots,
                            const std::filesystem::path& part);

// The Version field of the Debian package at `path` (/usr/bin/dpkg-deb, started without a shell
// and found by that path alone), or nothing when it is not a package dpkg-deb can read.
std::optional<std::string> package_version(const std::filesystem::path& path);

// Downloads, verifies and renames; ends by setting the state to one of the values above. On any
// end but kDownloadComplete no file of it is left. Never throws.
void download_installer(const InstallerDownload& what, DownloadSlots& slots);

}  // namespace services
