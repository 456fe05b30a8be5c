// The UI as the player sees it: buttons, their pressed look, texts inside their rects.
#include <algorithm>

#include "tests/engine/render/render_fixture.h"

namespace {

using platform::Color;
using platform::GameObject;
using platform::Scene;
using platform::Vec2;
using render_test::At;
using render_test::Describe;
using render_test::Near;
using render_test::Pixel;

// The channels differ clearly, about 51, 153 and 230 as bytes, so the order red < green < blue can
// show whether a tint kept the hue.
constexpr Color kButtonColor{0.2f, 0.6f, 0.9f, 1};

class UiPassTest : public render_test::RenderTest {};

TEST_F(UiPassTest, AButtonShowsItsColourAndTurnsDarkerWhileHeld) {
  ASSERT_TRUE(Open());
  Boot([](Scene& s) {
    GameObject* canvas = render_test::MakeCanvas(s);
    GameObject* b = s.CreateGameObject("Button", canvas->transform());
    render_test::Place(b, {0.5f, 0.5f}, {}, {300, 150});
    b->AddComponent<platform::Image>()->color = kButtonColor;
    b->AddComponent<platform::Button>();
  });
  const Vec2 center = Center("Button");
  Pixel idle = At(Frame(), center);
  EXPECT_TRUE(Near(idle, kButtonColor, 3)) << Describe(idle);

  // The same pointer id must come back in PointerUp, or the release would belong to another
  // pointer.
  runner.PointerDown(-1, center);
  Pixel held = At(Frame(), center);
  EXPECT_TRUE(runner.Get("Button").GetComponent<platform::Button>()->pressed());
  // The idle bytes add up to about 434, so the held sum must stay below 434 * 85 / 100 = 368 in
  // whole numbers.
  EXPECT_LT(held.Sum(), idle.Sum() * 85 / 100)
      << "held " << Describe(held) << ", idle " << Describe(idle);
  // Darker, not another colour: every channel keeps its share.
  EXPECT_GT(held.b, held.g);
  EXPECT_GT(held.g, held.r);

  // After the release the colour must match the original again, which shows that the darkening is
  // not written into the image's own colour for good.
  runner.PointerUp(-1, center);
  Pixel released = At(Frame(), center);
  EXPECT_TRUE(Near(released, kButtonColor, 3)) << Describe(released);
}

TEST_F(UiPassTest, AButtonThatTakesNoPressesLooksPaler) {
  ASSERT_TRUE(Open());
  Boot([](Scene& s) {
    GameObject* canvas = render_test::MakeCanvas(s);
    GameObject* b = s.CreateGameObject("Button", canvas->transform());
    render_test::Place(b, {0.5f, 0.5f}, {}, {300, 150});
    b->AddComponent<platform::Image>()->color = kButtonColor;
    b->AddComponent<platform::Button>()->interactable = false;
  });
  Pixel p = At(Frame(), Center("Button"));
  // Paleness is measured as a lower channel sum: (0.2 + 0.6 + 0.9) x 255 x 0.6 gives a limit of
  // about 260, against 434 for a working button.
  EXPECT_LT(p.Sum(), int((kButtonColor.r + kButtonColor.g + kButtonColor.b) * 255 * 0.6f))
      << Describe(p);
}

// Bounding box of the pixels added, both ends inclusive. It starts inside out so that the first
// Add sets all four sides; while count is 0 the sides mean nothing and must not be read as a
// place.
struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  int count = 0;
  void Add(int x, int y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
    ++count;
  }
};

// Bright pixels inside and outside a rect (the screen behind is black).
struct Ink {
  Box inside;
  int outside = 0;
};
// Scans the whole image rather than the rect alone, because ink that spills out is half of what
// the callers check. Image and rect share screen coordinates, with y growing upwards.
Ink InkAround(const platform::Texture& image, const platform::Rect& r) {
  Ink ink;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      // A pixel counts from 120 of a possible 765, which drops the faintest rims of smoothed glyph
      // edges.
      if (At(image, x, y).Sum() < 120) continue;
      // Tests the pixel's centre: pixel 10 covers 10 to 11 and is judged at 10.5.
      if (r.Contains({x + 0.5f, y + 0.5f}))
        ink.inside.Add(x, y);
      else
        ++ink.outside;
    }
  return ink;
}

struct AlignmentCase {
  const char* name;
  platform::TextAnchor anchor;
  // With left false the test expects text centred across, and with top and bottom both false
  // centred down. A right-aligned case would need a flag of its own.
  bool left, top, bottom;  // where the glyphs should hug the rect
};

TEST_F(UiPassTest, APromptsTextInksInsideItsRectAndNowhereElseForEveryAlignment) {
  ASSERT_TRUE(Open());
  const AlignmentCase cases[] = {
      {"upper left", platform::TextAnchor::UpperLeft, true, true, false},
      {"upper centre", platform::TextAnchor::UpperCenter, false, true, false},
      {"middle left", platform::TextAnchor::MiddleLeft, true, false, false},
      {"middle centre", platform::TextAnchor::MiddleCenter, false, false, false},
      {"lower centre", platform::TextAnchor::LowerCenter, false, false, true},
  };
  Boot([](Scene& s) {
    GameObject* canvas = render_test::MakeCanvas(s);
    GameObject* g = s.CreateGameObject("Prompt", canvas->transform());
    render_test::Place(g, {0.5f, 0.5f}, {}, {700, 200});
    auto* t = g->AddComponent<platform::Text>();
    t->text = "Pick up the green key";
    t->fontSize = 40;
  });
  const platform::Rect r = runner.engine().eventSystem().ScreenRectOf(runner.Get("Prompt"));
  for (const AlignmentCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the alignment changes between cases, so one scene and one rect serve them all, and the
    // next Frame() draws the new setting.
    runner.Get("Prompt").GetComponent<platform::Text>()->alignment = c.anchor;
    Ink ink = InkAround(Frame(), r);
    EXPECT_GT(ink.inside.count, 500) << "the glyphs draw";
    EXPECT_EQ(ink.outside, 0) << "no glyph pixel outside the prompt's rect";
    // The far gaps read one pixel too wide because x1 and y1 are inclusive. With a rect from 290
    // to 990 and ink on pixels 300 to 979, left is 10 and right is 11 though both margins are 10;
    // the tolerances below cover that.
    const int left = ink.inside.x0 - int(r.x);
    const int right = int(r.x + r.width) - ink.inside.x1;
    const int bottom = ink.inside.y0 - int(r.y);
    const int top = int(r.y + r.height) - ink.inside.y1;
    if (c.left) {
      EXPECT_LT(left, 8);
    } else {
      EXPECT_NEAR(left, right, 6) << "centred across";
    }
    if (c.top) {
      // The limit is looser than the 8 allowed at the left, since a line of text keeps some room
      // above and below its glyphs.
      EXPECT_LT(top, 20);
    }
    if (c.bottom) {
      EXPECT_LT(bottom, 20);
    }
    if (!c.top && !c.bottom) {
      EXPECT_NEAR(top, bottom, 12) << "centred down";
    }
  }
}

TEST_F(UiPassTest, LongTextWrapsInsideANarrowRectAndScalesWithTheCanvas) {
  ASSERT_TRUE(Open());
  Boot([](Scene& s) {
    GameObject* canvas = render_test::MakeCanvas(s);
    GameObject* g = s.CreateGameObject("Caption", canvas->transform());
    render_test::Place(g, {0.5f, 0.5f}, {}, {260, 400});
    auto* t = g->AddComponent<platform::Text>();
    t->text = "The carnival is closed for the night and the gates are locked";
    t->fontSize = 30;
  });
  const platform::Rect r = runner.engine().eventSystem().ScreenRectOf(runner.Get("Caption"));
  Ink ink = InkAround(Frame(), r);
  EXPECT_EQ(ink.outside, 0);
  // A single line at size 30 cannot be 90 pixels tall, so this height proves that the text
  // wrapped.
  EXPECT_GT(ink.inside.y1 - ink.inside.y0, 3 * 30) << "several lines";

  // Half the screen's size: the canvas halves its scale, the text its size.
  const int before = ink.inside.count;
  window->RequestSize(640, 360);
  // The new size may take some frames to arrive, so frames are run until the engine reports it.
  // The cap of 200 keeps a window that never resizes from hanging the test; the ASSERT below then
  // ends it.
  for (int i = 0; i < 200 && runner.engine().screen().width != 640; ++i) Frame();
  ASSERT_EQ(runner.engine().screen().width, 640);
  // The rect has to be measured again: at half the scale, 260 x 400 becomes 130 x 200.
  const platform::Rect small = runner.engine().eventSystem().ScreenRectOf(runner.Get("Caption"));
  Ink shrunk = InkAround(Frame(), small);
  EXPECT_EQ(shrunk.outside, 0);
  // Half the width times half the height leaves 0.25 of the pixels. The slack of 0.1 is for glyph
  // edges, which make up a larger share of small letters, and the cast keeps the division from
  // rounding down to 0.
  EXPECT_NEAR(double(shrunk.inside.count) / before, 0.25, 0.1) << "a quarter of the ink";
}

}  // namespace
