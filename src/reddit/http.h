// The HTTP transport of the Reddit client: libcurl, one easy handle per thread, or the handles
// of a Connections pool that keeps its owner's connections alive across threads.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "reddit/client.h"

namespace reddit::http {

// One part of a multipart form: a value, or the contents of the file at `file_path`.
struct FormPart {
  std::string name;
  std::string value;
  std::string file_path;  // when not empty, the part is this file's contents
  std::string filename;   // the file name the part announces
  std::string type;       // its content type
};

// The open connections of one owner (a Reddit client), kept alive between its requests whichever
// thread makes them: a transfer borrows an idle handle, with the connections it holds, and gives it
// back when done, so a worker thread that lives for one request still reuses the connection of
// the request before it instead of opening (and, against Reddit, handshaking) a new one.
class Connections {
 public:
  Connections() = default;
  ~Connections();
  Connections(const Connections&) = delete;
  Connections& operator=(const Connections&) = delete;

  void* take();                  // an idle handle, or a new one; null when none can be made
  void give_back(void* handle);  // kept for the next transfer (a few at most)

 private:
  std::mutex mutex_;
  std::vector<void*> idle_;  // CURL easy handles
};

struct Transfer {
  std::string method = "GET";
  std::string url;                   // absolute http or https address, already encoded
  std::vector<std::string> headers;  // "Name: value"
  std::string body;
  std::vector<FormPart> multipart;  // when not empty, sent as a multipart form instead of body
  std::string basic_user, basic_password;  // HTTP Basic when basic_user is not empty
  std::string user_agent;
  long connect_timeout_ms = 10000;
  long timeout_ms = 30000;  // the whole transfer; 0 for none
  bool follow_redirects = false;
  // Borrows a handle of this pool instead of the calling thread's own.
  Connections* connections = nullptr;
};

// Performs one transfer on the calling thread's handle (or on one of `connections`). A kept
// connection that the server closed is reopened transparently; a POST or PATCH is sent again on
// the new one only when none of its body had gone out, since the server may have acted on it.
// Throws ApiError(RequestException) when no reply came (with tls_failure() for certificate trouble,
// and unanswered() when a POST or PATCH body had gone out whole) and ApiError(ClientException)
// for an address that is not http or https. Never puts credentials into a message.
Reply perform(const Transfer& transfer);

// Takes a streamed body piece by piece, on the transfer's thread.
class BodySink {
 public:
  virtual ~BodySink() = default;
  // The final reply's status and Content-Length (none when the reply gives none), once, before
  // its first piece or at the end of an empty body. False stops the transfer.
  virtual bool start(long status, std::optional<std::uint64_t> content_length) = 0;
  // False stops the transfer.
  virtual bool write(const char* data, std::size_t size) = 0;
};

struct StreamControl {
  // Set from any thread to stop the transfer, also while no byte arrives (seen within about a
  // second then).
  const std::atomic<bool>* cancel = nullptr;
  // Aborted (as a failure) when fewer bytes than this a second arrive for `low_speed_seconds`.
  long low_speed_bytes = 0;
  long low_speed_seconds = 0;
  // Aborted (as a failure) when no byte at all arrives for this long; 0 for no limit. Unlike the
  // low-speed limit, a trickle of keep-alive bytes keeps such a transfer going.
  long idle_ms = 0;
};

enum class StreamEnd { Complete, Refused, Cancelled };

struct StreamReply {
  Reply reply;  // status, reason and headers; the body went to the sink
  StreamEnd end = StreamEnd::Complete;
};

// Like perform, but the body goes to `sink` as it arrives and is never held whole. A sink that
// refuses a piece, or the cancel flag, ends it without an exception; a transport failure
// (time-out, a cut connection, fewer bytes than the Content-Length) throws as perform does.
StreamReply perform_stream(const Transfer& transfer, BodySink& sink,
                           const StreamControl& control = {});

}  // namespace reddit::http
