/*
 * Walks the chunks of a PNG by their length fields, without decoding them, and refuses an image
 * data chunk whose length cannot be right.
 */
#include "engine/web/decoder_guards.h"

#include <cstddef>
#include <string>

namespace engine::web {

bool PngImageDataFits(std::string_view bytes, std::string& error) {
  static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  // Another format is not judged here; the decoder decides about it.
  if (bytes.substr(0, 8) != kSignature) return true;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  // Chunks follow one another: length, type, data, check sum.
  bool filled = false;
  size_t i = 8;
  while (i + 8 <= n) {
    // Lengths are big-endian: the bytes 0, 0, 1, 0 mean 256.
    const size_t length = (size_t{b[i]} << 24) | (size_t{b[i + 1]} << 16) |
                          (size_t{b[i + 2]} << 8) | size_t{b[i + 3]};
    const std::string_view type = bytes.substr(i + 4, 4);
    const size_t left = n - (i + 8);
    if (type == "IDAT") {
      if (length == 0 && !filled) {
        error = "not a picture: a PNG whose image data begins with an empty chunk";
        return false;
      }
      if (length > left) {
        error = "not a picture: a PNG image data chunk of " + std::to_string(length) +
                " bytes in a file with " + std::to_string(left) + " left";
        return false;
      }
      filled = filled || length != 0;
    }
    if (type == "IEND" || length > left) return true;
    // The 12 bytes are length, type and check sum: a 13-byte chunk at offset 8 puts the next at
    // 33.
    i += 12 + length;
  }
  return true;
}

}  // namespace engine::web
