#include "services/logic/recognition_image.h"

#include <climits>
#include <exception>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

namespace services {

std::optional<std::string> prepare_for_recognition(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  try {
    // imdecode only reads the buffer; the Mat header does not copy it.
    const cv::Mat raw(1, static_cast<int>(bytes.size()), CV_8UC1, const_cast<char*>(bytes.data()));
    const cv::Mat colour = cv::imdecode(raw, cv::IMREAD_COLOR);
    if (colour.empty()) return std::nullopt;
    cv::Mat larger;
    cv::resize(colour, larger, cv::Size(), 2, 2, cv::INTER_LINEAR);
    cv::Mat grey;
    cv::cvtColor(larger, grey, cv::COLOR_BGR2GRAY);
    cv::Mat blurred;
    cv::GaussianBlur(grey, blurred, cv::Size(5, 5), 0);
    std::vector<unsigned char> jpeg;
    if (!cv::imencode(".jpg", blurred, jpeg)) return std::nullopt;
    return std::string(jpeg.begin(), jpeg.end());
  } catch (const std::exception&) {
    // A picture too large to enlarge, or one the decoder chokes on, is no picture to read.
    return std::nullopt;
  }
}

}  // namespace services

extern "C" __attribute__((visibility("default"))) bool olvo_prepare_for_recognition(
    const char* data, std::size_t size, std::string* jpeg) {
  auto prepared = services::prepare_for_recognition(std::string_view(data, size));
  if (!prepared) return false;
  *jpeg = std::move(*prepared);
  return true;
}
