/*
 * Covers the steps of an update check that need no network: splitting the server's reply into
 * version and changes, building the request paths and installer name, and decoding base64. The
 * parser's rules carry over to the names, since the version it accepts becomes part of the
 * installer's file name.
 */
#include "services/logic/update_file.h"

#include <gtest/gtest.h>

#include "services/logic/signature.h"

namespace {

using services::parse_update_file;

TEST(UpdateFile, OnlyA200InUtf8WithAFileNameVersionIsAnUpdate) {
  struct Case {
    const char* why;
    long status;
    std::string body;
    const char* version;  // null: no update file
    const char* changes;
  };
  // One character over the limit; dropping the first gives the 64 that are still accepted.
  const std::string long_version(65, '1');
  // The refused bytes each break UTF-8 in another way: E9 alone is a Latin-1 letter, ED A0 80
  // encodes the surrogate U+D800, C0 AF is a two-byte form of "/", and E2 82 lacks its third byte.
  const Case cases[] = {
      {"split at the first slash", 200, "2.0/Fixes a/b\nand more", "2.0", "Fixes a/b\nand more"},
      {"nothing trimmed", 200, " 2.0 / x ", " 2.0 ", " x "},
      {"empty changes", 200, "2.0/", "2.0", ""},
      {"UTF-8 changes", 200, "2.0/caf\xc3\xa9", "2.0", "caf\xc3\xa9"},
      {"an error page", 404, "2.0/Not found", nullptr, nullptr},
      {"no slash", 200, "2.0 Fixes", nullptr, nullptr},
      {"invalid UTF-8", 200, "2.0/caf\xe9", nullptr, nullptr},
      {"a surrogate", 200, "2.0/\xed\xa0\x80", nullptr, nullptr},
      {"an overlong form", 200, "2.0/\xc0\xaf", nullptr, nullptr},
      {"a cut sequence", 200, "2.0/\xe2\x82", nullptr, nullptr},
      {"empty version", 200, "/Fixes", nullptr, nullptr},
      {"a version with a line break", 200, "2.0\n/x", nullptr, nullptr},
      {"a version too long", 200, long_version + "/x", nullptr, nullptr},
      {"a version at the limit", 200, long_version.substr(1) + "/x", nullptr, "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const auto file = parse_update_file(c.status, c.body);
    // The changes decide what is expected: null means the reply is refused. A null version beside
    // non-null changes means accepted, with the version not compared, as in the case at the limit.
    if (!c.changes) {
      EXPECT_FALSE(file);
      continue;
    }
    ASSERT_TRUE(file);
    if (c.version) {
      EXPECT_EQ(file->version, c.version);
    }
    EXPECT_EQ(file->changes, c.changes);
  }
}

TEST(UpdateFile, RequestPathsAreEncodedAndTheInstallerStaysInItsFolder) {
  EXPECT_EQ(services::update_file_path("Olvo For Reddit"),
            "/files/update%20files/Olvo%20For%20Reddit%20Version.txt");
  EXPECT_EQ(services::installer_name("Olvo For Reddit", "2.0"), "Olvo For Reddit v2.0 setup.deb");
  EXPECT_EQ(services::download_path("Olvo For Reddit v2.0 setup.deb"),
            "/download.php?file=Olvo%20For%20Reddit%20v2.0%20setup.deb");
  // A version never holds a "/", so ".." names a file, not a folder step.
  const auto file = parse_update_file(200, "../../x/y");
  // The split is at the first slash, so the version is ".." and the changes are "../x/y".
  ASSERT_TRUE(file);
  EXPECT_EQ(services::installer_name("T", file->version), "T v.. setup.deb");
}

// Four characters give three bytes, or two with one "=". Missing padding, padding in the middle,
// blanks, data after the padding and foreign characters are each refused, not skipped.
TEST(UpdateFile, Base64IsDecodedStrictly) {
  EXPECT_EQ(services::decode_base64("aGk="), "hi");
  EXPECT_EQ(services::decode_base64("aGkh"), "hi!");
  EXPECT_EQ(services::decode_base64(""), "");
  for (const char* bad : {"aGk", "aG=k", "a Gk=", "aGk=aGk=", "aGk*", "a==="})
    EXPECT_FALSE(services::decode_base64(bad)) << bad;
}

}  // namespace
