// On a small phone every button of the level stays big enough for a finger.
#include <gtest/gtest.h>

#include "app/runner/runner.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace {

struct Phone {
  const char* name;
  platform::Screen screen;
};

TEST(HudTouchTargets, EveryButtonOfEitherLevelIsNineMillimetresAndClearOfTheNotch) {
  platform::Screen small;
  small.width = 1136;
  small.height = 640;
  small.dpi = 326;  // a four-inch phone
  // The copy keeps the density, so both phones share the one minimum size in pixels worked out
  // below.
  platform::Screen notched = small;
  notched.width = 1792;
  notched.height = 828;
  notched.dpi = 326;
  notched.safeArea = {88, 0, 88, 42};
  // 25.4 mm make an inch, so 9 mm at 326 dots per inch come to about 115.5 pixels.
  const float minPx = 9.0f / 25.4f * 326.0f;
  for (const Phone& phone : {Phone{"small", small}, Phone{"notched", notched}}) {
    for (int level : {4, 5}) {
      SCOPED_TRACE(std::string(phone.name) + ", level " + std::to_string(level));
      app::Runner runner;
      // Set before booting, so the level is built for this screen from its first frame.
      runner.engine().screen() = phone.screen;
      runner.Boot(level);
      int buttons = 0;
      runner.scene().ForEachComponent<platform::Button>([&](platform::Button& b) {
        auto* rt = b.gameObject()->GetComponent<platform::RectTransform>();
        // A failed ASSERT leaves only this lambda, so the remaining buttons are still checked; the
        // button without a rectangle is not counted.
        ASSERT_NE(rt, nullptr) << b.gameObject()->name;
        const platform::Rect r = rt->ScreenRect(phone.screen);
        EXPECT_GE(r.width, minPx - 0.01f) << b.gameObject()->name;
        EXPECT_GE(r.height, minPx - 0.01f) << b.gameObject()->name;
        const platform::ScreenInsets& inset = phone.screen.safeArea;
        EXPECT_GE(r.x, inset.left - 0.01f) << b.gameObject()->name << " under the notch";
        // The rectangle's y runs upwards from the bottom edge, so it is held against the bottom
        // inset here and y + height against the top one below. The 0.01 allows for float rounding.
        EXPECT_GE(r.y, inset.bottom - 0.01f) << b.gameObject()->name;
        EXPECT_LE(r.x + r.width, phone.screen.width - inset.right + 0.01f) << b.gameObject()->name;
        EXPECT_LE(r.y + r.height, phone.screen.height - inset.top + 0.01f) << b.gameObject()->name;
        ++buttons;
      });
      // Without this count, a level that built no buttons would pass every check above.
      EXPECT_GT(buttons, 10) << "the HUD, the prompts and the panels";
    }
  }
}

}  // namespace
