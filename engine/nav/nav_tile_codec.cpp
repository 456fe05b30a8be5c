/*
 * Packs bytes greedily into repeat and literal runs and unpacks them again. Both directions check
 * the room left before each write and set the output size only on success, so after a failure the
 * buffer may be partly filled.
 */
#include "engine/nav/nav_tile_codec.h"

#include <cstring>

namespace engine::nav {
namespace {
// A control byte below 128 starts a literal run of (c + 1) bytes; from 128 up it repeats the
// next byte (c - 128 + kMinRepeat) times.
constexpr int kMinRepeat = 3;
constexpr int kMaxRepeat = 127 + kMinRepeat;
constexpr int kMaxLiteral = 128;
}  // namespace

// Worst case is all literals, one control byte per 128; the 16 covers a partial last run. A repeat
// shrinks at least 3 bytes to 2, which pays for the literal run it cuts short.
int RunLengthTileCodec::maxCompressedSize(const int bufferSize) {
  return bufferSize + bufferSize / kMaxLiteral + 16;
}

dtStatus RunLengthTileCodec::compress(const unsigned char* in, const int n, unsigned char* out,
                                      const int cap, int* outSize) {
  int i = 0, o = 0;
  while (i < n) {
    int run = 1;
    while (i + run < n && run < kMaxRepeat && in[i + run] == in[i]) ++run;
    if (run >= kMinRepeat) {
      if (o + 2 > cap) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
      // Bytes 5 5 5 5 7 become 129 5, then 0 7.
      out[o++] = static_cast<unsigned char>(128 + run - kMinRepeat);
      out[o++] = in[i];
      i += run;
      continue;
    }
    int start = i;
    while (i < n && i - start < kMaxLiteral) {
      // Can't break on the first byte, as the run there was under kMinRepeat; so len is at least
      // 1.
      if (i + 2 < n && in[i] == in[i + 1] && in[i] == in[i + 2]) break;
      ++i;
    }
    int len = i - start;
    if (o + 1 + len > cap) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    out[o++] = static_cast<unsigned char>(len - 1);
    std::memcpy(out + o, in + start, static_cast<std::size_t>(len));
    o += len;
  }
  *outSize = o;
  return DT_SUCCESS;
}

dtStatus RunLengthTileCodec::decompress(const unsigned char* in, const int n, unsigned char* out,
                                        const int cap, int* outSize) {
  int i = 0, o = 0;
  while (i < n) {
    int c = in[i++];
    if (c >= 128) {
      int run = c - 128 + kMinRepeat;
      // A repeat cut off before its value byte fails here, before the read.
      if (i >= n || o + run > cap) return DT_FAILURE | DT_INVALID_PARAM;
      std::memset(out + o, in[i++], static_cast<std::size_t>(run));
      o += run;
    } else {
      int len = c + 1;
      if (i + len > n || o + len > cap) return DT_FAILURE | DT_INVALID_PARAM;
      std::memcpy(out + o, in + i, static_cast<std::size_t>(len));
      i += len;
      o += len;
    }
  }
  *outSize = o;
  return DT_SUCCESS;
}

}  // namespace engine::nav
