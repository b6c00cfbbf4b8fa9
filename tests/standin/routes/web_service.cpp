// The program's own web service stands in with one catch-all route: it records every request
// and answers as a test told it to.
#include <httplib.h>

#include "standin/webservice_standin.h"

namespace standin {

WebService::WebService() : server_(std::make_unique<httplib::Server>()) {
  auto handle = [this](const httplib::Request& req, httplib::Response& res) {
    WebRequest r;
    r.method = req.method;
    r.path = req.path;
    r.content_type = req.get_header_value("Content-Type");
    r.body = req.body;
    for (const auto& [k, v] : req.headers) r.headers[k] = v;
    if (r.content_type.rfind("application/x-www-form-urlencoded", 0) == 0) {
      httplib::Params params;
      httplib::detail::parse_query_text(req.body, params);
      for (const auto& [k, v] : params) r.form[k] = v;
    }
    int status = 200;
    std::chrono::milliseconds delay{};
    {
      std::lock_guard g(lock_);
      requests_.push_back(std::move(r));
      auto it = answers_.find(req.path);
      if (it != answers_.end()) std::tie(status, delay) = it->second;
    }
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
    res.status = status;
    res.set_content("ok", "text/plain");
  };
  // One request per connection, so that stopping never waits for an idle keep-alive.
  server_->set_keep_alive_max_count(1);
  server_->Post(".*", handle);
  server_->Get(".*", handle);
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() is only heard once the accept loop runs.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

WebService::~WebService() { stop(); }

void WebService::stop() {
  if (server_) server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string WebService::root() const { return "http://127.0.0.1:" + std::to_string(port_); }

void WebService::answer(const std::string& path, int status, std::chrono::milliseconds delay) {
  std::lock_guard g(lock_);
  answers_[path] = {status, delay};
}

std::vector<WebRequest> WebService::requests() const {
  std::lock_guard g(lock_);
  return requests_;
}

}  // namespace standin
