// The picture preparation for text recognition (decode, enlarge, grey, blur, encode) of a
// 4000 by 3000 photograph-like JPEG, against decoding the same JPEG alone: the whole
// preparation must take less than eight times the decode. BM_Prepare's counter
// "times_decode" is that ratio, measured in the same run on the same bytes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "services/logic/recognition_image.h"

namespace {

// A photograph of a sign: soft gradients, blocks of dark "letters" and sensor noise, so that
// the JPEG is neither trivially small nor noise alone.
const std::vector<unsigned char>& photo_jpeg() {
  static const std::vector<unsigned char> bytes = [] {
    cv::Mat photo(3000, 4000, CV_8UC3);
    for (int y = 0; y < photo.rows; ++y) {
      auto* row = photo.ptr<cv::Vec3b>(y);
      for (int x = 0; x < photo.cols; ++x)
        row[x] = cv::Vec3b(static_cast<unsigned char>(60 + x / 40),
                           static_cast<unsigned char>(90 + y / 30),
                           static_cast<unsigned char>(140 + (x + y) / 100));
    }
    cv::RNG rng(7);
    for (int line = 0; line < 40; ++line)
      for (int letter = 0; letter < 60; ++letter)
        cv::rectangle(photo,
                      cv::Rect(100 + letter * 62, 150 + line * 70, 40 + rng.uniform(0, 15), 50),
                      cv::Scalar(20, 20, 20), cv::FILLED);
    cv::Mat noise(photo.size(), CV_8UC3);
    rng.fill(noise, cv::RNG::NORMAL, 0, 6);
    photo += noise;
    std::vector<unsigned char> out;
    cv::imencode(".jpg", photo, out);
    return out;
  }();
  return bytes;
}

void BM_DecodeOnly(benchmark::State& state) {
  const auto& jpeg = photo_jpeg();
  for (auto _ : state) {
    cv::Mat picture = cv::imdecode(jpeg, cv::IMREAD_COLOR);
    benchmark::DoNotOptimize(picture.data);
  }
  state.counters["jpeg_KiB"] = static_cast<double>(jpeg.size()) / 1024.0;
}

void BM_Prepare(benchmark::State& state) {
  const auto& jpeg = photo_jpeg();
  const std::string_view bytes(reinterpret_cast<const char*>(jpeg.data()), jpeg.size());
  using Clock = std::chrono::steady_clock;
  Clock::duration prepared{}, decoded{};
  std::size_t sent = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    auto out = services::prepare_for_recognition(bytes);
    prepared += Clock::now() - start;
    if (!out) state.SkipWithError("the picture did not decode");
    sent = out ? out->size() : 0;
    // The decode alone, on the same bytes in the same run, for the ratio.
    state.PauseTiming();
    const auto again = Clock::now();
    cv::Mat picture = cv::imdecode(jpeg, cv::IMREAD_COLOR);
    benchmark::DoNotOptimize(picture.data);
    decoded += Clock::now() - again;
    state.ResumeTiming();
  }
  state.counters["times_decode"] = std::chrono::duration<double>(prepared).count() /
                                   std::chrono::duration<double>(decoded).count();
  state.counters["sent_KiB"] = static_cast<double>(sent) / 1024.0;
}

BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_Prepare)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
