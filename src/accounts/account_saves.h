// Saving account files from the GUI thread: at once, or with the wait for the disk on a worker.
#pragma once

#include <filesystem>
#include <functional>

#include "accounts/logic/pickle.h"

namespace accounts {

// Writes the account file now, as write_account_file does, after any save of it still on its
// way (which then never overwrites this one). Throws std::system_error on failure.
void save_account_now(const std::filesystem::path& file, const pickle::Value& record);

// Writes the record to its temporary file now, throwing as save_account_now does when that
// fails, and leaves flushing it to disk and putting it in place to a worker, so that the user
// does not wait for the disk. The process does not end before that is done, and a later save
// of the same file is never overwritten by it. Should the worker fail, `failed` runs on the
// GUI thread.
void save_account_soon(const std::filesystem::path& file, const pickle::Value& record,
                       std::function<void()> failed);

}  // namespace accounts
