// Bakes the game's font into its distance-field atlas at build time, beside the font in the
// data folder, so that the game reads the atlas at start-up instead of making it (the larger
// part of the time to the first frame).
#include <cstdio>
#include <string>

#include "engine/render/font_atlas.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: carnival_fontbake FONT ATLAS\n");
    return 2;
  }
  std::string error;
  auto atlas = engine::render::FontAtlas::Bake(argv[1], &error);
  if (!atlas || !atlas->Save(argv[2], &error)) {
    std::fprintf(stderr, "carnival_fontbake: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
