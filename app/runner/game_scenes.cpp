// carnival_runner: a Runner registers the game's own scenes unless told otherwise.
#include "app/runner/runner.h"
#include "scenes/registry/registry.h"

namespace app {

WiringOptions::SceneList Runner::GameScenes() {
  return &scenes::RegisterAll;
}

}  // namespace app
