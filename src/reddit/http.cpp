#include "reddit/http.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include "reddit/curl_library.h"

namespace reddit::http {
namespace {

// The calling thread's easy handle. Reusing it keeps connections alive between requests.
struct ThreadHandle {
  CURL* curl = nullptr;
  ThreadHandle() {
    if (const CurlLibrary* lib = curl_library()) curl = lib->easy_init();
  }
  ~ThreadHandle() {
    if (curl) curl_library()->easy_cleanup(curl);
  }
};

CURL* thread_handle() {
  thread_local ThreadHandle handle;
  return handle.curl;
}

// The handle a transfer runs on: borrowed from its pool and given back, or the thread's own.
class Handle {
 public:
  explicit Handle(Connections* pool)
      : pool_(pool), curl_(pool ? static_cast<CURL*>(pool->take()) : thread_handle()) {}
  ~Handle() {
    if (pool_ && curl_) pool_->give_back(curl_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  CURL* get() const { return curl_; }

 private:
  Connections* pool_;
  CURL* curl_;
};

// Idle handles a pool keeps: each holds its own connections, so a few cover the requests one
// client makes at once.
constexpr std::size_t kKeptHandles = 4;

struct Collected {
  Reply reply;
  // Set for a streamed body only.
  CURL* curl = nullptr;
  BodySink* sink = nullptr;
  const StreamControl* control = nullptr;
  bool started = false;
  bool refused = false;
  bool cancelled = false;
  bool idle = false;
  std::chrono::steady_clock::time_point last_byte = std::chrono::steady_clock::now();
  // The body of a POST or PATCH, handed to curl piece by piece so that a resend can be refused.
  const std::string* upload = nullptr;
  std::size_t uploaded = 0;
  bool answered = false;        // a reply line came for what was sent
  bool resend_refused = false;  // curl wanted to send the body again after it had gone out
};

size_t on_upload(char* buffer, size_t size, size_t n, void* user) {
  auto* c = static_cast<Collected*>(user);
  const size_t take = std::min(size * n, c->upload->size() - c->uploaded);
  std::memcpy(buffer, c->upload->data() + c->uploaded, take);
  c->uploaded += take;
  return take;
}

// curl rewinds the body to send it again: after a reply (a redirect, a refusal before the body
// was read), or on a fresh connection when the kept one turned out closed. In the last case the
// server may have received the body and acted on it, so a body that had gone out is not resent.
int on_rewind(void* user, curl_off_t offset, int origin) {
  auto* c = static_cast<Collected*>(user);
  if (offset != 0 || origin != SEEK_SET) return CURL_SEEKFUNC_CANTSEEK;
  if (c->uploaded > 0 && !c->answered) {
    c->resend_refused = true;
    return CURL_SEEKFUNC_FAIL;
  }
  c->uploaded = 0;
  c->answered = false;
  return CURL_SEEKFUNC_OK;
}

bool start_sink(Collected& c) {
  c.started = true;
  const CurlLibrary& lib = *curl_library();
  long status = 0;
  lib.easy_getinfo(c.curl, CURLINFO_RESPONSE_CODE, &status);
  curl_off_t length = -1;
  lib.easy_getinfo(c.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  std::optional<std::uint64_t> known;
  if (length >= 0) known = static_cast<std::uint64_t>(length);
  if (!c.sink->start(status, known)) c.refused = true;
  return !c.refused;
}

size_t on_body(char* data, size_t size, size_t n, void* user) {
  auto* c = static_cast<Collected*>(user);
  if (!c->sink) {
    c->reply.body.append(data, size * n);
    return size * n;
  }
  c->last_byte = std::chrono::steady_clock::now();
  // Returning less than was given makes curl stop with a write error.
  if (!c->started && !start_sink(*c)) return 0;
  if (!c->sink->write(data, size * n)) {
    c->refused = true;
    return 0;
  }
  return size * n;
}

// Called often while bytes arrive and about once a second while none do.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* c = static_cast<Collected*>(user);
  if (c->control->cancel && c->control->cancel->load()) {
    c->cancelled = true;
    return 1;
  }
  if (c->control->idle_ms > 0 &&
      std::chrono::steady_clock::now() - c->last_byte >
          std::chrono::milliseconds(c->control->idle_ms)) {
    c->idle = true;
    return 1;
  }
  return 0;
}

std::string trim(std::string s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  size_t e = s.find_last_not_of(" \t\r\n");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

size_t on_header(char* data, size_t size, size_t n, void* user) {
  auto* c = static_cast<Collected*>(user);
  c->answered = true;
  std::string line(data, size * n);
  if (line.rfind("HTTP/", 0) == 0) {
    // A new status line: an interim (100) or followed reply starts over.
    c->reply.headers.clear();
    c->reply.reason.clear();
    size_t sp1 = line.find(' ');
    size_t sp2 = sp1 == std::string::npos ? sp1 : line.find(' ', sp1 + 1);
    if (sp2 != std::string::npos) c->reply.reason = trim(line.substr(sp2 + 1));
    return size * n;
  }
  size_t colon = line.find(':');
  if (colon != std::string::npos) {
    std::string name = line.substr(0, colon);
    for (auto& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    c->reply.headers.emplace_back(trim(name), trim(line.substr(colon + 1)));
  }
  return size * n;
}

bool is_tls_code(CURLcode code) {
  switch (code) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_SHUTDOWN_FAILED:
      return true;
    default:
      return false;
  }
}

// Whether sending a request twice does what sending it once does.
bool repeatable(const std::string& method) { return method != "POST" && method != "PATCH"; }

struct MimeDeleter {
  void operator()(curl_mime* m) const { curl_library()->mime_free(m); }
};

struct SlistDeleter {
  void operator()(curl_slist* l) const { curl_library()->slist_free_all(l); }
};

// Runs the transfer on `curl`; a streamed one when `c.sink` is set. Returns curl's result
// with the status filled in; throws when no handle could be made.
CURLcode run(const Transfer& t, CURL* curl, Collected& c, char (&errbuf)[CURL_ERROR_SIZE]) {
  if (t.url.rfind("https://", 0) != 0 && t.url.rfind("http://", 0) != 0)
    throw ApiError(ErrorKind::ClientException, "Only http and https addresses are fetched.");
  if (!curl) throw ApiError(ErrorKind::General, "The HTTP library could not start.");
  const CurlLibrary& lib = *curl_library();
  lib.easy_reset(curl);
  c.curl = curl;
  std::unique_ptr<curl_slist, SlistDeleter> headers;
  for (const auto& h : t.headers) {
    curl_slist* l = lib.slist_append(headers.get(), h.c_str());
    if (l) {
      headers.release();
      headers.reset(l);
    }
  }
  // An empty Expect keeps curl from waiting for "100 Continue" on large bodies.
  if (curl_slist* l = lib.slist_append(headers.get(), "Expect:")) {
    headers.release();
    headers.reset(l);
  }

  lib.easy_setopt(curl, CURLOPT_URL, t.url.c_str());
  lib.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  lib.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  lib.easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  lib.easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  lib.easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
  lib.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  lib.easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
  // A streamed body keeps the length its Content-Length gives.
  if (!c.sink) lib.easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  lib.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, t.connect_timeout_ms);
  lib.easy_setopt(curl, CURLOPT_TIMEOUT_MS, t.timeout_ms);
  lib.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, t.follow_redirects ? 1L : 0L);
  lib.easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
  lib.easy_setopt(curl, CURLOPT_USERAGENT, t.user_agent.c_str());
  lib.easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
  lib.easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
  lib.easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
  lib.easy_setopt(curl, CURLOPT_WRITEDATA, &c);
  lib.easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header);
  lib.easy_setopt(curl, CURLOPT_HEADERDATA, &c);
  if (c.control) {
    lib.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);
    lib.easy_setopt(curl, CURLOPT_XFERINFODATA, &c);
    lib.easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, c.control->low_speed_bytes);
    lib.easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, c.control->low_speed_seconds);
  }
  if (!t.basic_user.empty()) {
    lib.easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    lib.easy_setopt(curl, CURLOPT_USERNAME, t.basic_user.c_str());
    lib.easy_setopt(curl, CURLOPT_PASSWORD, t.basic_password.c_str());
  }
  std::unique_ptr<curl_mime, MimeDeleter> mime;
  if (t.method == "GET") {
    lib.easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  } else if (!t.multipart.empty()) {
    mime.reset(lib.mime_init(curl));
    if (!mime) throw ApiError(ErrorKind::General, "The HTTP library could not build a form.");
    for (const FormPart& p : t.multipart) {
      curl_mimepart* part = lib.mime_addpart(mime.get());
      lib.mime_name(part, p.name.c_str());
      if (!p.file_path.empty()) {
        if (lib.mime_filedata(part, p.file_path.c_str()) != CURLE_OK)
          throw ApiError(ErrorKind::ClientException, "The file could not be read.");
        lib.mime_filename(part, p.filename.c_str());
      } else {
        lib.mime_data(part, p.value.data(), p.value.size());
      }
      if (!p.type.empty()) lib.mime_type(part, p.type.c_str());
    }
    if (t.method != "POST") lib.easy_setopt(curl, CURLOPT_CUSTOMREQUEST, t.method.c_str());
    lib.easy_setopt(curl, CURLOPT_MIMEPOST, mime.get());
    // curl resends a form by itself when a kept connection turns out closed; an upload is rare
    // enough to open a connection of its own and never be sent twice.
    if (!repeatable(t.method)) lib.easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
  } else {
    if (t.method != "POST") lib.easy_setopt(curl, CURLOPT_CUSTOMREQUEST, t.method.c_str());
    lib.easy_setopt(curl, CURLOPT_POST, 1L);
    if (repeatable(t.method)) {
      lib.easy_setopt(curl, CURLOPT_POSTFIELDS, t.body.c_str());
    } else {
      c.upload = &t.body;
      lib.easy_setopt(curl, CURLOPT_READFUNCTION, on_upload);
      lib.easy_setopt(curl, CURLOPT_READDATA, &c);
      lib.easy_setopt(curl, CURLOPT_SEEKFUNCTION, on_rewind);
      lib.easy_setopt(curl, CURLOPT_SEEKDATA, &c);
    }
    lib.easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
  }

  CURLcode code = lib.easy_perform(curl);
  // The handle keeps pointers to our buffers and lists: detach them before they go away.
  lib.easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
  lib.easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
  if (mime) lib.easy_setopt(curl, CURLOPT_MIMEPOST, nullptr);
  if (c.resend_refused) {
    // What the user hears is what a connection closed without a reply always gave.
    std::snprintf(errbuf, CURL_ERROR_SIZE, "%s", "Empty reply from server");
    code = CURLE_GOT_NOTHING;
  }
  long status = 0;
  lib.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  c.reply.status = status;
  if (c.reply.reason.empty()) c.reply.reason = std::string(reason_phrase(status));
  return code;
}

// A failed transfer whose POST or PATCH body went out whole and that got no reply, or only a
// success cut short: the server may have acted on it, which the caller can look into.
bool unanswered(const Collected& c) {
  if (!c.upload || c.upload->empty() || c.uploaded < c.upload->size()) return false;
  return c.reply.status == 0 || (c.reply.status >= 200 && c.reply.status < 300);
}

[[noreturn]] void throw_failure(CURLcode code, const char* errbuf, bool unanswered = false) {
  std::string what = errbuf[0] ? errbuf : curl_library()->easy_strerror(code);
  ApiError error(ErrorKind::RequestException, what);
  error.set_tls_failure(is_tls_code(code));
  error.set_unanswered(unanswered);
  throw error;
}

}  // namespace

Connections::~Connections() {
  for (void* h : idle_) curl_library()->easy_cleanup(static_cast<CURL*>(h));
}

void* Connections::take() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      void* h = idle_.back();
      idle_.pop_back();
      return h;
    }
  }
  const CurlLibrary* lib = curl_library();
  return lib ? lib->easy_init() : nullptr;
}

void Connections::give_back(void* handle) {
  {
    std::lock_guard lock(mutex_);
    if (idle_.size() < kKeptHandles) {
      idle_.push_back(handle);
      return;
    }
  }
  curl_library()->easy_cleanup(static_cast<CURL*>(handle));
}

Reply perform(const Transfer& t) {
  const Handle handle(t.connections);
  Collected c;
  char errbuf[CURL_ERROR_SIZE] = {0};
  const CURLcode code = run(t, handle.get(), c, errbuf);
  if (code != CURLE_OK) throw_failure(code, errbuf, unanswered(c));
  return std::move(c.reply);
}

StreamReply perform_stream(const Transfer& t, BodySink& sink, const StreamControl& control) {
  const Handle handle(t.connections);
  Collected c;
  c.sink = &sink;
  c.control = &control;
  char errbuf[CURL_ERROR_SIZE] = {0};
  const CURLcode code = run(t, handle.get(), c, errbuf);
  StreamReply out;
  if (c.cancelled) {
    out.end = StreamEnd::Cancelled;
  } else if (c.idle) {
    throw ApiError(ErrorKind::RequestException, "Nothing arrived for too long.");
  } else if (c.refused) {
    out.end = StreamEnd::Refused;
  } else if (code != CURLE_OK) {
    throw_failure(code, errbuf);
  } else if (!c.started && !start_sink(c)) {
    out.end = StreamEnd::Refused;  // an empty body the sink did not want
  }
  out.reply = std::move(c.reply);
  return out;
}

}  // namespace reddit::http
