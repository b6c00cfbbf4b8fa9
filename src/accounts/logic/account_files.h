// The files of the data folder: account files, the automatic log-in file and the account list.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accounts/logic/pickle.h"

namespace accounts {

namespace fs = std::filesystem;

inline constexpr std::string_view kAutologinFile = "autologin.dat";

// The account name of a Reddit user: the user name without \ / * ? : " < > |.
std::string account_name(std::string_view user_name);

// <folder>/<account name>.dat
fs::path account_file(const fs::path& folder, std::string_view name);

// The names of the account files in `folder` (regular *.dat files other than autologin.dat),
// in alphabetical order, without ".dat". A missing folder gives none.
std::vector<std::string> list_accounts(const fs::path& folder);

// Reads and decodes an account file. Throws std::system_error when it cannot be read, and
// pickle::Error when it does not decode.
pickle::Value read_account_file(const fs::path& file);

// Writes `record` as a protocol 4 pickle: to a temporary file beside `file`, readable by the
// owner only, flushed to disk and renamed over `file`, so a failed save leaves the old file
// whole. The folder is made owner-only as well. Throws std::system_error on failure.
void write_account_file(const fs::path& file, const pickle::Value& record);

// write_account_file in its two steps, so that the slow one can run on another thread. Made,
// it has written the whole record to its temporary file (what fails for a folder that cannot
// be written, a full disk, or a folder standing where the file should go, fails here);
// commit() flushes it to disk and renames it over the file. Until then the old file stays
// whole; one dropped uncommitted removes its temporary.
class StagedSave {
 public:
  StagedSave(const fs::path& file, const pickle::Value& record);  // throws std::system_error
  ~StagedSave();
  StagedSave(const StagedSave&) = delete;
  StagedSave& operator=(const StagedSave&) = delete;

  const fs::path& file() const { return file_; }
  // Throws std::system_error; the temporary is gone afterwards either way.
  void commit();

 private:
  void drop();
  fs::path file_;
  std::string temporary_;
  int fd_ = -1;
};

// Saves of account files that finish on other threads, kept in the order they were made: a
// save is committed only when no later save of the same file has been committed first, so a
// slow earlier save never puts older settings over newer ones. Commits run one at a time.
class SaveOrder {
 public:
  // The number of a save staged now; later saves get higher numbers. Any thread.
  std::uint64_t next();
  // Commits `save`, numbered `number`, or drops it when a later save of its file has been
  // committed already (false then). Any thread; throws what StagedSave::commit throws.
  bool commit(StagedSave& save, std::uint64_t number);

 private:
  std::mutex mutex_;
  std::uint64_t last_ = 0;
  std::map<fs::path, std::uint64_t> committed_;
};

// Removes what an interrupted save left in `folder`: the hidden temporaries that
// write_account_file names ".<file>.dat.XXXXXX", each a whole record with its token. Only
// regular files of exactly that shape go; anything else stays. Call it before any save can run.
// Returns how many were removed; a file that cannot be removed is skipped.
std::size_t remove_stale_temporaries(const fs::path& folder);

// The account named by autologin.dat, trimmed of white space; none when the file is missing,
// unreadable or blank.
std::optional<std::string> read_autologin(const fs::path& folder);
// Whether autologin.dat names exactly `account` (letter case counts).
bool autologin_names(const fs::path& folder, std::string_view account);
// Writes `account` as the whole content of autologin.dat (no line end). Throws on failure.
void write_autologin(const fs::path& folder, std::string_view account);
// Removes autologin.dat when present. Throws std::filesystem::filesystem_error on failure.
void remove_autologin(const fs::path& folder);

}  // namespace accounts
