// Pictures on surfaces and on the UI come out the right way up, and see-through materials let
// what is behind them show.
#include "tests/engine/render/render_fixture.h"

namespace {

using platform::Color;
using platform::GameObject;
using platform::Scene;
using render_test::At;
using render_test::Describe;
using render_test::Near;
using render_test::Pixel;

// Rows top-down, as pictures are stored: red, green over blue, white.
std::shared_ptr<const platform::Texture> Quarters() {
  // The first four bytes are the top left texel and the first eight the whole top row, four bytes
  // to a texel: 2 x 2 x 4 = 16. No two texels share a colour, so a flip, a mirror or a quarter
  // turn each puts a wrong colour in some corner.
  auto t = std::make_shared<platform::Texture>();
  t->width = 2;
  t->height = 2;
  t->rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  return t;
}

struct Quadrant {
  const char* name;
  float dx, dy;  // towards the right, towards the top
  Color color;
};
// These rows repeat the texels of Quarters() in the same order; change one and the other must
// follow. The first stored row pairs with dy = 1 because y grows upwards on the screen.
const Quadrant kQuadrants[] = {{"top left", -1, 1, {1, 0, 0}},
                               {"top right", 1, 1, {0, 1, 0}},
                               {"bottom left", -1, -1, {0, 0, 1}},
                               {"bottom right", 1, -1, {1, 1, 1}}};

class TextureTest : public render_test::RenderTest {};

TEST_F(TextureTest, ASpriteShowsItsPictureUprightOnTheScreen) {
  // ASSERT ends the test here when no window opens, so nothing below runs without one.
  ASSERT_TRUE(Open());
  Boot([](Scene& s) {
    GameObject* canvas = render_test::MakeCanvas(s);
    GameObject* g = s.CreateGameObject("Picture", canvas->transform());
    render_test::Place(g, {0.5f, 0.5f}, {}, {200, 200});
    auto sprite = std::make_shared<platform::Sprite>();
    sprite->texture = Quarters();
    g->AddComponent<platform::Image>()->sprite = sprite;
  });
  const platform::Texture image = Frame();
  const platform::Vec2 c = Center("Picture");
  for (const Quadrant& q : kQuadrants) {
    // With one canvas unit to a pixel the picture spans 200 pixels and its texel centres lie 50
    // either side of the middle. There the colour is pure even under linear filtering, which
    // allows the tight tolerance of 3.
    Pixel p = At(image, {c.x + q.dx * 50, c.y + q.dy * 50});
    EXPECT_TRUE(Near(p, q.color, 3)) << q.name << " " << Describe(p);
  }
}

TEST_F(TextureTest, ATexturedSurfaceShowsItsPictureUprightInTheWorld) {
  ASSERT_TRUE(Open());
  Boot([](Scene& s) {
    render_test::MakeCamera(s, {0, 0, -3});
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    // The normals point to -z, back at the camera standing at z = -3, so a light shining along +z
    // meets the poster head on.
    mesh->normals.assign(4, {0, 0, -1});
    // v grows upwards with y, while the picture's rows are stored from the top down. Red lands top
    // left only if the two directions are reconciled on the way to the screen.
    mesh->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Two triangles share the diagonal from vertex 0 to vertex 2, both clockwise as seen from the
    // camera.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    GameObject* g = s.CreateGameObject("Poster");
    g->AddComponent<platform::MeshFilter>()->mesh = mesh;
    auto material = std::make_shared<platform::Material>();
    material->texture = Quarters();
    g->AddComponent<platform::MeshRenderer>()->material = material;
    auto* moon = s.CreateGameObject("Moon")->AddComponent<platform::Light>();
    moon->type = platform::LightType::Directional;
    auto* look = s.CreateGameObject("Look")->AddComponent<platform::RenderSettings>();
    look->ambient = {0, 0, 0};
  });
  const platform::Texture image = Frame();
  const int cx = window->drawableWidth() / 2, cy = window->drawableHeight() / 2;
  // The poster is 2 m wide at 3 m: about 208 pixels to its edge from the middle.
  for (const Quadrant& q : kQuadrants) {
    // Texel centres are about 104 pixels from the middle here, so a sample at 100 sits 4 pixels
    // off. Linear filtering would then mix in 4/208 of the neighbour, about 5 of 255, which the
    // tolerance of 12 takes up.
    Pixel p = At(image, cx + int(q.dx * 100), cy + int(q.dy * 100));
    EXPECT_TRUE(Near(p, q.color, 12)) << q.name << " " << Describe(p);
  }
}

TEST_F(TextureTest, AHalfTransparentCubeLetsTheWallBehindItShowThrough) {
  ASSERT_TRUE(Open());
  Boot([](Scene& s) {
    render_test::MakeCamera(s, {0, 0, 0});
    render_test::MakeCube(s, "Wall", {0, 0, 10}, 6, {0, 0, 0}, {1, 1, 1});
    // Red glow at half opacity over glowing white gives red 0.5 x 255 + 0.5 x 255 = 255 and green
    // 0 + 0.5 x 255, about 128. Were two faces of the glass blended in turn, green would drop to
    // about 64 and fail the check.
    render_test::MakeCube(s, "Glass", {0, 0, 4}, 1, {0, 0, 0, 0.5f}, {1, 0, 0});
  });
  Pixel p = At(Frame(), window->drawableWidth() / 2, window->drawableHeight() / 2);
  EXPECT_GT(p.r, 240) << Describe(p);
  EXPECT_NEAR(p.g, 128, 12) << "half the white wall behind: " << Describe(p);
}

TEST_F(TextureTest, ASliderFillsUpToItsValue) {
  ASSERT_TRUE(Open());
  Boot([](Scene& s) {
    GameObject* canvas = render_test::MakeCanvas(s);
    GameObject* g = s.CreateGameObject("Speed", canvas->transform());
    render_test::Place(g, {0.5f, 0.5f}, {}, {600, 60});
    auto* slider = g->AddComponent<platform::Slider>();
    slider->minValue = 1;
    slider->maxValue = 5;
    slider->SetValue(2);  // a quarter of the way
  });
  const platform::Texture image = Frame();
  const platform::Rect r = runner.engine().eventSystem().ScreenRectOf(runner.Get("Speed"));
  const int y = int(r.center().y);
  // Samples the bar's middle row at the fraction t of its width, counted from the left edge.
  auto filled = [&](float t) {
    Pixel p = At(image, int(r.x + r.width * t), y);
    return p.r > 200 && p.b < 120;  // the warm fill, not the dark track
  };
  // The value 2 in the range 1 to 5 fills (2 - 1) / (5 - 1) = 0.25 of the bar. The samples keep
  // clear of that edge on both sides, so its exact pixel does not matter.
  EXPECT_TRUE(filled(0.1f));
  EXPECT_TRUE(filled(0.18f));
  EXPECT_FALSE(filled(0.4f));
  EXPECT_FALSE(filled(0.9f));
  // Only the value changes, so the rect measured earlier still holds for the next frame.
  runner.Get("Speed").GetComponent<platform::Slider>()->SetValue(5);
  const platform::Texture full = Frame();
  Pixel end = At(full, int(r.x + r.width * 0.85f), y);
  EXPECT_GT(end.r, 200) << Describe(end);
}

}  // namespace
