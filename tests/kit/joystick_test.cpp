/*
 * Checks the on-screen joystick through simulated fingers: the values it reports, its handle,
 * which finger owns it, and its snapping and dead zone. StickScene builds the canvas and Drag
 * presses at the centre, moves and runs a frame, after which the values can be read. Offsets are
 * in pixels, and dividing them by the radius of 200 gives the expected values. Build must come
 * first, since it boots the scene and sets the stick pointer.
 */
#include "kit/joystick.h"

#include <gtest/gtest.h>

#include "app/runner/runner.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace {

using platform::GameObject;
using platform::Scene;
using platform::Vec2;

// A ring of radius 200 centred at (300, 300) on a 1920 x 1080 screen, with a handle, and a
// button far from it for a second finger.
struct StickScene {
  app::Runner r{app::Runner::FixtureOptions()};
  kit::Joystick* stick = nullptr;
  int buttonPresses = 0;
  static constexpr Vec2 kCenter{300, 300};

  void Build(bool snapX = false, bool snapY = false, float deadZone = 0.0f) {
    // The screen size is set before the boot so that the anchors below resolve against it.
    r.engine().screen() = {1920, 1080};
    r.engine().scenes().Register(1, "stick", [=, this](Scene& s) {
      GameObject* canvas = s.CreateGameObject("Canvas");
      canvas->AddComponent<platform::Canvas>();
      GameObject* g = s.CreateGameObject("Joystick", canvas->transform());
      auto* rt = g->AddComponent<platform::RectTransform>();
      // Anchored to the bottom left corner, so the anchored position is also the ring's position
      // on the screen.
      rt->anchorMin = rt->anchorMax = {0, 0};
      rt->anchoredPosition = kCenter;
      rt->sizeDelta = {400, 400};
      g->AddComponent<platform::Image>();
      stick = g->AddComponent<kit::Joystick>();
      stick->snapX = snapX;
      stick->snapY = snapY;
      stick->deadZone = deadZone;
      GameObject* knob = s.CreateGameObject("Handle", g->transform());
      stick->handle = knob->AddComponent<platform::RectTransform>();

      GameObject* b = s.CreateGameObject("Button", canvas->transform());
      auto* brt = b->AddComponent<platform::RectTransform>();
      // Anchored to the bottom right corner, which puts the button at (1720, 200), well clear of
      // the ring.
      brt->anchorMin = brt->anchorMax = {1, 0};
      brt->anchoredPosition = {-200, 200};
      b->AddComponent<platform::Image>();
      b->AddComponent<platform::Button>()->onPointerDown.AddListener([this] { ++buttonPresses; });
    });
    r.Boot(1);
  }

  void Drag(int finger, Vec2 offset) {
    r.PointerDown(finger, kCenter);
    r.PointerMove(finger, kCenter + offset);
    r.Frames(1);
  }
};

// The scene is kept apart from the gtest fixture so that the snapping test can build a new one for
// each row.
struct JoystickFixture : StickScene, ::testing::Test {};

struct DragCase {
  Vec2 offset;
  float horizontal, vertical;
};

TEST_F(JoystickFixture, TheValuesFollowTheFingerWithinTheRingAndStopAtItsEdge) {
  Build();
  // Inside the ring the values are offset / 200. Outside, the offset is shortened to the radius
  // with its direction kept: (300, 400) is 500 long and becomes (120, 160), which reads 0.6 and
  // 0.8.
  const DragCase cases[] = {
      {{100, 0}, 0.5f, 0.0f}, {{0, -200}, 0.0f, -1.0f}, {{-50, 150}, -0.25f, 0.75f},
      {{400, 0}, 1.0f, 0.0f}, {{300, 400}, 0.6f, 0.8f},
  };
  for (const DragCase& c : cases) {
    Drag(0, c.offset);
    EXPECT_NEAR(stick->Horizontal(), c.horizontal, 1e-4f) << c.offset.x << "," << c.offset.y;
    EXPECT_NEAR(stick->Vertical(), c.vertical, 1e-4f) << c.offset.x << "," << c.offset.y;
    // The handle stays inside the ring: at most the ring's radius from its centre.
    EXPECT_NEAR(stick->handle->anchoredPosition.x, c.horizontal * 200, 1e-2f);
    EXPECT_NEAR(stick->handle->anchoredPosition.y, c.vertical * 200, 1e-2f);
    // Each row ends with a release, so that the next one starts with a new press and not as part
    // of the last drag.
    r.PointerUp(0, kCenter + c.offset);
    r.Frames(1);
  }
}

TEST_F(JoystickFixture, ReleasingTheFingerReturnsToRestWherever) {
  Build();
  // A finger number other than 0, so the joystick cannot rely on the first finger alone.
  Drag(3, {120, -80});
  ASSERT_TRUE(stick->held());
  r.PointerUp(3, {1500, 900});  // lifted far outside the ring
  r.Frames(1);
  EXPECT_FALSE(stick->held());
  EXPECT_EQ(stick->Horizontal(), 0.0f);
  EXPECT_EQ(stick->Vertical(), 0.0f);
  EXPECT_EQ(stick->handle->anchoredPosition, (Vec2{0, 0}));
}

TEST_F(JoystickFixture, TheFingerThatPressedOwnsItAndOtherFingersAreIgnored) {
  Build();
  Drag(0, {100, 0});
  // A second finger lands on the ring and drags: the joystick keeps following the first.
  r.PointerDown(1, kCenter + Vec2{-150, 0});
  r.PointerMove(1, kCenter + Vec2{-200, -200});
  r.Frames(1);
  // Still 100 / 200 from finger 0; following finger 1 would have made the value negative.
  EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
  r.PointerUp(1, kCenter);
  r.Frames(1);
  EXPECT_TRUE(stick->held()) << "the other finger's release leaves it held";
  EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
  // Meanwhile a third finger works another widget.
  EXPECT_TRUE(r.Tap("Button", 2));
  EXPECT_EQ(buttonPresses, 1);
  // The first finger moves again after the others have come and gone, which shows that it never
  // lost the joystick.
  r.PointerMove(0, kCenter + Vec2{0, 100});
  r.Frames(1);
  EXPECT_NEAR(stick->Vertical(), 0.5f, 1e-4f);
  EXPECT_NEAR(stick->Horizontal(), 0.0f, 1e-4f);
}

struct SnapCase {
  bool snapX, snapY;
  float deadZone;
  Vec2 offset;
  float horizontal, vertical;
};

TEST(JoystickSnapping, EachAxisSnapsOnItsOwnAndTheDeadZoneReadsZero) {
  // An offset of 40 reads 0.2. Snapping turns that into a full 1 with its sign, while an axis at 0
  // stays 0. The dead zone of 0.3 is applied first, so 0.2 reads 0 even with snapping on; 80 reads
  // 0.4, passed on as it is and not rescaled.
  const SnapCase cases[] = {
      {true, false, 0.0f, {40, 60}, 1.0f, 0.3f}, {false, true, 0.0f, {40, -60}, 0.2f, -1.0f},
      {true, true, 0.0f, {-40, 0}, -1.0f, 0.0f}, {false, false, 0.3f, {40, 0}, 0.0f, 0.0f},
      {true, true, 0.3f, {40, 0}, 0.0f, 0.0f},   {false, false, 0.3f, {80, 0}, 0.4f, 0.0f},
  };
  for (const SnapCase& c : cases) {
    // A new scene for each row, because the settings are fixed in Build and no finger may still be
    // down.
    StickScene f;
    f.Build(c.snapX, c.snapY, c.deadZone);
    f.Drag(0, c.offset);
    EXPECT_NEAR(f.stick->Horizontal(), c.horizontal, 1e-4f) << c.offset.x << "," << c.offset.y;
    EXPECT_NEAR(f.stick->Vertical(), c.vertical, 1e-4f) << c.offset.x << "," << c.offset.y;
  }
}

}  // namespace
