// Service addresses and credentials, read once at start from olvo.json.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

struct Config {
  std::string reddit_web_root = "https://www.reddit.com";
  std::string reddit_api_root = "https://oauth.reddit.com";
  std::string client_id;
  std::string client_secret;  // may be empty (Reddit's installed-app type)
  std::string redirect_uri;
  std::string service_root;   // the program's own web service; empty means none
  // Base64 of the Ed25519 public key that signs the program's installers; empty: no installer
  // is ever accepted.
  std::string update_public_key;
  // The chat service (https, or http to a loopback host); empty means no chat.
  std::string chat_url;
  // The public web host of the social network whose post links the program can expand.
  std::string post_fetch_host = "twitter.com";
};

struct ConfigLoad {
  Config config;
  std::string path;   // the file read, empty when none was found
  std::string error;  // a message for the user naming the file; empty when all went well
};

// The file to read: $OLVO_CONFIG when set, else olvo.json in the working folder, else
// $XDG_CONFIG_HOME/olvo/olvo.json (default ~/.config). Empty when none of them exists.
std::string find_config_file();

// A configuration holds a few addresses: anything bigger is not one.
inline constexpr std::size_t kMaxConfigBytes = 1024 * 1024;

// Reads one file. A missing file gives the defaults without an error; a file that cannot be
// read (a folder, a read error, more than kMaxConfigBytes, not UTF-8) or is not a JSON object
// of texts gives the defaults and an error message naming the file. Never throws.
ConfigLoad load_config_file(const std::string& path);

// Parses the text of a configuration file; throws std::runtime_error with a readable reason.
Config parse_config(const std::string& json_text);

// The configuration of this run: found and read on first use. A bad file is reported once on
// standard error; the message stays available through config_error() so start-up can show it.
const Config& config();
const std::string& config_error();

// Forgets what was read, so that the next use finds and reads the file again.
void reload_config();

// Replaces the configuration of this run (tests point it at loopback servers).
void set_config(const Config& config);

}  // namespace platform
