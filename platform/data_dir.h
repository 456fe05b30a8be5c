#pragma once
// The one place the game looks for its data files (the font today). Every read of game data goes
// through DataPath, so a phone or browser build changes this file and nothing else.
#include <string>

namespace platform {

// The data folder: $CARNIVAL_DATA when set; otherwise share/carnival-escape beside the running
// program's folder, where an installed game keeps it (/usr/games/carnival-escape reads
// /usr/share/carnival-escape); then the folder "data" beside the program or one level above
// it, which is where the build puts it (build/<preset>/data serves the game, the tests and the
// benchmarks alike); "data" in the working folder as a last resort.
std::string DataDir();
// A file inside the data folder, e.g. DataPath("fonts/DejaVuSans.ttf").
std::string DataPath(const std::string& relative);

}  // namespace platform
