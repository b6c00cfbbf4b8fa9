// A throw-away Ed25519 key pair made for one test, and signatures made with it.
#pragma once

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace test_keys {

struct KeyPair {
  // Shared, so copies of a pair use one key, freed with the last of them.
  std::shared_ptr<EVP_PKEY> key;
  std::string public_base64;

  std::string sign(const std::string& bytes) const {
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // An Ed25519 signature is always 64 bytes, so the buffer needs no size query first.
    std::string signature(64, '\0');
    size_t size = signature.size();
    // No digest is named because Ed25519 does its own hashing; OpenSSL accepts it only through the
    // one-shot call, not in updates.
    if (EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) != 1)
      throw std::runtime_error("signing failed");
    return signature;
  }
};

inline KeyPair make_key_pair() {
  EVP_PKEY* raw = nullptr;
  std::unique_ptr<EVP_PKEY_CTX, void (*)(EVP_PKEY_CTX*)> ctx(
      EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), EVP_PKEY_CTX_free);
  if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &raw) != 1)
    throw std::runtime_error("no key pair");
  // The pair takes ownership of the raw key here; the raw pointer stays usable below because the
  // pair is still alive.
  KeyPair pair{std::shared_ptr<EVP_PKEY>(raw, EVP_PKEY_free), {}};
  unsigned char pub[32];
  size_t size = sizeof pub;
  EVP_PKEY_get_raw_public_key(raw, pub, &size);
  // 32 bytes encode to 44 characters and a closing NUL, which fits and lets the text be read as a
  // C string.
  unsigned char text[64] = {0};
  EVP_EncodeBlock(text, pub, 32);
  pair.public_base64 = reinterpret_cast<const char*>(text);
  return pair;
}

}  // namespace test_keys
