#include "engine/web/decoder_guards.h"

#include <cstddef>

namespace engine::web {

namespace {

constexpr unsigned char kMarker = 0xFF;
constexpr unsigned char kSoi = 0xD8, kEoi = 0xD9, kDht = 0xC4;

bool Lengthless(unsigned char m) {
  // Stuffed zero, TEM and the restart markers carry no length.
  return m == 0x00 || m == 0x01 || m == kSoi || (m >= 0xD0 && m <= 0xD7);
}

}  // namespace

bool JpegHuffmanTablesFit(std::string_view bytes, std::string& error) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  // The decoder takes any run of 0xFF before the start marker.
  size_t i = 0;
  if (n < 2 || b[0] != kMarker) return true;
  while (i < n && b[i] == kMarker) ++i;
  if (i >= n || b[i] != kSoi) return true;
  ++i;

  // From here on, bytes that are not a marker (entropy-coded data, junk) are skipped one by
  // one, as the decoder skips them; every marker segment is stepped over by its length.
  while (i + 1 < n) {
    if (b[i] != kMarker) {
      ++i;
      continue;
    }
    const unsigned char m = b[i + 1];
    if (m == kMarker) {
      ++i;
      continue;
    }
    if (m == kEoi) break;
    if (Lengthless(m)) {
      i += 2;
      continue;
    }
    if (i + 3 >= n) break;
    const size_t length = (size_t{b[i + 2]} << 8) | b[i + 3];
    if (length < 2) break;  // the decoder refuses it
    if (m == kDht) {
      // Tables follow one another until the segment is used up; the decoder reads each table's
      // sixteen counts before it knows whether they fit.
      size_t p = i + 4;
      long remaining = static_cast<long>(length) - 2;
      while (remaining > 0) {
        if (p >= n) break;
        const unsigned char tc = b[p] >> 4, th = b[p] & 15;
        if (tc > 1 || th > 3) break;  // the decoder refuses it
        size_t codes = 0;
        for (size_t k = 1; k <= 16; ++k) codes += p + k < n ? b[p + k] : 0;
        if (codes > 256) {
          error = "not a picture: a JPEG Huffman table with " + std::to_string(codes) +
                  " codes (at most 256)";
          return false;
        }
        p += 17 + codes;
        remaining -= static_cast<long>(17 + codes);
      }
    }
    i += 2 + length;
  }
  return true;
}

bool PngImageDataFits(std::string_view bytes, std::string& error) {
  static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  if (bytes.substr(0, 8) != kSignature) return true;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  // Chunks follow one another: length, type, data, check sum.
  bool filled = false;
  size_t i = 8;
  while (i + 8 <= n) {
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
    i += 12 + length;
  }
  return true;
}

}  // namespace engine::web
