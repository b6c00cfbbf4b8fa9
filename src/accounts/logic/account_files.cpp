/*
 * Keeps each account as a pickled .dat file that is replaced by rename, so a reader finds either
 * the old record or the new one. Constructing a StagedSave writes the temporary and its commit
 * moves it into place; SaveOrder puts numbers and one mutex around those commits so that threads
 * cannot set an older record over a newer one. The automatic log-in file is plain text and is
 * written directly.
 */
#include "accounts/logic/account_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <system_error>

#include "text/strings.h"

namespace accounts {
namespace {

// An account file is a few kilobytes; refusing huge ones keeps a wrong file from filling memory.
constexpr std::uintmax_t kMaxAccountFile = 16u << 20;

[[noreturn]] void throw_errno(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

std::string read_whole(const fs::path& file, std::uintmax_t limit) {
  std::ifstream in(file, std::ios::binary);
  if (!in)
    throw std::system_error(errno ? errno : ENOENT, std::generic_category(),
                            "cannot open " + file.string());
  std::string data;
  char buf[8192];
  // The last, short block makes read() fail but still leaves its bytes counted. A 10,000-byte file
  // gives 8192, then 1808 through the gcount test, then 0, which ends the loop.
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    data.append(buf, static_cast<std::size_t>(in.gcount()));
    if (data.size() > limit)
      throw std::system_error(std::make_error_code(std::errc::file_too_large), file.string());
  }
  if (in.bad())
    throw std::system_error(EIO, std::generic_category(), "cannot read " + file.string());
  return data;
}

void write_fd(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw_errno("write");
    }
    // write() may take fewer bytes than offered, so the loop goes on with the remainder.
    data.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::string account_name(std::string_view user_name) {
  std::string out;
  for (char c : user_name)
    if (std::string_view("\\/*?:\"<>|").find(c) == std::string_view::npos) out += c;
  return out;
}

fs::path account_file(const fs::path& folder, std::string_view name) {
  return folder / (std::string(name) + ".dat");
}

std::vector<std::string> list_accounts(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    std::error_code type_ec;
    // A file called just ".dat" has four characters and would give an empty account name.
    if (file.size() <= 4 || !file.ends_with(".dat") || file == kAutologinFile ||
        !it->is_regular_file(type_ec))
      continue;
    names.push_back(file.substr(0, file.size() - 4));
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const auto la = text::lower(a), lb = text::lower(b);
    // Names differing only in case, such as "Bob" and "bob", fall back to a plain comparison, so
    // their order does not depend on the directory's.
    return la != lb ? la < lb : a < b;
  });
  return names;
}

pickle::Value read_account_file(const fs::path& file) {
  return pickle::loads(read_whole(file, kMaxAccountFile));
}

void write_account_file(const fs::path& file, const pickle::Value& record) {
  StagedSave(file, record).commit();
}

StagedSave::StagedSave(const fs::path& file, const pickle::Value& record) : file_(file) {
  // Encoded before the disk is touched, so a record that cannot be encoded leaves nothing behind.
  const std::string data = pickle::dumps(record);
  fs::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  // The folder holds refresh tokens: nobody else needs to list it. A folder we may not change
  // (not ours) is left as it is; the file itself is still private.
  ::chmod(folder.c_str(), S_IRWXU);
  // The rename would fail on it later, when nobody is waiting to hear why.
  struct stat there {};
  if (::stat(file.c_str(), &there) == 0 && S_ISDIR(there.st_mode))
    throw std::system_error(EISDIR, std::generic_category(), "cannot replace " + file.string());

  // The temporary sits in the target's own folder because rename() cannot cross file systems.
  // mkstemp writes the chosen letters over the X's, so temporary_ then holds the real name.
  temporary_ = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
  fd_ = ::mkstemp(temporary_.data());  // created with mode 0600
  if (fd_ < 0) {
    temporary_.clear();
    throw_errno("cannot create a file in " + folder.string());
  }
  try {
    write_fd(fd_, data);
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the cleanup is done
    // by hand.
    drop();
    throw;
  }
}

StagedSave::~StagedSave() { drop(); }

// Can be called repeatedly: the descriptor and the name are reset, so a second call does nothing.
void StagedSave::drop() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

void StagedSave::commit() {
  if (fd_ < 0) throw std::system_error(EBADF, std::generic_category(), "save already finished");
  // The data must reach the disk before the rename, or a power cut could leave the new name on an
  // incomplete file.
  if (::fsync(fd_) != 0) {
    // Kept aside because the close and unlink in drop() may change errno.
    const int err = errno;
    drop();
    throw std::system_error(err, std::generic_category(), "fsync");
  }
  const int closed = ::close(fd_);
  // Reset even when close fails, since closing the number again could hit a descriptor another
  // thread has just opened.
  fd_ = -1;
  if (closed != 0) {
    const int err = errno;
    drop();
    throw std::system_error(err, std::generic_category(), "close");
  }
  if (::rename(temporary_.c_str(), file_.c_str()) != 0) {
    const int err = errno;
    drop();
    throw std::system_error(err, std::generic_category(), "cannot replace " + file_.string());
  }
  // After the rename the temporary name is gone; clearing it leaves the destructor nothing to
  // unlink.
  temporary_.clear();
}

std::uint64_t SaveOrder::next() {
  std::lock_guard lock(mutex_);
  return ++last_;
}

// If saves 4 and 5 of one file are staged and 5 commits first, 4 finds 5 recorded and returns
// false. A file not seen before starts at 0, below the first number, 1. A commit that throws
// leaves the recorded number alone. Files are told apart by path as given, so callers must spell
// it the same way.
bool SaveOrder::commit(StagedSave& save, std::uint64_t number) {
  std::lock_guard lock(mutex_);
  std::uint64_t& newest = committed_[save.file()];
  if (number < newest) return false;  // its temporary goes with it
  save.commit();
  newest = number;
  return true;
}

namespace {

// mkstemp's six characters are letters and digits.
bool is_save_temporary(std::string_view file) {
  constexpr std::string_view kEnd = ".dat.";
  constexpr std::size_t kRandom = 6;
  // The shortest match has 13 characters, as in ".b.dat.a1B2c3": a dot, one for the name, five for
  // ".dat." and six random ones.
  if (file.size() < 1 + 1 + kEnd.size() + kRandom || file.front() != '.') return false;
  const std::string_view random = file.substr(file.size() - kRandom);
  for (char c : random)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return file.substr(file.size() - kRandom - kEnd.size(), kEnd.size()) == kEnd;
}

}  // namespace

std::size_t remove_stale_temporaries(const fs::path& folder) {
  std::size_t removed = 0;
  std::error_code ec;
  std::vector<fs::path> found;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    // symlink_status does not follow links, so a link with a matching name is left alone. Matches
    // are removed after the scan, not while the iterator is still walking the folder.
    if (is_save_temporary(it->path().filename().string()) &&
        it->symlink_status(type_ec).type() == fs::file_type::regular)
      found.push_back(it->path());
  }
  for (const auto& file : found) {
    std::error_code remove_ec;
    if (fs::remove(file, remove_ec)) ++removed;
  }
  return removed;
}

std::optional<std::string> read_autologin(const fs::path& folder) {
  std::string text;
  try {
    text = read_whole(folder / kAutologinFile, 64 * 1024);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  auto begin = std::find_if_not(text.begin(), text.end(), is_space);
  // For " bob\n" the range is 1 to 4. In blank text begin reaches the end and this falls back to
  // the start, so the test below gives none.
  auto end = std::find_if_not(text.rbegin(), text.rend(), is_space).base();
  if (begin >= end) return std::nullopt;
  return std::string(begin, end);
}

bool autologin_names(const fs::path& folder, std::string_view account) {
  auto name = read_autologin(folder);
  return name && *name == account;
}

void write_autologin(const fs::path& folder, std::string_view account) {
  const fs::path file = folder / kAutologinFile;
  // Truncating first means a shorter name leaves no tail of the previous one.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw_errno("cannot write " + file.string());
  try {
    write_fd(fd, account);
  } catch (...) {
    ::close(fd);
    throw;
  }
  // close() can report a write error that came late, so its result counts too.
  if (::close(fd) != 0) throw_errno("cannot write " + file.string());
}

void remove_autologin(const fs::path& folder) { fs::remove(folder / kAutologinFile); }

}  // namespace accounts
