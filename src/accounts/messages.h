// What the account screens say when something fails, shared by adding, log-in and saving.
#pragma once

#include <wx/defs.h>

#include <string>
#include <string_view>

namespace accounts {

inline constexpr const char* kLoginFailed =
    "An error occurred while logging in. If this error continues, please delete your settings "
    "file and then try again.";
inline constexpr const char* kSaveFailed =
    "Something went wrong while saving your account and settings! this usually occurs if you've "
    "put the portable version in a location that it can not write too, or if your hard drive is "
    "full.";
inline constexpr const char* kSslFailed =
    "An SSL error cropped up during log in, please ensure that your certificate setup is correct "
    "then try again.";

// The account file named `name` could not be read or decoded; the file is left as it is.
inline std::string damaged_account_text(std::string_view name) {
  return "I couldn't load the account " + std::string(name) +
         ", because its account file is damaged or can't be read. I've left the file as it is. "
         "You can choose another account, or add this account again to replace the file.";
}

inline constexpr long kInfo = wxOK | wxICON_INFORMATION;

}  // namespace accounts
