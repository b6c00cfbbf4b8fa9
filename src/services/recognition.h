// Text recognition of a picture through the program's web service: the picture's download, its
// preparation in the image library (loaded on first use) and the upload, as one blocking run.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace services {

// The picture preparation of libolvo_images (services/logic/recognition_image.h), or null when
// the library cannot be loaded. Loaded once; any thread.
using PrepareImage = bool (*)(const char* data, std::size_t size, std::string* jpeg);
PrepareImage image_preparation();
// Whether the library is installed, without loading it.
bool has_image_preparation();

struct RecognitionRequest {
  std::string image_url;     // the picture's address; only http and https are fetched
  std::string service_root;  // the web service; empty: nothing is sent
  long download_timeout_ms = 30000;
  long upload_timeout_ms = 60000;
};

// The messages the recognition screen shows in place of words.
inline constexpr const char* kFetchFailed = "Error while fetching image.";
inline constexpr const char* kRecognitionFailed = "Error while running OCR.";
inline constexpr const char* kBadReply = "An error occurred while requesting the OCR.";
inline constexpr const char* kFetching = "Fetching image.";
inline constexpr const char* kRecognising = "Running OCR.";

// Runs on the calling thread (a worker): tells `show` each text the screen is to show, in
// order ("Running OCR." once the picture is ready), the last being the words or a failure
// message. Never throws for a failure of the network, the picture or the reply.
void recognise(const RecognitionRequest& request, const std::function<void(std::string)>& show);

}  // namespace services
