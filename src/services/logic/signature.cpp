/*
 * Verifies a detached Ed25519 signature over a whole file, with libcrypto opened at run time. The
 * cheap checks come first: verify_signature decodes the key and compares both lengths before it
 * loads the library or opens the file. The file is then mapped and handed to OpenSSL in a single
 * call, since Ed25519 has no streaming form there. A failure at each step ends in false, so a
 * caller can't tell a bad signature from a missing library.
 */
#include "services/logic/signature.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <mutex>

namespace services {

namespace {

// The few functions of libcrypto that a check needs.
struct Crypto {
  // Each pointer's type must match OpenSSL's own declaration: the address from dlsym is cast to it
  // unchecked.
  EVP_PKEY* (*new_raw_public_key)(int type, ENGINE* e, const unsigned char* key, size_t len);
  void (*pkey_free)(EVP_PKEY* key);
  EVP_MD_CTX* (*md_ctx_new)();
  void (*md_ctx_free)(EVP_MD_CTX* ctx);
  int (*digest_verify_init)(EVP_MD_CTX* ctx, EVP_PKEY_CTX** pctx, const EVP_MD* type,
                            ENGINE* e, EVP_PKEY* key);
  int (*digest_verify)(EVP_MD_CTX* ctx, const unsigned char* sig, size_t siglen,
                       const unsigned char* data, size_t datalen);
};

// F is deduced from the field passed in, so the cast takes that field's type and no type is
// written twice.
template <class F>
bool find(void* library, const char* name, F& f) {
  f = reinterpret_cast<F>(dlsym(library, name));
  return f != nullptr;
}

// Null when the library or one of its functions is missing. The outcome is kept for the life of
// the process, so a failed load is not tried again.
const Crypto* crypto() {
  static std::once_flag once;
  static const Crypto* loaded = nullptr;
  std::call_once(once, [] {
    void* library = dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL);
    if (!library) return;
    // Static, because `loaded` keeps pointing at it after the lambda has returned.
    static Crypto c{};
    if (find(library, "EVP_PKEY_new_raw_public_key", c.new_raw_public_key) &&
        find(library, "EVP_PKEY_free", c.pkey_free) &&
        find(library, "EVP_MD_CTX_new", c.md_ctx_new) &&
        find(library, "EVP_MD_CTX_free", c.md_ctx_free) &&
        find(library, "EVP_DigestVerifyInit", c.digest_verify_init) &&
        find(library, "EVP_DigestVerify", c.digest_verify))
      loaded = &c;  // never unloaded: other parts of the process may use it too
  });
  return loaded;
}

// The file's bytes, mapped rather than read: an installer may be large.
class MappedFile {
 public:
  explicit MappedFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      size_ = static_cast<size_t>(st.st_size);
      // mmap refuses a length of zero, so an empty file counts as read without a mapping.
      if (size_ == 0) {
        ok_ = true;
      } else {
        // The mapping stays valid after the descriptor is closed below.
        void* p = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) {
          data_ = p;
          ok_ = true;
        }
      }
    }
    ::close(fd);
  }
  ~MappedFile() {
    if (data_) munmap(data_, size_);
  }
  // A copy would unmap the same pages a second time.
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  bool ok() const { return ok_; }
  const unsigned char* data() const {
    // Gives an empty file a non-null address to go with its size of 0.
    static const unsigned char empty = 0;
    return data_ ? static_cast<const unsigned char*>(data_) : &empty;
  }
  size_t size() const { return size_; }

 private:
  void* data_ = nullptr;
  size_t size_ = 0;
  bool ok_ = false;
};

int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::optional<std::string> decode_base64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    // "=" is accepted only in the last group, at its third or fourth place.
    const bool last = i + 4 == text.size();
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text[i + k];
      if (c == '=' && last && k >= 2) {
        v[k] = 0;
        ++pad;
        continue;
      }
      if (pad > 0) return std::nullopt;  // data after padding
      v[k] = base64_value(c);
      if (v[k] < 0) return std::nullopt;
    }
    // Four 6-bit values make 24 bits, or three bytes. "TWE=" gives 19, 22, 4 and 0, so 0x4d6100;
    // with one pad only 0x4d and 0x61 are kept: "Ma".
    const unsigned bits = (unsigned(v[0]) << 18) | (unsigned(v[1]) << 12) |
                          (unsigned(v[2]) << 6) | unsigned(v[3]);
    out.push_back(static_cast<char>(bits >> 16));
    if (pad < 2) out.push_back(static_cast<char>((bits >> 8) & 0xff));
    if (pad < 1) out.push_back(static_cast<char>(bits & 0xff));
  }
  return out;
}

bool verify_signature(const std::filesystem::path& file, std::string_view signature,
                      std::string_view public_key_base64) {
  const auto key = decode_base64(public_key_base64);
  if (!key || key->size() != 32 || signature.size() != 64) return false;
  const Crypto* c = crypto();
  if (!c) return false;
  MappedFile bytes(file);
  if (!bytes.ok()) return false;

  // Declared before the context, so the key is freed after the context that uses it.
  std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> pkey(
      c->new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                            reinterpret_cast<const unsigned char*>(key->data()), key->size()),
      c->pkey_free);
  if (!pkey) return false;
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(c->md_ctx_new(), c->md_ctx_free);
  if (!ctx) return false;
  // Ed25519 hashes inside the signature scheme: no digest is named.
  if (c->digest_verify_init(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) return false;
  // Only 1 means a match; OpenSSL returns 0 or a negative number otherwise.
  return c->digest_verify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                          signature.size(), bytes.data(), bytes.size()) == 1;
}

}  // namespace services
