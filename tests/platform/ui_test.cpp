/*
 * Builds canvases and buttons in code, sends pointer events by finger number through a Runner, and
 * checks which widget receives them and how controls are laid out. Press tests step a frame after
 * the pointer calls before reading results, while hit tests and rectangles are mostly read
 * straight after a change. Screen coordinates start at the bottom left with y going up. The
 * fixtures set the screen before Boot builds their scene.
 */
#include <gtest/gtest.h>

#include "app/runner/runner.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace {

using platform::GameObject;
using platform::Scene;
using platform::Vec2;

// With anchors and pivot at zero, pos is the button's bottom-left corner measured from the
// canvas's own, and size is its full size. The Image matters as well as the Button, because its
// raycastTarget decides whether a press can land here.
GameObject* MakeButton(Scene& s, GameObject* canvas, const std::string& name, Vec2 pos, Vec2 size) {
  GameObject* g = s.CreateGameObject(name, canvas->transform());
  auto* rt = g->AddComponent<platform::RectTransform>();
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0, 0};
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  g->AddComponent<platform::Image>();
  g->AddComponent<platform::Button>();
  return g;
}

// One list shared by both buttons, so the order of events between fingers is checked along with
// the events themselves.
struct ClickJournal {
  std::vector<std::string> events;
};

struct UiFixture : ::testing::Test {
  app::Runner r{app::Runner::FixtureOptions()};
  ClickJournal journal;
  void SetUp() override {
    r.engine().screen() = {1920, 1080};
    r.engine().scenes().Register(1, "ui", [&](Scene& s) {
      GameObject* canvas = s.CreateGameObject("Canvas");
      canvas->AddComponent<platform::Canvas>();
      // Left covers x from 0 to 400 and Right from 1000 to 1400, leaving a gap between them.
      for (auto [name, x] : {std::pair{"Left", 0.0f}, std::pair{"Right", 1000.0f}}) {
        auto* b = MakeButton(s, canvas, name, {x, 0}, {400, 400})->GetComponent<platform::Button>();
        // The listeners run long after this loop ends, so each captures its own copy of the label.
        std::string n = name;
        b->onPointerDown.AddListener([this, n] { journal.events.push_back(n + " down"); });
        b->onPointerUp.AddListener([this, n] { journal.events.push_back(n + " up"); });
        b->onClick.AddListener([this, n] { journal.events.push_back(n + " click"); });
      }
      // Drawn after Right, so on top of part of it.
      MakeButton(s, canvas, "Cover", {1200, 0}, {400, 400});
    });
    r.Boot(1);
  }
};

TEST_F(UiFixture, TwoFingersHoldTwoWidgetsAtOnceAndEachReleaseGoesToItsOwn) {
  r.PointerDown(0, {100, 100});
  r.PointerDown(1, {1100, 100});
  r.Frames(1);
  EXPECT_EQ(r.engine().input().touchCount(), 2);
  EXPECT_EQ(r.engine().eventSystem().PressedBy(0)->name, "Left");
  EXPECT_EQ(r.engine().eventSystem().PressedBy(1)->name, "Right");
  // Lifting finger 0 must leave finger 1's press alone, since presses are held per finger.
  r.PointerUp(0, {100, 100});
  r.Frames(1);
  EXPECT_EQ(r.engine().eventSystem().PressedBy(1)->name, "Right") << "finger 1 still holds";
  r.PointerUp(1, {1100, 100});
  r.Frames(1);
  // For each button the up comes before the click.
  EXPECT_EQ(journal.events, (std::vector<std::string>{"Left down", "Right down", "Left up",
                                                      "Left click", "Right up", "Right click"}));
  EXPECT_EQ(r.engine().input().touchCount(), 0);
}

// What a press may land on is kept between presses; every change of what is there counts at
// once, in the same frame: a widget added, hidden, moved under another parent or canvas, moved
// on the screen, destroyed, and a canvas added on top or switched off.
TEST_F(UiFixture, EveryChangeOfTheWidgetsCountsAtTheNextHitTest) {
  platform::EventSystem& events = r.engine().eventSystem();
  Scene& s = r.scene();
  // Gives an empty string when nothing is hit, so a miss can be compared like a name.
  auto at = [&](Vec2 p) {
    GameObject* g = events.HitTest(p);
    return g ? g->name : std::string();
  };
  ASSERT_EQ(at({100, 100}), "Left");
  // Covers 50 to 150 on both axes, so it lies over Left at (100, 100) and wins as the later
  // sibling.
  GameObject* patch = MakeButton(s, s.Find("Canvas"), "Patch", {50, 50}, {100, 100});
  EXPECT_EQ(at({100, 100}), "Patch") << "added";
  patch->SetActive(false);
  EXPECT_EQ(at({100, 100}), "Left") << "hidden";
  patch->SetActive(true);
  patch->GetComponent<platform::Image>()->raycastTarget = false;
  EXPECT_EQ(at({100, 100}), "Left") << "no longer a target";
  patch->GetComponent<platform::Image>()->raycastTarget = true;
  // Now covers 500 to 600, which makes (550, 550) its centre and leaves Left uncovered.
  patch->GetComponent<platform::RectTransform>()->anchoredPosition = {500, 500};
  EXPECT_EQ(at({100, 100}), "Left") << "moved away";
  EXPECT_EQ(at({550, 550}), "Patch");

  GameObject* top = s.CreateGameObject("Top");
  auto* topCanvas = top->AddComponent<platform::Canvas>();
  topCanvas->sortingOrder = 5;
  MakeButton(s, top, "Popup", {0, 0}, {300, 300});
  EXPECT_EQ(at({100, 100}), "Popup") << "a canvas sorted on top";
  topCanvas->SetEnabled(false);
  EXPECT_EQ(at({100, 100}), "Left") << "switched off";
  // The position on screen is kept through the change of parent: the same point finds Patch again
  // once the canvas is switched on. Popup ends at 300, so it cannot answer there instead.
  patch->transform()->SetParent(top->transform(), true);
  EXPECT_EQ(at({550, 550}), "") << "under the canvas switched off";
  topCanvas->SetEnabled(true);
  EXPECT_EQ(at({550, 550}), "Patch");
  s.Destroy(patch);
  // Destroying is the one change here that is given a frame before it is checked.
  r.Frames(1);
  EXPECT_EQ(at({550, 550}), "");
}

TEST_F(UiFixture, TheTopmostWidgetTakesThePressAndAReleaseElsewhereIsNoClick) {
  // x = 1300 lies in both Right (1000 to 1400) and Cover (1200 to 1600), and the one created later
  // takes it. The press below uses 1100, which only Right covers.
  EXPECT_EQ(r.engine().eventSystem().HitTest({1300, 100})->name, "Cover");
  r.PointerDown(0, {1100, 100});
  // This point is outside every widget. The button that took the press still gets the up, but no
  // click.
  r.PointerMove(0, {1700, 900});
  r.PointerUp(0, {1700, 900});
  r.Frames(1);
  EXPECT_EQ(journal.events, (std::vector<std::string>{"Right down", "Right up"}));
}

TEST_F(UiFixture, InactiveWidgetsTakeNoPointer) {
  r.Find("Left")->SetActive(false);
  EXPECT_FALSE(r.Tap("Left"));
  // Presses the same place by coordinates, so the check does not depend on Tap's lookup by name.
  r.PointerDown(0, {100, 100});
  r.PointerUp(0, {100, 100});
  r.Frames(1);
  EXPECT_TRUE(journal.events.empty());
}

TEST_F(UiFixture, AButtonHiddenUnderAFingerIsReleasedOnceAndNeverClicked) {
  r.PointerDown(0, {100, 100});
  r.Frames(1);
  // Hides the parent, not the button itself. Both the hiding and the finger's later lift could
  // release the button, yet only one "Left up" may be recorded.
  r.FindAny("Canvas")->SetActive(false);
  r.PointerUp(0, {100, 100});
  r.Frames(1);
  r.FindAny("Canvas")->SetActive(true);
  // Hidden and shown again without a finger on it: nothing more to release.
  r.FindAny("Canvas")->SetActive(false);
  r.FindAny("Canvas")->SetActive(true);
  EXPECT_EQ(journal.events, (std::vector<std::string>{"Left down", "Left up"}));
}

// Equal anchors pin the control to one point of its parent, so sizeDelta is its whole size.
// Passing the same value as anchor and pivot aligns matching corners: (1, 1) with no offset puts
// its top-right corner on the parent's.
platform::RectTransform* Anchor(GameObject* g, Vec2 anchor, Vec2 pivot, Vec2 offset, Vec2 size) {
  auto* rt = g->AddComponent<platform::RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = pivot;
  rt->anchoredPosition = offset;
  rt->sizeDelta = size;
  return rt;
}

bool Inside(const platform::Rect& r, const platform::Rect& bounds) {
  // Allows for float rounding in the layout, a hundredth of a pixel on each side.
  const float e = 0.01f;
  return r.x >= bounds.x - e && r.y >= bounds.y - e &&
         r.x + r.width <= bounds.x + bounds.width + e &&
         r.y + r.height <= bounds.y + bounds.height + e;
}

struct SafeAreaFixture : ::testing::Test {
  app::Runner r{app::Runner::FixtureOptions()};
  platform::Screen screen;
  void SetUp() override {
    screen.width = 1000;
    screen.height = 500;
    // Four different insets, so that a mix-up of two edges changes the result.
    screen.safeArea = {40, 10, 60, 30};  // left, top, right, bottom
    r.engine().screen() = screen;
    r.engine().scenes().Register(1, "safe", [](Scene& s) {
      GameObject* canvas = s.CreateGameObject("Canvas");
      // Equal to the screen size, so the scale is 1 and layout units are pixels.
      canvas->AddComponent<platform::Canvas>()->referenceResolution = {1000, 500};
      for (auto [name, anchor] :
           {std::pair{"BottomLeft", Vec2{0, 0}}, std::pair{"TopRight", Vec2{1, 1}},
            std::pair{"BottomRight", Vec2{1, 0}}}) {
        GameObject* g = s.CreateGameObject(name, canvas->transform());
        Anchor(g, anchor, anchor, {}, {100, 50});
        g->AddComponent<platform::Image>();
        g->AddComponent<platform::Button>();
      }
      GameObject* backdrop = s.CreateGameObject("Backdrop", canvas->transform());
      auto* rt = backdrop->AddComponent<platform::RectTransform>();
      // Anchors at opposite corners with a zero sizeDelta stretch the backdrop over its parent;
      // ignoreSafeArea then extends that to the whole screen.
      rt->anchorMin = {0, 0};
      rt->anchorMax = {1, 1};
      rt->sizeDelta = {0, 0};
      rt->ignoreSafeArea = true;
      // Lets presses pass through, so a point on bare backdrop hits nothing.
      backdrop->AddComponent<platform::Image>()->raycastTarget = false;
      // A child of the backdrop that does not set ignoreSafeArea itself, so it must still be kept
      // inside the insets.
      GameObject* inner = s.CreateGameObject("PanelButton", backdrop->transform());
      Anchor(inner, {0, 1}, {0, 1}, {}, {100, 50});
      inner->AddComponent<platform::Image>();
      inner->AddComponent<platform::Button>();
    });
    r.Boot(1);
  }
  platform::Rect RectOf(const char* name) {
    return r.engine().eventSystem().ScreenRectOf(r.Get(name));
  }
};

TEST_F(SafeAreaFixture, ControlsSitInsideTheSafeAreaAndABackdropCoversTheWholeScreen) {
  // From the insets: x is 40 and y is the bottom inset 30, the width is 1000 - 40 - 60 = 900 and
  // the height 500 - 10 - 30 = 460.
  const platform::Rect safe{40, 30, 900, 460};
  for (const char* name : {"BottomLeft", "TopRight", "BottomRight", "PanelButton"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Inside(RectOf(name), safe));
  }
  EXPECT_FLOAT_EQ(RectOf("BottomLeft").x, 40);
  EXPECT_FLOAT_EQ(RectOf("BottomLeft").y, 30);
  EXPECT_FLOAT_EQ(RectOf("TopRight").x + RectOf("TopRight").width, 940);
  EXPECT_FLOAT_EQ(RectOf("TopRight").y + RectOf("TopRight").height, 490);
  const platform::Rect backdrop = RectOf("Backdrop");
  EXPECT_FLOAT_EQ(backdrop.x, 0);
  EXPECT_FLOAT_EQ(backdrop.y, 0);
  EXPECT_FLOAT_EQ(backdrop.width, 1000);
  EXPECT_FLOAT_EQ(backdrop.height, 500);
  // A press lands where the control is laid out, not where it would be without the insets.
  EXPECT_EQ(r.engine().eventSystem().HitTest({45, 485}), &r.Get("PanelButton"));
  // Inside the backdrop but outside BottomLeft, which starts at (40, 30).
  EXPECT_EQ(r.engine().eventSystem().HitTest({5, 5}), nullptr);
}

struct TouchCase {
  const char* name;
  float dpi;
  float minMm;
  float expected;  // the button's side in pixels
};

TEST_F(SafeAreaFixture, AButtonGrowsToItsCanvasesMinimumTouchSizeAndStaysInside) {
  // About 115.5 pixels, more than the authored 50 by 100. At 96 dpi the same 9 mm is only about 34
  // pixels, so that case keeps its layout.
  const float nineMmAt326 = 9.0f / 25.4f * 326.0f;
  const TouchCase cases[] = {
      {"no DPI reported: layout as authored", 0, 9, 50},
      {"no minimum asked", 326, 0, 50},
      {"a small phone: grown to 9 mm", 326, 9, nineMmAt326},
      {"a low-density screen where 9 mm is less than the layout", 96, 9, 50},
  };
  const platform::Rect safe{40, 30, 900, 460};
  for (const TouchCase& c : cases) {
    SCOPED_TRACE(c.name);
    // No frame is stepped before the rectangles are read, so they must follow the current dpi and
    // minimum.
    r.engine().screen().dpi = c.dpi;
    r.Get("Canvas").GetComponent<platform::Canvas>()->minTouchTargetMm = c.minMm;
    for (const char* name : {"BottomLeft", "TopRight", "BottomRight"}) {
      const platform::Rect rect = RectOf(name);
      EXPECT_NEAR(rect.height, c.expected, 0.01f) << name;
      // Each side grows on its own: the width stays 100 until the minimum exceeds it.
      EXPECT_NEAR(rect.width, std::max(100.0f, c.expected), 0.01f) << name;
      EXPECT_TRUE(Inside(rect, safe)) << name << " is pushed back inside, not off the edge";
    }
  }
  // An image that is not a button keeps its size.
  EXPECT_NEAR(RectOf("Backdrop").height, 500, 0.01f);
}

TEST_F(SafeAreaFixture, AButtonLooksPressedWhileHeldAndNotOnceReleasedEvenIfHiddenMeanwhile) {
  auto* button = r.Get("BottomLeft").GetComponent<platform::Button>();
  const Vec2 at = RectOf("BottomLeft").center();
  r.PointerDown(0, at);
  r.Frames(1);
  EXPECT_TRUE(button->pressed());
  // A second finger on the same button: it stays pressed until the last one lifts.
  r.PointerDown(1, at);
  r.PointerUp(0, at);
  r.Frames(1);
  EXPECT_TRUE(button->pressed()) << "the second finger still holds it";
  r.PointerUp(1, at);
  r.Frames(1);
  EXPECT_FALSE(button->pressed());

  r.PointerDown(0, at);
  r.Frames(1);
  r.Get("BottomLeft").SetActive(false);
  // The finger lifts while the button is inactive, so the held state must not come back when it is
  // shown again.
  r.PointerUp(0, at);
  r.Frames(1);
  r.Get("BottomLeft").SetActive(true);
  r.Frames(1);
  EXPECT_FALSE(button->pressed());

  button->interactable = false;
  r.PointerDown(0, at);
  r.Frames(1);
  EXPECT_FALSE(button->pressed()) << "a button that takes no presses never looks held";
  r.PointerUp(0, at);
  r.Frames(1);
}

TEST(CanvasScaling, AReferenceLayoutScalesToAnyScreen) {
  // Needs no scene or engine, as the scale follows from the canvas's fields and the size passed
  // in.
  platform::Canvas c;
  c.referenceResolution = {1920, 1080};
  EXPECT_NEAR(c.ScaleFactor(1920, 1080), 1.0f, 1e-5f);
  // Both axes give one half (960 / 1920 and 540 / 1080), so the result does not depend on which
  // one is matched.
  EXPECT_NEAR(c.ScaleFactor(960, 540), 0.5f, 1e-5f);
  c.matchWidthOrHeight = 1.0f;
  // Height alone gives 1080 / 1080 = 1, where the width would have given 2400 / 1920 = 1.25.
  EXPECT_NEAR(c.ScaleFactor(2400, 1080), 1.0f, 1e-5f) << "matching height ignores a wider phone";
}

}  // namespace
