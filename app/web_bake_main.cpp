// Bakes the navigation mesh of every scene in the build into a folder, for the browser's data
// file: the page then loads each level's mesh instead of building it on the phone. It is the
// browser build's own code (run by node at build time), so its bakes are exactly the ones the
// page looks for.
#include <cstdio>
#include <string>

#include "app/wiring/wiring.h"
#include "scenes/registry/registry.h"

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
  return failures == 0 ? 0 : 1;
}
