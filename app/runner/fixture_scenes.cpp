// carnival_fixture_runner: no game scenes in the program; its tests register fixture scenes.
#include "app/runner/runner.h"

namespace app {

WiringOptions::SceneList Runner::GameScenes() {
  return nullptr;
}

}  // namespace app
