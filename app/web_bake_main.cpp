// Bakes the navigation mesh of every scene in the build into a folder, for the browser's data
// file: the page then loads each level's mesh instead of building it on the phone. It is the
// browser build's own code (run by node at build time), so its bakes are exactly the ones the
// page looks for. The font's atlas goes into the same data folder beside the font, as the
// desktop build's carnival_fontbake puts it: baking it was most of the page's wait for its first
// frame on a phone.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/wiring/wiring.h"
#include "engine/render/font_atlas.h"
#include "scenes/registry/registry.h"

namespace {

// The folder of bakes is the cache the page reads, <data>/cache/carnival-escape/navmesh: the
// font lies in <data>/fonts.
int BakeFontAtlas(const std::filesystem::path& bakeFolder) {
  std::filesystem::path folder = bakeFolder.lexically_normal();
  if (!folder.has_filename()) folder = folder.parent_path();  // a trailing slash
  const std::filesystem::path data = folder.parent_path().parent_path().parent_path();
  const std::string font = (data / "fonts" / "DejaVuSans.ttf").string();
  std::string error;
  auto atlas = engine::render::FontAtlas::Bake(font, &error);
  const std::string path = engine::render::FontAtlas::AtlasPathFor(font);
  if (!atlas || !atlas->Save(path, &error)) {
    std::fprintf(stderr, "carnival_navbake: the font's atlas: %s\n", error.c_str());
    return 1;
  }
  std::printf("font atlas: %s\n", path.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: carnival_navbake FOLDER\n");
    return 2;
  }
  app::WiringOptions options;
  options.sceneList = scenes::RegisterAll;
  options.bakeFolder = argv[1];
  options.physics = true;
  std::string error;
  auto wiring = app::Wiring::Build(options, &error);
  if (!wiring) {
    std::fprintf(stderr, "carnival_navbake: %s\n", error.c_str());
    return 1;
  }
  platform::Engine& engine = wiring->engine();
  int failures = 0;
  for (int index : engine.scenes().RegisteredIndices()) {
    engine.log().Clear();
    engine.scenes().LoadScene(index);
    // The mesh is made the first time something on the scene asks for it.
    for (int frame = 0; frame < 10; ++frame) engine.Frame(1.0f / 60.0f);
    for (const std::string& line : engine.log().Lines()) {
      if (line.rfind("Navigation: ", 0) != 0) continue;
      std::printf("build index %d: %s\n", index, line.c_str());
      if (line.find("not written") != std::string::npos) ++failures;
    }
  }
  failures += BakeFontAtlas(argv[1]);
  return failures == 0 ? 0 : 1;
}
