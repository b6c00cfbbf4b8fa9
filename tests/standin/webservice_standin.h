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
  std::string path;
  std::string content_type;
  std::string body;
  std::map<std::string, std::string> form;  // the decoded fields of a form body
  std::map<std::string, std::string> headers;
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

  std::vector<WebRequest> requests() const;
  void stop();

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex lock_;
  std::vector<WebRequest> requests_;
  std::map<std::string, std::pair<int, std::chrono::milliseconds>> answers_;
};

}  // namespace standin
