#include "engine/web/picture.h"

#include "engine/web/decoder_guards.h"

#include <climits>
#include <memory>

// The browser build has no libjpeg-turbo; there a JPEG is refused like any other non-picture.
#if __has_include(<turbojpeg.h>)
#include <turbojpeg.h>
#define CARNIVAL_HAVE_TURBOJPEG 1
#endif

// stb_image is compiled here for PNG only: the fewer formats a downloaded file can claim to be,
// the less decoder code it can reach. Its JPEG decoder (2.27) is not used: fuzzing it found
// damaged Huffman tables making it write past them, and damaged entropy-coded data sending it
// into undefined shifts, neither of which a check ahead of it can rule out in full. JPEGs go to
// libjpeg-turbo instead, which refuses such data with an error.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb/stb_image.h>

namespace engine::web {

namespace {

std::string TooManyPixels(int w, int h, const Limits& limits) {
  return "picture too large: " + std::to_string(w) + "x" + std::to_string(h) + " pixels, at most " +
         std::to_string(limits.maxPictureSide) + "x" + std::to_string(limits.maxPictureSide);
}

#if CARNIVAL_HAVE_TURBOJPEG
struct TjDestroy {
  void operator()(void* handle) const { tjDestroy(handle); }
};

// The header first, and the size refused from it, so that a small file claiming a huge picture
// never gets a buffer. Any warning (a cut-off file, damaged entropy-coded data) fails the
// picture rather than showing a part of it filled with grey; a progressive JPEG with an
// unreasonable number of scans is refused rather than decoded for seconds.
std::shared_ptr<const platform::Texture> DecodeJpeg(std::string_view bytes, const Limits& limits,
                                                    std::string& error) {
  std::unique_ptr<void, TjDestroy> handle(tjInitDecompress());
  if (!handle) {
    error = std::string("not a picture: ") + tjGetErrorStr2(nullptr);
    return nullptr;
  }
  auto* data = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data()));
  const auto length = static_cast<unsigned long>(bytes.size());
  int w = 0, h = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(handle.get(), data, length, &w, &h, &subsampling, &colorspace) != 0) {
    error = std::string("not a picture: ") + tjGetErrorStr2(handle.get());
    return nullptr;
  }
  // A file that ends before its frame header reads as a header of a 0 x 0 picture.
  if (w <= 0 || h <= 0) {
    error = "not a picture: a JPEG without a frame header";
    return nullptr;
  }
  if (w > limits.maxPictureSide || h > limits.maxPictureSide) {
    error = TooManyPixels(w, h, limits);
    return nullptr;
  }
  auto texture = std::make_shared<platform::Texture>();
  texture->width = w;
  texture->height = h;
  texture->rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  if (tjDecompress2(handle.get(), data, length, texture->rgba.data(), w, w * 4, h, TJPF_RGBA,
                    TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0) {
    error = std::string("not a picture: ") + tjGetErrorStr2(handle.get());
    return nullptr;
  }
  return texture;
}
#else
std::shared_ptr<const platform::Texture> DecodeJpeg(std::string_view, const Limits&,
                                                    std::string& error) {
  error = "not a picture: a JPEG (this build reads PNG pictures only)";
  return nullptr;
}
#endif

}  // namespace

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
  if (bytes.size() >= 3 && bytes.substr(0, 3) == std::string_view("\xFF\xD8\xFF", 3))
    return DecodeJpeg(bytes, limits, error);
  if (!PngImageDataFits(bytes, error)) return nullptr;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
    error = std::string("not a picture: ") + stbi_failure_reason();
    return nullptr;
  }
  if (w <= 0 || h <= 0 || w > limits.maxPictureSide || h > limits.maxPictureSide) {
    error = TooManyPixels(w, h, limits);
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
