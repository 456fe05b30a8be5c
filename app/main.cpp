// The game's entry point. It parses the options, picks the backends, loads build index 0 and
// runs the frame loop. Until the window and the front end exist it runs headless: it boots
// every scene in the build in turn, plays a few seconds of each and prints the engine log.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "app/runner/runner.h"
#include "engine/prefs/prefs_path.h"
#include "remote/config_server.h"

namespace {

struct Options {
  int frames = 300;
  std::optional<std::string> prefs;
};

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--frames" && i + 1 < argc) {
      o.frames = std::atoi(argv[++i]);
    } else if (a == "--prefs" && i + 1 < argc) {
      o.prefs = argv[++i];
    } else if (a == "--headless") {
      // The only mode so far.
    } else if (a == "--help" || a == "-h") {
      std::printf("usage: carnival [--headless] [--frames N] [--prefs FILE]\n");
      std::exit(0);
    } else {
      std::fprintf(stderr, "carnival: unknown option %s\n", a.c_str());
      std::exit(2);
    }
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  Options options = Parse(argc, argv);
  // A bad configuration server given at launch is a usage error, said before anything runs.
  if (const char* server = std::getenv(remote::kConfigServerVariable); server && *server) {
    std::string error;
    if (!remote::ParseConfigServer(server, error)) {
      std::fprintf(stderr, "carnival: %s: %s\n", remote::kConfigServerVariable, error.c_str());
      return 2;
    }
  }
  app::Runner::Options ro;
  ro.network = true;
  ro.prefsPath =
      engine::prefs::ResolvePrefsPath(options.prefs, engine::prefs::ProcessEnvironment());
  app::Runner runner(ro);
  // What the store said while opening came before the sink existed.
  for (const std::string& line : runner.log().Lines()) std::printf("[log] %s\n", line.c_str());
  runner.log().SetSink([](const std::string& line) { std::printf("[log] %s\n", line.c_str()); });
  std::printf("Preferences: %s\n", ro.prefsPath.c_str());

  auto indices = runner.engine().scenes().RegisteredIndices();
  std::printf("Carnival Escape (headless): %zu scene(s) in the build\n", indices.size());
  for (int index : indices) {
    std::printf("-- build index %d\n", index);
    runner.Boot(index);
    runner.Frames(options.frames);
    auto* scene = runner.engine().scenes().activeScene();
    std::printf("-- build index %d ran %d frames: %zu objects\n", index, options.frames,
                scene ? scene->objects().size() : size_t{0});
  }
  return 0;
}
