#include "engine/web/picture.h"

#include "engine/web/decoder_guards.h"

#include <climits>

// The decoder is compiled here, for PNG only: the fewer formats a downloaded file can claim to
// be, the less decoder code it can reach. Its JPEG decoder (2.27) was left out after fuzzing it:
// damaged Huffman tables make it write past them, and damaged entropy-coded data sends it into
// undefined shifts, neither of which a check ahead of it can rule out in full.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb/stb_image.h>

namespace engine::web {

std::shared_ptr<const platform::Texture> DecodePicture(std::string_view bytes, const Limits& limits,
                                                       std::string& error) {
  if (bytes.empty()) {
    error = "not a picture: the body is empty";
    return nullptr;
  }
  if (bytes.size() > limits.maxPictureBytes || bytes.size() > static_cast<size_t>(INT_MAX)) {
    error = "picture too large: " + std::to_string(bytes.size()) + " bytes, at most " +
            std::to_string(limits.maxPictureBytes);
    return nullptr;
  }
  if (bytes.size() >= 3 && bytes.substr(0, 3) == std::string_view("\xFF\xD8\xFF", 3)) {
    error = "not a picture: a JPEG (the game takes PNG pictures only)";
    return nullptr;
  }
  if (!PngImageDataFits(bytes, error)) return nullptr;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
    error = std::string("not a picture: ") + stbi_failure_reason();
    return nullptr;
  }
  if (w <= 0 || h <= 0 || w > limits.maxPictureSide || h > limits.maxPictureSide) {
    error = "picture too large: " + std::to_string(w) + "x" + std::to_string(h) +
            " pixels, at most " + std::to_string(limits.maxPictureSide) + "x" +
            std::to_string(limits.maxPictureSide);
    return nullptr;
  }
  stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
  if (!pixels) {
    error = std::string("not a picture: ") + stbi_failure_reason();
    return nullptr;
  }
  auto texture = std::make_shared<platform::Texture>();
  texture->width = w;
  texture->height = h;
  texture->rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(pixels);
  return texture;
}

}  // namespace engine::web
