// The hub at night as drawn: the lamps throw pools of light on the ground with dark between
// them, and the far end of the yard fades into the fog's colour.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/engine/render/render_fixture.h"

namespace {

using platform::GameObject;
using platform::Vec3;
using render_test::At;
using render_test::Pixel;

// Each sampled pixel with the point of the ground its ray meets.
struct Sample {
  Pixel pixel;
  Vec3 ground;
  float distance;  // from the eye
};

double PixelLuminance(Pixel p) {
  return 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b;
}

double ColourDistance(Pixel p, platform::Color c) {
  const double dr = p.r - c.r * 255, dg = p.g - c.g * 255, db = p.b - c.b * 255;
  return std::sqrt(dr * dr + dg * dg + db * db);
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
  return v[v.size() / 2];
}

class NightLightRenderTest : public render_test::RenderTest {
 protected:
  NightLightRenderTest() : RenderTest(app::Runner::Options{}) {}

  // The hub of scene 4 seen from a fixed eye, without the HUD over it.
  void BootHub(Vec3 eyeAt, Vec3 lookAt) {
    runner.Boot(4);
    runner.Frames(5);
    runner.Get("MainCamera").GetComponent<platform::Camera>()->SetEnabled(false);
    runner.scene().ForEachComponent<platform::Canvas>(
        [](platform::Canvas& c) { c.SetEnabled(false); });
    GameObject* eye = runner.scene().CreateGameObject("TestEye");
    eye->tag = "MainCamera";
    eye->transform()->SetPosition(eyeAt);
    eye->transform()->SetRotation(platform::Quat::LookRotation((lookAt - eyeAt).Normalized()));
    camera = eye->AddComponent<platform::Camera>();
    settings = runner.scene().FindComponent<platform::RenderSettings>();
  }

  // Every eighth pixel whose ray comes down on the hub's ground.
  std::vector<Sample> Samples(const platform::Texture& image) const {
    std::vector<Sample> out;
    const float aspect = float(image.width) / float(image.height);
    for (int y = 4; y < image.height; y += 8)
      for (int x = 4; x < image.width; x += 8) {
        const platform::Ray ray = camera->ViewportPointToRay(
            {float(x) / float(image.width), float(y) / float(image.height), 0}, aspect);
        if (ray.direction.y > -1e-3f) continue;
        const float d = -ray.origin.y / ray.direction.y;
        const Vec3 g = ray.GetPoint(d);
        if (g.x < -19.5f || g.x > 19.5f || g.z < -17.0f || g.z > -4.5f) continue;
        out.push_back({At(image, x, y), g, d});
      }
    return out;
  }

  std::vector<Vec3> PointLights() {
    std::vector<Vec3> at;
    runner.scene().ForEachComponent<platform::Light>([&](platform::Light& l) {
      if (l.type == platform::LightType::Point && l.isActiveAndEnabled())
        at.push_back(l.transform()->position());
    });
    return at;
  }

  platform::Camera* camera = nullptr;
  platform::RenderSettings* settings = nullptr;
};

void SaveNightShot(const platform::Texture& image, const std::string& name) {
  const char* dir = std::getenv("CARNIVAL_RENDER_SHOTS");
  if (!dir || !*dir) return;
  std::string error;
  EXPECT_TRUE(engine::window::WritePng(std::string(dir) + "/" + name + ".png", image, &error))
      << error;
}

float FlatDistance(Vec3 a, Vec3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

// Ground within a metre and a half of a lamp post's foot against ground more than six and a half
// metres from every light, both seen from the same range of distances so the fog takes as much
// from each: the pools are at least four times as bright.
TEST_F(NightLightRenderTest, LampPoolsOnTheHubsGroundAreFourTimesBrighterThanTheDarkBetween) {
  ASSERT_TRUE(Open());
  BootHub({0, 7, -4.5f}, {0, 0, -13});
  std::vector<Vec3> posts;
  runner.scene().ForEachComponent<platform::Light>([&](platform::Light& l) {
    if (l.gameObject()->name.rfind("Lamp_", 0) == 0) posts.push_back(l.transform()->position());
  });
  ASSERT_FALSE(posts.empty());
  const std::vector<Vec3> lights = PointLights();
  const platform::Texture image = Frame();
  SaveNightShot(image, "hub_pools");
  std::vector<double> lit, dark;
  for (const Sample& s : Samples(image)) {
    if (s.distance < 7 || s.distance > 20) continue;
    float nearestPost = 1e9f, nearestLight = 1e9f;
    for (Vec3 p : posts) nearestPost = std::min(nearestPost, FlatDistance(p, s.ground));
    for (Vec3 l : lights) nearestLight = std::min(nearestLight, FlatDistance(l, s.ground));
    if (nearestPost < 1.5f) lit.push_back(PixelLuminance(s.pixel));
    if (nearestLight > 6.5f) dark.push_back(PixelLuminance(s.pixel));
  }
  ASSERT_GT(lit.size(), 20u) << "the view takes in the ground under a lamp";
  ASSERT_GT(dark.size(), 20u) << "and ground far from every light";
  const double pool = Median(lit), between = Median(dark);
  EXPECT_GE(pool, 4 * between) << "pool " << pool << ", between " << between;
  EXPECT_GT(between, 2) << "the dark between the pools is not black";
}

// Looking down the length of the hub: ground thirty metres off is much nearer the fog's colour
// than the ground at the player's feet, and it is the fog that makes it so.
TEST_F(NightLightRenderTest, TheFarEndOfTheHubFadesIntoTheFogColour) {
  ASSERT_TRUE(Open());
  BootHub({-18, 1.7f, -12}, {20, 0, -12});
  ASSERT_NE(settings, nullptr);
  ASSERT_GT(settings->fogDensity, 0);
  const platform::Color fog = settings->fogColor;
  auto measure = [&](const platform::Texture& image, double* nearGround, double* farGround) {
    std::vector<double> nearby, far;
    for (const Sample& s : Samples(image)) {
      const double d = ColourDistance(s.pixel, fog);
      if (s.distance > 3 && s.distance < 6) nearby.push_back(d);
      if (s.distance > 25 && s.distance < 36) far.push_back(d);
    }
    ASSERT_GT(nearby.size(), 20u);
    ASSERT_GT(far.size(), 20u);
    *nearGround = Median(nearby);
    *farGround = Median(far);
  };
  double nearFogged = 0, farFogged = 0;
  const platform::Texture image = Frame();
  SaveNightShot(image, "hub_fog");
  measure(image, &nearFogged, &farFogged);
  EXPECT_LT(farFogged, 0.6 * nearFogged) << "near " << nearFogged << ", far " << farFogged;

  // Without the fog the far ground keeps its own colour.
  settings->fogDensity = 0;
  double nearClear = 0, farClear = 0;
  measure(Frame(), &nearClear, &farClear);
  EXPECT_GT(farClear, farFogged * 1.5) << "clear " << farClear << ", fogged " << farFogged;
}

}  // namespace
