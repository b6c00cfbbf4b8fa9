// The files of the data folder: account files, the automatic log-in file and the account list.
#pragma once

#include <filesystem>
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
