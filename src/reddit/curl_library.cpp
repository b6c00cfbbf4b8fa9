/*
 * Opens libcurl at run time and fills one table with the addresses of its functions, which callers
 * then use instead of linking to them. The first call to curl_library runs load, which finds the
 * names, initialises libcurl and hands back the table. Later calls get the same pointer.
 */
#include "reddit/curl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace reddit::http {
namespace {

// F is deduced from the table field, so the cast gives the address that field's signature. Nothing
// checks it against the library: name and field must be paired by hand.
template <class F>
bool find(void* library, const char* name, F& f) {
  f = reinterpret_cast<F>(dlsym(library, name));
  return f != nullptr;
}

const CurlLibrary* load() {
  // RTLD_NOW makes unresolved functions fail here, not at a later call; RTLD_LOCAL keeps libcurl's
  // symbols out of the global scope.
  void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!library) return nullptr;
  // Static, because the returned pointer must outlive this call.
  static CurlLibrary lib{};
  // The chain stops at the first missing name, and the half-filled table is then not handed out.
  const bool all = find(library, "curl_global_init", lib.global_init) &&
                   find(library, "curl_easy_init", lib.easy_init) &&
                   find(library, "curl_easy_cleanup", lib.easy_cleanup) &&
                   find(library, "curl_easy_reset", lib.easy_reset) &&
                   find(library, "curl_easy_setopt", lib.easy_setopt) &&
                   find(library, "curl_easy_perform", lib.easy_perform) &&
                   find(library, "curl_easy_getinfo", lib.easy_getinfo) &&
                   find(library, "curl_easy_strerror", lib.easy_strerror) &&
                   find(library, "curl_slist_append", lib.slist_append) &&
                   find(library, "curl_slist_free_all", lib.slist_free_all) &&
                   find(library, "curl_mime_init", lib.mime_init) &&
                   find(library, "curl_mime_free", lib.mime_free) &&
                   find(library, "curl_mime_addpart", lib.mime_addpart) &&
                   find(library, "curl_mime_name", lib.mime_name) &&
                   find(library, "curl_mime_data", lib.mime_data) &&
                   find(library, "curl_mime_filedata", lib.mime_filedata) &&
                   find(library, "curl_mime_filename", lib.mime_filename) &&
                   find(library, "curl_mime_type", lib.mime_type) &&
                   find(library, "curl_url", lib.url) &&
                   find(library, "curl_url_cleanup", lib.url_cleanup) &&
                   find(library, "curl_url_set", lib.url_set) &&
                   find(library, "curl_url_get", lib.url_get) &&
                   find(library, "curl_free", lib.free);
  // The order matters: global_init is called only once its own pointer and the others were found.
  if (!all || lib.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
  // Never unloaded: threads keep handles of it until the program ends.
  return &lib;
}

}  // namespace

const CurlLibrary* curl_library() {
  static std::once_flag once;
  static const CurlLibrary* loaded = nullptr;
  // A failed load also counts as done, so null stays the answer until the program ends.
  std::call_once(once, [] { loaded = load(); });
  return loaded;
}

}  // namespace reddit::http
