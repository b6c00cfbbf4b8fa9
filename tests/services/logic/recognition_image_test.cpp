// The picture sent for text recognition: one grey channel, twice the size, a JPEG; and bytes
// that are no picture give none.
#include "services/logic/recognition_image.h"

#include <gmock/gmock.h>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

namespace {

std::string encoded(const cv::Mat& picture, const char* extension) {
  std::vector<unsigned char> bytes;
  EXPECT_TRUE(cv::imencode(extension, picture, bytes));
  return std::string(bytes.begin(), bytes.end());
}

cv::Mat decoded(const std::string& bytes) {
  const std::vector<unsigned char> raw(bytes.begin(), bytes.end());
  return cv::imdecode(raw, cv::IMREAD_UNCHANGED);
}

TEST(RecognitionImage, APictureBecomesAGreyJpegTwiceItsSize) {
  // Solid colours, in blue-green-red order, with their grey by the BT.601 weights. The alpha
  // of a four-channel picture is dropped, and a grey one is read as colour.
  struct Case {
    const char* what;
    cv::Mat picture;
    const char* extension;
    int grey;
  } const cases[] = {
      {"red PNG", cv::Mat(6, 10, CV_8UC3, cv::Scalar(0, 0, 255)), ".png", 76},
      {"green JPEG", cv::Mat(8, 8, CV_8UC3, cv::Scalar(0, 255, 0)), ".jpg", 150},
      {"blue with alpha", cv::Mat(5, 7, CV_8UC4, cv::Scalar(255, 0, 0, 10)), ".png", 29},
      {"grey", cv::Mat(3, 4, CV_8UC1, cv::Scalar(200)), ".png", 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto jpeg = services::prepare_for_recognition(encoded(c.picture, c.extension));
    ASSERT_TRUE(jpeg);
    ASSERT_GE(jpeg->size(), 3u);
    EXPECT_EQ(jpeg->substr(0, 3), "\xFF\xD8\xFF");  // a JPEG's start of image
    const cv::Mat out = decoded(*jpeg);
    EXPECT_EQ(out.channels(), 1);
    EXPECT_EQ(out.cols, c.picture.cols * 2);
    EXPECT_EQ(out.rows, c.picture.rows * 2);
    double low = 0, high = 0;
    cv::minMaxLoc(out, &low, &high);
    EXPECT_NEAR(low, c.grey, 3);
    EXPECT_NEAR(high, c.grey, 3);
  }
}

TEST(RecognitionImage, TheBlurSoftensAnEdge) {
  // Black left, white right: after the blur the doubled edge has grey between its sides.
  cv::Mat picture(4, 8, CV_8UC3, cv::Scalar(0, 0, 0));
  picture(cv::Rect(4, 0, 4, 4)).setTo(cv::Scalar(255, 255, 255));
  const auto jpeg = services::prepare_for_recognition(encoded(picture, ".png"));
  ASSERT_TRUE(jpeg);
  const cv::Mat out = decoded(*jpeg);
  const int middle = out.at<unsigned char>(4, 8);
  EXPECT_GT(middle, 40);
  EXPECT_LT(middle, 215);
  EXPECT_LT(out.at<unsigned char>(4, 0), 20);
  EXPECT_GT(out.at<unsigned char>(4, 15), 235);
}

TEST(RecognitionImage, BytesThatAreNoPictureGiveNone) {
  const std::string png = encoded(cv::Mat(4, 4, CV_8UC3, cv::Scalar(1, 2, 3)), ".png");
  for (const std::string& bytes : {std::string(), std::string("<html>Not found</html>"),
                                   png.substr(0, 20), std::string(1000, '\0')}) {
    SCOPED_TRACE(bytes.size());
    EXPECT_EQ(services::prepare_for_recognition(bytes), std::nullopt);
  }
  std::string out;
  EXPECT_FALSE(olvo_prepare_for_recognition("x", 1, &out));
  EXPECT_TRUE(olvo_prepare_for_recognition(png.data(), png.size(), &out));
  EXPECT_EQ(decoded(out).cols, 8);
}

}  // namespace
