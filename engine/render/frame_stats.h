#pragma once
// What the GL backend counted in its last frame (no GL here: benchmarks and tests read it).

namespace engine::render {

struct FrameStats {
  int drawCalls = 0;  // every draw call of the frame: world, sky, world text and UI
  int meshesDrawn = 0;
  int meshesCulled = 0;
  int uiDrawCalls = 0;
  // Program, texture, material or mesh switches between the world's draws.
  int stateChanges = 0;
  bool worldReused = false;  // the 3D pass's picture of a still world was drawn again as it was
  float renderScale = 1;     // of the 3D pass
  int worldWidth = 0, worldHeight = 0;  // pixels the 3D pass drew into
};

}  // namespace engine::render
