/*
 * Takes a picture from its address to the text to show, in one blocking run. recognise downloads
 * it, has the separately loaded image library turn it into a JPEG, posts that as a form field and
 * passes the reply to words_of. Each failing step shows its message and ends the run.
 */
#include "services/recognition.h"

#include <dlfcn.h>

#include <nlohmann/json.hpp>

#include "errors/logic/web_post.h"
#include "platform/libraries.h"
#include "reddit/http.h"

namespace services {

namespace {
constexpr const char* kImageLibrary = "libolvo_images.so";
}  // namespace

// The static is set by the first caller while others wait. A failed load is remembered as null and
// not tried again.
PrepareImage image_preparation() {
  static const PrepareImage prepare = [] {
    // Lazily: the image library's dependencies are large.
    void* library = platform::open_program_library(kImageLibrary, true);
    // The cast is unchecked: PrepareImage must keep the parameters of the exported function.
    return library ? reinterpret_cast<PrepareImage>(dlsym(library, "olvo_prepare_for_recognition"))
                   : nullptr;
  }();
  return prepare;
}

bool has_image_preparation() { return platform::has_program_library(kImageLibrary); }

namespace {

std::optional<std::string> download(const RecognitionRequest& request) {
  if (!is_http_url(request.image_url)) return std::nullopt;
  reddit::http::Transfer t;
  t.url = request.image_url;
  t.timeout_ms = request.download_timeout_ms;
  t.connect_timeout_ms = request.download_timeout_ms;
  try {
    // Whatever the status, the body is taken for the picture: one that is none fails to decode.
    return reddit::http::perform(t).body;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// With exceptions turned off, malformed JSON parses to a value that is no object, so it ends in
// kBadReply as well.
std::string words_of(const std::string& reply) {
  const nlohmann::json parsed = nlohmann::json::parse(reply, nullptr, false);
  if (!parsed.is_object()) return kBadReply;
  const auto result = parsed.find("result");
  if (result == parsed.end()) return kBadReply;
  // A string is shown without its quotes; another kind of value is shown as JSON, so a list
  // appears as ["a","b"].
  return result->is_string() ? result->get<std::string>() : result->dump();
}

}  // namespace

void recognise(const RecognitionRequest& request, const std::function<void(std::string)>& show) {
  const std::optional<std::string> picture = download(request);
  if (!picture) return show(kFetchFailed);
  std::string jpeg;
  const PrepareImage prepare = image_preparation();
  // A null `prepare` must be tested before the call. A missing library and an undecodable picture
  // give the same message.
  if (!prepare || !prepare(picture->data(), picture->size(), &jpeg)) return show(kFetchFailed);
  show(kRecognising);
  // Without a configured service the address is empty, and post_form sends nothing.
  const PostResult sent =
      post_form(service_url(request.service_root, "/ocr/test.php"), {{"image", std::move(jpeg)}},
                static_cast<double>(request.upload_timeout_ms) / 1000.0);
  if (!sent.completed) return show(kRecognitionFailed);
  show(words_of(sent.body));
}

}  // namespace services
