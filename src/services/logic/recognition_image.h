// The picture sent for text recognition: decoded, enlarged, greyed, blurred and made a JPEG.
// Built into a library of its own (libolvo_images), which the program loads only when it has a
// web service to read pictures, because the image library pulls in a dozen others.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace services {

// The image in `bytes` decoded in colour, enlarged twice on each axis (bilinear), turned into
// one grey channel, blurred with a 5 by 5 Gaussian kernel and encoded as a JPEG with the
// library's default quality. Nothing when the bytes do not decode as an image. Any thread.
std::optional<std::string> prepare_for_recognition(std::string_view bytes);

}  // namespace services

extern "C" {
// prepare_for_recognition under a plain name for dlsym: false when the bytes are no image.
bool olvo_prepare_for_recognition(const char* data, std::size_t size, std::string* jpeg);
}
