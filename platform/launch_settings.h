#pragma once
// Choices made on the command line for one run of the game, which the engine carries so that
// the components and services that care can read them (engine.launch()). The defaults are what
// a run without those options gets.
#include <string>

namespace platform {

struct LaunchSettings {
  // The audio device starts silent (--mute); the game still plays its clips, nobody hears them.
  bool mute = false;
  // The mouse and right-stick look turn by this multiple (--look-sensitivity; the desktop
  // controls read it here); 1 is the game's own feel.
  float lookSensitivity = 1.0f;
  // "scheme://host[:port]" of the remote configuration server (--config-server or
  // $CARNIVAL_CONFIG_SERVER); empty: the build setting's scheme and host.
  std::string configServer;
};

}  // namespace platform
