// libcurl, loaded by the first request rather than with the program: it brings some twenty
// libraries of its own (TLS, Kerberos, LDAP, SSH) that the first screen never needs.
#pragma once

#include <curl/curl.h>

namespace reddit::http {

struct CurlLibrary {
  CURLcode (*global_init)(long flags);
  CURL* (*easy_init)();
  void (*easy_cleanup)(CURL* curl);
  void (*easy_reset)(CURL* curl);
  CURLcode (*easy_setopt)(CURL* curl, CURLoption option, ...);
  CURLcode (*easy_perform)(CURL* curl);
  CURLcode (*easy_getinfo)(CURL* curl, CURLINFO info, ...);
  const char* (*easy_strerror)(CURLcode code);
  curl_slist* (*slist_append)(curl_slist* list, const char* text);
  void (*slist_free_all)(curl_slist* list);
  // The multipart form of a media upload.
  curl_mime* (*mime_init)(CURL* curl);
  void (*mime_free)(curl_mime* mime);
  curl_mimepart* (*mime_addpart)(curl_mime* mime);
  CURLcode (*mime_name)(curl_mimepart* part, const char* name);
  CURLcode (*mime_data)(curl_mimepart* part, const char* data, size_t size);
  CURLcode (*mime_filedata)(curl_mimepart* part, const char* filename);
  CURLcode (*mime_filename)(curl_mimepart* part, const char* filename);
  CURLcode (*mime_type)(curl_mimepart* part, const char* mimetype);
  // The URL parser, so that an address is read exactly as the transfer will read it.
  decltype(&::curl_url) url;
  decltype(&::curl_url_cleanup) url_cleanup;
  decltype(&::curl_url_set) url_set;
  decltype(&::curl_url_get) url_get;
  decltype(&::curl_free) free;
};

// Loads the library and initialises it, once, from any thread; null when it cannot be loaded.
const CurlLibrary* curl_library();

}  // namespace reddit::http
