// The program's own web service stands in with one catch-all route: it records every request
// and answers as a test told it to.
#include <httplib.h>

#include <algorithm>
#include <optional>

#include "standin/webservice_standin.h"

namespace standin {

namespace {

// The most that one call of the provider writes; longer bodies go out over several calls.
constexpr std::size_t kPiece = 64 * 1024;

// The provider runs after this function has returned, so it holds its own shared pointer to the
// body. A null body is served as an empty one.
void serve(const WebAnswer& a, httplib::Response& res) {
  res.status = a.status;
  auto body = a.body ? a.body : std::make_shared<const std::string>();
  const std::size_t cut = a.cut_after;
  auto provide = [body, cut](std::size_t offset, httplib::DataSink& sink) {
    if (offset >= cut) return false;  // closes the connection short of the announced length
    // With a body of 100000 bytes and a cut at 70000, the calls write 0 to 65536, then up to
    // 70000, and the third one fails the transfer.
    const std::size_t end = std::min({body->size(), offset + kPiece, cut});
    // Reached when the body is used up without a cut; done() writes the closing chunk of a chunked
    // answer.
    if (offset >= body->size()) {
      sink.done();
      return true;
    }
    return sink.write(body->data() + offset, end - offset);
  };
  // Announces the full body size even when the cut comes earlier, so the client can tell that
  // bytes are lacking.
  if (a.content_length) {
    res.set_content_provider(body->size(), a.content_type,
                             [provide](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               return provide(offset, sink);
                             });
  } else {
    res.set_chunked_content_provider(a.content_type, provide);
  }
}

}  // namespace

WebService::WebService() : server_(std::make_unique<httplib::Server>()) {
  auto handle = [this](const httplib::Request& req, httplib::Response& res) {
    WebRequest r;
    r.method = req.method;
    r.path = req.path;
    r.target = req.target;
    r.content_type = req.get_header_value("Content-Type");
    r.body = req.body;
    for (const auto& [k, v] : req.headers) r.headers[k] = v;
    if (r.content_type.rfind("application/x-www-form-urlencoded", 0) == 0) {
      httplib::Params params;
      httplib::detail::parse_query_text(req.body, params);
      // A name sent more than once keeps a single value.
      for (const auto& [k, v] : params) r.form[k] = v;
    }
    int status = 200;
    std::chrono::milliseconds delay{};
    std::optional<WebAnswer> chosen;
    {
      // Held only to record the request and copy the answer out. The sleep and the sending come
      // after it, so a slow answer blocks neither other requests nor the calls of a test.
      std::lock_guard g(lock_);
      // `r` is moved from here, so the code below reads `req`.
      requests_.push_back(std::move(r));
      auto it = answers_.find(req.path);
      if (it != answers_.end()) std::tie(status, delay) = it->second;
      // A request with a file parameter looks for its body under "/path?file=name" only, not under
      // the bare path. Status and delay are looked up by the bare path either way.
      const std::string key =
          req.has_param("file") ? req.path + "?file=" + req.get_param_value("file") : req.path;
      if (auto b = bodies_.find(key); b != bodies_.end()) chosen = b->second;
    }
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
    // A chosen answer brings its own status and replaces the one from answers_; the delay above
    // applies to both kinds.
    if (chosen) {
      serve(*chosen, res);
      return;
    }
    res.status = status;
    res.set_content("ok", "text/plain");
  };
  // One request per connection, so that stopping never waits for an idle keep-alive.
  server_->set_keep_alive_max_count(1);
  server_->Post(".*", handle);
  server_->Get(".*", handle);
  // Binding comes before the thread starts, so port_ is set by the time the constructor returns.
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() is only heard once the accept loop runs.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

WebService::~WebService() { stop(); }

// May be called again, as the destructor does: the second time there is no thread left to join. A
// request still in its delay holds the join until it is answered.
void WebService::stop() {
  if (server_) server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string WebService::root() const { return "http://127.0.0.1:" + std::to_string(port_); }

void WebService::answer(const std::string& path, int status, std::chrono::milliseconds delay) {
  std::lock_guard g(lock_);
  answers_[path] = {status, delay};
}

// Kept apart from the status and delay of the same path, so both can be set; a later answer for
// the same key replaces the earlier one.
void WebService::answer(const std::string& path, WebAnswer answer) {
  std::lock_guard g(lock_);
  bodies_[path] = std::move(answer);
}

// Takes no lock itself, because the overload it ends in does.
void WebService::answer(const std::string& path, std::string body, int status) {
  WebAnswer a;
  a.status = status;
  a.body = std::make_shared<const std::string>(std::move(body));
  a.content_type = "text/plain; charset=utf-8";
  answer(path, std::move(a));
}

std::vector<WebRequest> WebService::requests() const {
  std::lock_guard g(lock_);
  return requests_;
}

}  // namespace standin
