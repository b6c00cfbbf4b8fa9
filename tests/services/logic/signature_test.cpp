/*
 * Checks a signature over a file on disk against one made in memory from the same bytes. The
 * fixture writes the file before each test and removes it afterwards; the refusals then vary the
 * signature, the key or the path while the rest stays valid.
 */
#include "services/logic/signature.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "test_keys.h"

namespace {

namespace fs = std::filesystem;

class Signature : public testing::Test {
 protected:
  void SetUp() override {
    path_ = fs::temp_directory_path() / ("olvo-signature-" + std::to_string(::getpid()));
    // The temporary stream closes at the end of this statement, so the bytes are on disk before a
    // test reads them.
    std::ofstream(path_, std::ios::binary) << bytes_;
  }
  void TearDown() override { fs::remove(path_); }

  // 3004 bytes with a NUL near the end: reading that stopped at the NUL would miss "end" and the
  // good signature would fail.
  const std::string bytes_ = std::string(3000, 'x') + std::string(1, '\0') + "end";
  test_keys::KeyPair key_ = test_keys::make_key_pair();
  fs::path path_;
};

TEST_F(Signature, OnlyTheSignatureOfTheWholeFileByTheConfiguredKeyVerifies) {
  const std::string good = key_.sign(bytes_);
  EXPECT_TRUE(services::verify_signature(path_, good, key_.public_base64));

  std::string flipped = good;
  // Flips one bit and keeps the length, so the refusal can't come from a size check.
  flipped[10] ^= 1;
  const test_keys::KeyPair other = test_keys::make_key_pair();
  struct Case {
    const char* why;
    std::string signature;
    std::string key;
  };
  // "aGk=" is valid base64 but decodes to two bytes, where an Ed25519 public key has 32.
  const Case cases[] = {
      {"a changed signature", flipped, key_.public_base64},
      {"another signer", other.sign(bytes_), key_.public_base64},
      {"another file's signature", key_.sign(bytes_ + "!"), key_.public_base64},
      {"no signature", "", key_.public_base64},
      {"a cut signature", good.substr(0, 63), key_.public_base64},
      {"no key", good, ""},
      {"a key that is no base64", good, "not a key"},
      {"a key of the wrong size", good, "aGk="},
  };
  for (const auto& c : cases)
    EXPECT_FALSE(services::verify_signature(path_, c.signature, c.key)) << c.why;
  EXPECT_FALSE(services::verify_signature(path_.string() + ".missing", good, key_.public_base64));
}

}  // namespace
