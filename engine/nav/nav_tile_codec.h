#pragma once
// Compression of the cached tile layers. The layers are mostly long runs of equal heights and
// areas, so a byte run-length code keeps the cache (held in memory for the whole level and
// written to the bake) several times smaller than the raw layers at almost no decode cost.
#include <DetourTileCacheBuilder.h>

namespace engine::nav {

class RunLengthTileCodec final : public dtTileCacheCompressor {
 public:
  int maxCompressedSize(const int bufferSize) override;
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                    const int maxCompressedSize, int* compressedSize) override;
  dtStatus decompress(const unsigned char* compressed, const int compressedSize,
                      unsigned char* buffer, const int maxBufferSize, int* bufferSize) override;
};

}  // namespace engine::nav
