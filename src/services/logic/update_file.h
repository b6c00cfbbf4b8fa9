// The update check's request and the reading of its reply: which version the web service
// names, with its changes, and the names of that version's installer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace services {

struct UpdateFile {
  std::string version;  // never empty, at most 64 characters, no "/" and no control character
  std::string changes;  // as the service wrote them, "/" and line breaks included
};

// A reply is an update file only when it is a 200 in UTF-8 holding a "/", and the version before
// the first "/" is one that can name a file; anything else (an error page, a bare text) is none.
std::optional<UpdateFile> parse_update_file(long status, std::string_view body);

// The path of the version file on the service: "/files/update%20files/<title>%20Version.txt".
std::string update_file_path(std::string_view title);

// "<title> v<version> setup.deb": a file name with no folder in it, as the version holds no "/".
std::string installer_name(std::string_view title, std::string_view version);
// "/download.php?file=<name, percent-encoded>".
std::string download_path(std::string_view file_name);

// Asks the service at `url` for the version file (redirects followed, 30 s at most); none when
// the request fails or the reply is no update file. Never throws.
std::optional<UpdateFile> fetch_update_file(const std::string& url);

bool is_utf8(std::string_view text);

}  // namespace services
