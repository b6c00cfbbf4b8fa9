// What the account screens say when something fails, shared by adding, log-in and saving.
#pragma once

#include <wx/defs.h>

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

inline constexpr long kInfo = wxOK | wxICON_INFORMATION;

}  // namespace accounts
