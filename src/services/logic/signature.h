// Checks that a downloaded installer is the one the program's maker signed: a detached Ed25519
// signature of the file's bytes against the public key of the configuration. OpenSSL's libcrypto
// is opened only when a file is checked, so that no start of the program loads it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace services {

// True only when `signature` (64 bytes) is a valid Ed25519 signature of the whole file by the
// key whose 32 bytes `public_key_base64` holds. No key, a bad key, an unreadable file or a
// missing library: false.
bool verify_signature(const std::filesystem::path& file, std::string_view signature,
                      std::string_view public_key_base64);

// Strict base64 (padding required, no blanks); none for anything else.
std::optional<std::string> decode_base64(std::string_view text);

}  // namespace services
