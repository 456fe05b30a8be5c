#pragma once
// A test-side player for the real level. It may look anywhere to decide what to do (the
// player's pose, the camera, where a named thing stands), but it acts only as a finger on the
// phone would: it holds the on-screen joystick to walk, drags on the look area to turn, and
// presses the prompts the focus ray shows. It never places the player or turns the camera
// itself, so whatever the walls, doors, colliders and controls do to a real player, they do here.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/runner/runner.h"
#include "game/chasers/dozara.h"
#include "game/chasers/vudi.h"
#include "kit/camera_controller.h"
#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "tests/support/scene_probe.h"

namespace walk_test {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;
using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;

class Autopilot {
 public:
  static constexpr int kStickFinger = 1;
  static constexpr int kLookFinger = 2;

  explicit Autopilot(app::Runner& r) : runner(r) {}

  // With `calm` (the default) every walk first switches the chasers' rules off: the walk is
  // about the route, not about running. Without it they hunt, and `interrupted` (when set) is
  // asked every frame so that a walk or a turn gives up at once when, say, a chaser has caught
  // the player.
  bool calm = true;
  std::function<bool()> interrupted;
  // Without `calm`: walks swerve round a hunting chaser that comes close, circling it (the
  // player is the faster) instead of walking into its arms.
  bool evade = false;
  bool Interrupted() const { return interrupted && interrupted(); }

  // ---- reading ----

  GameObject& player() { return runner.Get("Player"); }
  Vec3 Feet() { return player().transform()->position(); }
  kit::CameraController& rig() {
    auto* found = runner.scene().FindComponent<kit::CameraController>();
    if (!found) std::abort();
    return *found;
  }
  Vec3 CameraForward() { return rig().cameraTransform->forward(); }

  static Vec3 CentreOf(const GameObject& g) { return testing_support::CentreOf(g); }
  static Vec3 Floor(Vec3 p) { return {p.x, 0, p.z}; }
  GameObject* Named(const std::string& name) { return runner.Find(name); }

  // The floor-level normal of a flat thing (a door, a board, a padlock): its thinnest
  // horizontal axis, turned toward where the player stands now.
  Vec3 FacingNormal(const GameObject& g) {
    auto* box = g.GetComponent<platform::BoxCollider>();
    const Vec3 size = box ? box->size() : Vec3{1, 1, 1};
    Vec3 n = size.x < size.z ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
    const Vec3 toMe = Feet() - CentreOf(g);
    if (toMe.x * n.x + toMe.z * n.z < 0) n = n * -1.0f;
    return n;
  }
  // A floor point `distance` in front of a flat thing, on the player's side of it.
  Vec3 Before(const std::string& name, float distance) {
    GameObject& g = runner.Get(name);
    return Floor(CentreOf(g)) + FacingNormal(g) * distance;
  }
  Vec3 FacingNormal(const std::string& name) { return FacingNormal(runner.Get(name)); }
  // How far the player's feet stand from a flat thing's centre plane along `normal`: negative
  // once he is on the other side of it.
  float Along(const std::string& name, Vec3 normal) {
    const Vec3 d = Feet() - CentreOf(runner.Get(name));
    return d.x * normal.x + d.z * normal.z;
  }

  // ---- acting: the joystick ----

  // Walks over the floor until the feet are within `within` of `to`. Fails when the walk makes
  // no headway for a second (something stands in the way) or takes longer than `seconds`.
  AssertionResult WalkTo(Vec3 to, float within = 0.3f, float seconds = 20.0f) {
    if (calm) testing_support::CalmChasers(runner.scene());
    float best = 1e9f;
    int sinceBest = 0;
    // Circling a chaser takes its time.
    const int frames = static_cast<int>(seconds * (evade ? 4.0f : 1.0f) / app::Runner::kFrame);
    for (int i = 0; i < frames; ++i) {
      const Vec3 d = Floor(to) - Floor(Feet());
      const float dist = d.Magnitude();
      if (dist <= within) {
        Settle();
        return AssertionSuccess();
      }
      if (Interrupted()) {
        Release();
        return AssertionFailure() << "interrupted on the way to (" << to.x << ", " << to.z << ")";
      }
      Vec3 heading = d / dist * platform::mathf::Clamp(dist, 0.3f, 1.0f);
      if (evade) {
        const Vec3 swerve = Swerve(d / dist);
        if (swerve.SqrMagnitude() > 1e-6f) {
          heading = (d / dist + swerve).Normalized();
          sinceBest = 0;  // no headway is expected while dodging
        }
      }
      if (dist < best - 0.05f) {
        best = dist;
        sinceBest = 0;
      } else if (++sinceBest > 60) {
        Release();
        return AssertionFailure() << "stuck " << dist << " short of (" << to.x << ", " << to.z
                                  << ") at (" << Feet().x << ", " << Feet().z << ")";
      }
      // Full push far off, easing in over the last metre so that the stop lands close.
      Steer(heading);
      runner.Frames(1);
    }
    Release();
    return AssertionFailure() << "never reached (" << to.x << ", " << to.z << ")";
  }

  // Leans on the joystick toward `toward` for a while, whatever comes in the way.
  void Push(Vec3 toward, float seconds) {
    if (calm) testing_support::CalmChasers(runner.scene());
    const int frames = static_cast<int>(seconds / app::Runner::kFrame);
    for (int i = 0; i < frames; ++i) {
      Vec3 d = Floor(toward) - Floor(Feet());
      if (d.Magnitude() > 1e-3f) Steer(d.Normalized());
      runner.Frames(1);
    }
    Settle();
  }

  // The chasers that hunt now (active, their rule on), where they stand.
  std::vector<Vec3> Chasers() {
    std::vector<Vec3> out;
    auto add = [&](platform::Component& c) {
      if (c.isActiveAndEnabled()) out.push_back(c.transform()->position());
    };
    runner.scene().ForEachComponent<game::Dozara>(add);
    runner.scene().ForEachComponent<game::Vudi>(add);
    return out;
  }
  // Round the nearest close chaser that stands in the way: circling it a few metres off (the
  // player is the faster), until it is behind and the way is clear; away from one that is
  // close but not in the way. Zero with nothing close.
  Vec3 Swerve(Vec3 goal) {
    constexpr float kWary = 6.0f;   // a chaser nearer than this is watched
    constexpr float kOrbit = 3.5f;  // how far off the player circles one
    const Vec3 feet = Floor(Feet());
    Vec3 nearest;
    float best = kWary;
    for (Vec3 c : Chasers()) {
      const float d = (feet - Floor(c)).Magnitude();
      if (d < best) {
        best = d;
        nearest = Floor(c);
      }
    }
    if (best >= kWary || best < 1e-3f) return {};
    const Vec3 away = (feet - nearest) / best;
    const bool inTheWay = -(away.x * goal.x + away.z * goal.z) > -0.2f;
    if (!inTheWay) return away * (kWary - best) / kWary;
    // Round it the way with room to run: the side it keeps to while there is, else the other.
    const Vec3 round = Vec3{-away.z, 0, away.x} * static_cast<float>(orbitSign_);
    if (Clearance(round) < 1.5f && Clearance(round * -1.0f) > Clearance(round))
      orbitSign_ = -orbitSign_;
    const Vec3 chosen = Vec3{-away.z, 0, away.x} * static_cast<float>(orbitSign_);
    // Replaces the pull toward the goal: the tangent, kept at the orbit by the radial part.
    return chosen * 2.0f + away * (2.0f * (kOrbit - best) / kOrbit) - goal;
  }
  // How far the player could run along a floor direction before a wall or a shut door.
  float Clearance(Vec3 dir) {
    constexpr float kLook = 5.0f;
    constexpr platform::LayerMask kSolid =
        platform::kDefaultRaycastLayers & ~((1u << 8) | (1u << 9));  // not his body, not items
    platform::RaycastHit hit;
    const Vec3 from = Feet() + Vec3{0, 0.6f, 0};
    return platform::physics::Raycast(runner.scene(), from, dir, &hit, kLook, kSolid) ? hit.distance
                                                                                      : kLook;
  }

  // ---- acting: the look area ----

  // Drags the look area until the centre of the view runs through `at`.
  AssertionResult Aim(Vec3 at) {
    kit::CameraController& c = rig();
    const float speed = c.DegreesPerUnit();
    for (int i = 0; i < 240; ++i) {
      const Vec3 want = (at - c.transform()->position()).Normalized();
      const Vec3 now = CameraForward();
      const float dYaw = platform::mathf::DeltaAngle(YawOf(now), YawOf(want));
      const float dPitch = PitchOf(want) - PitchOf(now);
      if (std::fabs(dYaw) < 0.3f && std::fabs(dPitch) < 0.3f) {
        LiftLookFinger();
        runner.Frames(2);  // the focus ray of the next frame looks the new way
        return AssertionSuccess();
      }
      if (Interrupted()) {
        LiftLookFinger();
        return AssertionFailure() << "interrupted while turning";
      }
      // Turning right drags right; looking down drags down (the screen's y grows upward).
      Vec2 drag{dYaw / speed, -dPitch / speed};
      const float m = drag.Magnitude();
      if (m > kMaxDragPerFrame) drag = drag * (kMaxDragPerFrame / m);
      Drag(drag);
      runner.Frames(1);
    }
    LiftLookFinger();
    return AssertionFailure() << "could not turn to (" << at.x << ", " << at.y << ", " << at.z
                              << ")";
  }
  AssertionResult AimAt(const std::string& name, float above = 0.0f) {
    GameObject* g = Named(name);
    if (!g) return AssertionFailure() << "no active " << name;
    return Aim(CentreOf(*g) + Vec3{0, above, 0});
  }

  // ---- acting: the prompts ----

  // Presses a prompt the focus ray is showing; fails when it is not shown or cannot be hit.
  AssertionResult Press(const std::string& prompt) {
    GameObject* g = Named(prompt);
    if (!g) return AssertionFailure() << prompt << " is not shown";
    if (!runner.Tap(prompt)) return AssertionFailure() << prompt << " is shown but not hittable";
    return AssertionSuccess();
  }
  // The game stopped on the pause panel; back to play through its resume button.
  AssertionResult Resume() {
    if (runner.engine().time().timeScale != 0.0f) return AssertionFailure() << "not paused";
    if (!Named("PausePanel")) return AssertionFailure() << "paused without the pause panel";
    if (!runner.Tap("Resume")) return AssertionFailure() << "no resume button to press";
    if (runner.engine().time().timeScale != 1.0f) return AssertionFailure() << "still paused";
    return AssertionSuccess();
  }

  app::Runner& runner;

 private:
  static constexpr float kMaxDragPerFrame = 160.0f;  // pixels: a brisk swipe

  static float YawOf(Vec3 f) { return std::atan2(f.x, f.z) * platform::kRad2Deg; }
  // Positive looks down, as the camera controller counts it.
  static float PitchOf(Vec3 f) {
    return -std::asin(platform::mathf::Clamp(f.y, -1.0f, 1.0f)) * platform::kRad2Deg;
  }

  platform::Rect ScreenRect(const std::string& name) {
    return runner.engine().eventSystem().ScreenRectOf(runner.Get(name));
  }

  // Holds the stick so that the walk heads along `worldDir` (length up to 1) as the view is
  // turned now: the stick's up is the view's forward.
  void Steer(Vec3 worldDir) {
    platform::Transform* view = rig().transform();
    Vec3 f = Floor(view->forward()).Normalized();
    Vec3 r = Floor(view->right()).Normalized();
    Vec2 local{worldDir.x * r.x + worldDir.z * r.z, worldDir.x * f.x + worldDir.z * f.z};
    const platform::Rect ring = ScreenRect("Joystick");
    const Vec2 centre = ring.center();
    if (!stickHeld_) {
      runner.PointerDown(kStickFinger, centre);
      stickHeld_ = true;
    }
    stickAt_ = centre + local * (ring.width * 0.5f);
    runner.PointerMove(kStickFinger, stickAt_);
  }
  void Release() {
    if (!stickHeld_) return;
    runner.PointerUp(kStickFinger, stickAt_);
    stickHeld_ = false;
  }
  // Lets go of the stick and waits for the walk's momentum to die out.
  void Settle() {
    Release();
    runner.Frames(12);
  }

  // A finger on a free spot of the look area, lifted and put down again before it would leave
  // the area, as a thumb does on a long turn.
  void Drag(Vec2 by) {
    const platform::Rect area = ScreenRect("LookArea");
    const Vec2 home{area.x + area.width * 0.5f, area.y + area.height * 0.35f};
    Vec2 next = lookAt_ + by;
    const float margin = 10.0f;
    const bool leaves = next.x < area.x + margin || next.x > area.x + area.width - margin ||
                        next.y < area.y + margin || next.y > area.y + area.height - margin;
    if (!lookHeld_ || leaves) {
      LiftLookFinger();
      GameObject* hit = runner.engine().eventSystem().HitTest(home);
      EXPECT_TRUE(hit && hit->name == "LookArea") << "the look area's free spot is covered";
      runner.PointerDown(kLookFinger, home);
      lookHeld_ = true;
      lookAt_ = home;
      next = home + by;
    }
    lookAt_ = next;
    runner.PointerMove(kLookFinger, lookAt_);
  }
  void LiftLookFinger() {
    if (!lookHeld_) return;
    runner.PointerUp(kLookFinger, lookAt_);
    lookHeld_ = false;
  }

  int orbitSign_ = 1;
  bool stickHeld_ = false;
  Vec2 stickAt_;
  bool lookHeld_ = false;
  Vec2 lookAt_;
};

}  // namespace walk_test
