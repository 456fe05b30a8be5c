/*
 * Encodes a tightly packed RGBA image as a PNG at the given path, refusing a pixel buffer whose
 * size disagrees with its dimensions.
 */
#include <stb_image_write.h>

#include <cerrno>
#include <cstring>

#include "engine/window/window.h"

namespace engine::window {

bool WritePng(const std::string& path, const platform::Texture& image, std::string* error) {
  auto fail = [&](const std::string& message) {
    if (error) *error = message;
    return false;
  };
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != size_t(image.width) * size_t(image.height) * 4)
    return fail("cannot write " + path + ": the image is empty or its size does not match");
  // Cleared first, so that an errno left by an earlier call is not reported as the reason here.
  errno = 0;
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                      image.width * 4))
    return fail("cannot write " + path + (errno ? std::string(": ") + std::strerror(errno) : ""));
  return true;
}

}  // namespace engine::window
