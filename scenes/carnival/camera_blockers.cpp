#include "scenes/carnival/camera_blockers.h"

#include <string>

#include "platform/game_object.h"
#include "platform/scene.h"
#include "scenes/carnival/carnival_layout.h"
#include "scenes/level/level_layout.h"
#include "scenes/level/level_refs.h"

namespace scenes::carnival {

namespace {

using kit::CameraBlocker;
using platform::Quat;
using platform::Vec3;

// The avatar's middle, above its feet.
constexpr Vec3 kAvatarMiddle{0, 0.95f, 0};

// A box of `size` whose base's middle is at `local` in a frame standing at `at` turned `yaw`.
CameraBlocker Standing(Vec3 at, float yaw, Vec3 local, Vec3 size) {
  const Quat turn = Quat::AngleAxis(yaw, Vec3::Up());
  return {at + turn * (local + Vec3{0, size.y * 0.5f, 0}), turn, size * 0.5f};
}

kit::CameraBlockers Build() {
  kit::CameraBlockers boxes;
  // A booth from its back wall to the counter's front, up over its sign, and the awning
  // sloping out over the counter: the space under the awning in front of the counter stays
  // open (a player stands there; so may the camera).
  auto booth = [&](Vec3 at, float yaw, float width) {
    boxes.push_back(Standing(at, yaw, {0, 0, -0.06f}, {width + 0.3f, 4.0f, 1.4f}));
    boxes.push_back(Standing(at, yaw, {0, 2.45f, 0.82f}, {width + 0.4f, 0.7f, 0.36f}));
  };
  for (const BoothSpec& b : Booths()) booth(b.position, b.facing, b.width);
  for (const level::BlockSpec& b : level::Blocks()) {
    const std::string name = b.name;
    if (name.rfind("Stall_", 0) == 0) booth({b.center.x, 0, b.center.z + 0.3f}, 180, b.size.x);
    // The fence's boards and points stand up to 0.8 over the wall they dress.
    if (name.rfind("Wall_", 0) == 0) {
      const Vec3 top = b.center + Vec3{0, b.size.y * 0.5f + 0.4f, 0};
      boxes.push_back({top, {}, Vec3{b.size.x + 0.1f, 0.8f, b.size.z + 0.1f} * 0.5f});
    }
  }
  const Vec3 ticket = TicketBooth();
  boxes.push_back(Standing(ticket, 180, {}, {2.0f, 3.7f, 1.8f}));
  for (const PropSpec& p : Props()) {
    switch (p.kind) {
      case PropSpec::HayBale:
        boxes.push_back(Standing(p.position, p.turn, {}, {1.2f, 0.72f, 0.82f}));
        break;
      case PropSpec::Crate:
        boxes.push_back(Standing(p.position, p.turn, {}, {0.84f, 0.84f, 0.84f}));
        break;
      case PropSpec::Barrel:
        boxes.push_back(Standing(p.position, 0, {}, {0.78f, 0.9f, 0.78f}));
        break;
    }
  }
  for (const LampSpec& l : Lamps())
    boxes.push_back(Standing(l.position, 0, {}, {0.4f, 3.8f, 0.4f}));
  // A big top: its round wall, then the lower part of its roof.
  for (const TentSpec& t : Tents()) {
    boxes.push_back(Standing(t.position, 0, {}, {t.radius * 1.8f, t.wallHeight, t.radius * 1.8f}));
    boxes.push_back(Standing(t.position, 0, {0, t.wallHeight, 0},
                             {t.radius * 1.1f, (t.peak - t.wallHeight) * 0.5f, t.radius * 1.1f}));
  }
  return boxes;
}

}  // namespace

std::shared_ptr<const kit::CameraBlockers> CameraBlockers() {
  static const auto boxes = std::make_shared<const kit::CameraBlockers>(Build());
  return boxes;
}

void KeepCameraClear(platform::Scene& scene, const level::LevelRefs& refs) {
  if (refs.firstPerson || !refs.player) return;
  // Filed with room for any margin up to a metre; the raycaster looks at every box if its own
  // margin were ever larger.
  static const auto grid = std::make_shared<const kit::CameraBlockerGrid>(CameraBlockers(), 1.0f);
  scene.ForEachComponent<kit::CameraDistanceRaycaster>([&](kit::CameraDistanceRaycaster& ray) {
    ray.cameraOnlyBlockers = CameraBlockers();
    ray.cameraOnlyGrid = grid;
    ray.visibleTarget = refs.player->transform();
    ray.visibleOffset = kAvatarMiddle;
  });
}

}  // namespace scenes::carnival
