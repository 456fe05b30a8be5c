// Fuzz target: any bytes as a downloaded picture, through the size checks and the decoder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/web/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The game's limits, and tight ones so that the refusals themselves get exercised often.
  engine::web::Limits tight;
  tight.maxPictureSide = 64;
  tight.maxPictureBytes = 4096;
  for (const engine::web::Limits& limits : {engine::web::Limits{}, tight}) {
    std::string error;
    auto texture = engine::web::DecodePicture(bytes, limits, error);
    if (texture) {
      if (!error.empty() || texture->width <= 0 || texture->height <= 0 ||
          texture->width > limits.maxPictureSide || texture->height > limits.maxPictureSide ||
          texture->rgba.size() != static_cast<size_t>(texture->width) * texture->height * 4)
        std::abort();
    } else if (error.empty()) {
      std::abort();  // every refusal says why
    }
  }
  return 0;
}
