// A loopback stand-in for the program's own web service: records what the program posts.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace standin {

struct WebRequest {
  std::string method;
  std::string path;    // decoded
  std::string target;  // as sent, query included
  std::string content_type;
  std::string body;
  std::map<std::string, std::string> form;  // the decoded fields of a form body
  std::map<std::string, std::string> headers;
};

// A reply with a chosen body. The body is shared, never copied per request.
struct WebAnswer {
  int status = 200;
  std::shared_ptr<const std::string> body;
  bool content_length = true;  // false: sent chunked, with no length
  // Stops sending after this many bytes and closes the connection (with the full length
  // announced), as a connection cut midway.
  std::size_t cut_after = std::string::npos;
  std::string content_type = "application/octet-stream";
};

class WebService {
 public:
  WebService();  // listening on 127.0.0.1 on a free port once constructed
  ~WebService();
  WebService(const WebService&) = delete;
  WebService& operator=(const WebService&) = delete;

  int port() const { return port_; }
  std::string root() const;  // "http://127.0.0.1:<port>"

  // How the service answers a path from now on (200 and no delay by default).
  void answer(const std::string& path, int status, std::chrono::milliseconds delay = {});

  // Answers requests for `path` with `answer` from now on. A path may carry the one query
  // parameter "file", decoded: "/download.php?file=a b.deb".
  void answer(const std::string& path, WebAnswer answer);
  void answer(const std::string& path, std::string body, int status = 200);

  std::vector<WebRequest> requests() const;
  void stop();

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex lock_;
  std::vector<WebRequest> requests_;
  std::map<std::string, std::pair<int, std::chrono::milliseconds>> answers_;
  std::map<std::string, WebAnswer> bodies_;
};

}  // namespace standin
