// The world as the camera sees it: lit faces, fog, the sky, text in the world, culling, and the
// mesh cache.
#include "tests/engine/render/render_fixture.h"

namespace {

using platform::Color;
using platform::GameObject;
using platform::Quat;
using platform::Scene;
using platform::Vec3;
using render_test::At;
using render_test::Describe;
using render_test::Pixel;

class WorldPassTest : public render_test::RenderTest {
 protected:
  int cx() const { return window->drawableWidth() / 2; }
  int cy() const { return window->drawableHeight() / 2; }
};

TEST_F(WorldPassTest, ACubeIsBrighterOnTheSideThatFacesAPointLight) {
  ASSERT_TRUE(Open());
  Boot([](Scene& s) {
    render_test::MakeCamera(s, {0, 0, 0});
    // Turned 45 degrees: one face looks to the left of the screen, one to the right.
    GameObject* cube = render_test::MakeCube(s, "Cube", {0, 0, 5}, 2, {0.8f, 0.8f, 0.8f});
    cube->transform()->SetRotation(Quat::Euler(0, 45, 0));
    GameObject* bulb = s.CreateGameObject("Bulb");
    bulb->transform()->SetPosition({-3, 0, 3});
    auto* light = bulb->AddComponent<platform::Light>();
    light->color = {1, 0.9f, 0.7f};
    light->intensity = 1.5f;
    light->range = 10;
  });
  const platform::Texture image = Frame();
  // The light stands at -x: on the left of a camera that looks down +z.
  Pixel lit = At(image, cx() - 60, cy());
  Pixel far = At(image, cx() + 60, cy());
  EXPECT_GT(lit.Sum(), far.Sum() * 2 + 30) << "lit " << Describe(lit) << ", far " << Describe(far);
  EXPECT_GT(far.Sum(), 0) << "the ambient light still shows the far side";
}

TEST_F(WorldPassTest, AnObjectTakesTheEightPointLightsNearestItAndNoMore) {
  ASSERT_TRUE(Open());
  for (int blue : {7, 8}) {
    SCOPED_TRACE(blue);
    Boot([&](Scene& s) {
      render_test::MakeCamera(s, {0, 0, 0});
      render_test::MakeCube(s, "Wall", {0, 0, 6}, 4, {1, 1, 1});
      auto bulb = [&](const std::string& name, Vec3 at, Color color, float intensity) {
        GameObject* g = s.CreateGameObject(name);
        g->transform()->SetPosition(at);
        auto* l = g->AddComponent<platform::Light>();
        l->color = color;
        l->intensity = intensity;
        l->range = 30;
      };
      // Dim blue bulbs close to the wall, a strong red one further off.
      for (int i = 0; i < blue; ++i)
        bulb("Blue" + std::to_string(i), {float(i % 4) - 1.5f, float(i / 4) - 0.5f, 3.5f},
             {0, 0, 1}, 0.3f);
      bulb("Red", {0, 0, -2}, {1, 0, 0}, 3);
    });
    Pixel p = At(Frame(), cx(), cy());
    if (blue == 7) {
      EXPECT_GT(p.r, 100) << "eight lights in all: the red one counts " << Describe(p);
    } else {
      EXPECT_LE(p.r, p.g + 3) << "nine: the farthest, red, is left out " << Describe(p);
    }
    EXPECT_GT(p.b, 60) << Describe(p);
  }
}

TEST_F(WorldPassTest, TheMoonLightsWhatFacesItAndEmissionGlowsInTheDark) {
  ASSERT_TRUE(Open());
  Boot([](Scene& s) {
    render_test::MakeCamera(s, {0, 0, 0});
    render_test::MakeCube(s, "Lit", {-1.5f, 0, 6}, 1, {0.8f, 0.8f, 0.8f});
    render_test::MakeCube(s, "Bulb", {1.5f, 0, 6}, 1, {0.1f, 0.1f, 0.1f}, {1, 0.2f, 0.1f});
    GameObject* moon = s.CreateGameObject("Moon");
    // Shining along +z, the way the camera looks: onto the faces the camera sees.
    moon->transform()->SetRotation(Quat::Identity());
    auto* light = moon->AddComponent<platform::Light>();
    light->type = platform::LightType::Directional;
    light->color = {0.6f, 0.7f, 1.0f};
  });
  const platform::Texture image = Frame();
  // One metre at six metres is about 104 pixels on a 720-pixel-high view of 60 degrees.
  Pixel lit = At(image, cx() - 156, cy());
  Pixel bulb = At(image, cx() + 156, cy());
  EXPECT_GT(lit.b, 180) << Describe(lit);
  EXPECT_GT(lit.b, lit.r) << "the moon's bluish light";
  EXPECT_GT(bulb.r, 230) << Describe(bulb);
  EXPECT_LT(bulb.g, 120) << Describe(bulb);
}

TEST_F(WorldPassTest, FogTurnsAFarObjectTowardsTheFogColourAndLeavesANearOneAlmostAsItIs) {
  ASSERT_TRUE(Open());
  const Color fogColor{0.1f, 0.2f, 0.4f};
  struct Case {
    float density;
    bool farFogged;
  };
  for (Case c : {Case{0.0f, false}, Case{0.05f, true}}) {
    SCOPED_TRACE(c.density);
    Boot([&](Scene& s) {
      render_test::MakeCamera(s, {0, 0, 0});
      // White and self-lit, so only the fog changes them.
      render_test::MakeCube(s, "Near", {-1, 0, 4}, 1, {0, 0, 0}, {1, 1, 1});
      render_test::MakeCube(s, "Far", {12, 0, 60}, 10, {0, 0, 0}, {1, 1, 1});
      auto* look = s.CreateGameObject("Look")->AddComponent<platform::RenderSettings>();
      look->fogColor = fogColor;
      look->fogDensity = c.density;
    });
    const platform::Texture image = Frame();
    // Near: 1 m wide at 4 m, left of centre. Far: 10 m wide at 60 m, right of centre.
    Pixel nearPixel = At(image, cx() - 156, cy());
    Pixel farPixel = At(image, cx() + 125, cy());
    EXPECT_GT(nearPixel.Sum(), 3 * 190) << "near " << Describe(nearPixel);
    if (c.farFogged) {
      EXPECT_TRUE(render_test::Near(farPixel, fogColor, 20)) << "far " << Describe(farPixel);
    } else {
      EXPECT_GT(farPixel.Sum(), 3 * 250) << "far " << Describe(farPixel);
    }
  }
}

TEST_F(WorldPassTest, TheSkyRunsFromItsHorizonColourUpToItsTopColour) {
  ASSERT_TRUE(Open());
  Boot([](Scene& s) {
    // Looking a little up, so the top of the view is high in the sky.
    render_test::MakeCamera(s, {0, 0, 0}, Quat::Euler(-25, 0, 0));
    auto* look = s.CreateGameObject("Look")->AddComponent<platform::RenderSettings>();
    look->skyTop = {0.0f, 0.0f, 0.1f};
    look->skyHorizon = {0.5f, 0.3f, 0.2f};
  });
  const platform::Texture image = Frame();
  Pixel low = At(image, cx(), 2);
  Pixel high = At(image, cx(), window->drawableHeight() - 3);
  EXPECT_GT(low.r, high.r + 40) << "low " << Describe(low) << ", high " << Describe(high);
}

TEST_F(WorldPassTest, TextInTheWorldDrawsOnTheBoardItStandsOn) {
  ASSERT_TRUE(Open());
  Boot([](Scene& s) {
    render_test::MakeCamera(s, {0, 0, 0});
    render_test::MakeCube(s, "Board", {0, 0, 3.05f}, 0.1f, {0.05f, 0.05f, 0.05f});
    GameObject* text = s.CreateGameObject("Display");
    text->transform()->SetPosition({0, 0, 3});
    auto* mesh = text->AddComponent<platform::TextMesh>();
    mesh->text = "OPEN";
    mesh->color = {1, 1, 0.2f};
    mesh->characterSize = 0.1f;
  });
  const platform::Texture image = Frame();
  int ink = 0;
  for (int y = cy() - 60; y < cy() + 60; ++y)
    for (int x = cx() - 200; x < cx() + 200; ++x)
      if (At(image, x, y).r > 150 && At(image, x, y).b < 120) ++ink;
  EXPECT_GT(ink, 300) << "yellow letters in the middle of the view";
}

TEST_F(WorldPassTest, OnlyWhatTheCameraCanSeeIsDrawnAndASharedMeshIsUploadedOnce) {
  ASSERT_TRUE(Open());
  Boot([](Scene& s) {
    render_test::MakeCamera(s, {0, 0, 0});
    auto mesh = render_test::Cube(1);
    auto material = std::make_shared<platform::Material>();
    for (int i = 0; i < 10; ++i) {
      GameObject* g = s.CreateGameObject("Ahead" + std::to_string(i));
      g->transform()->SetPosition({float(i) - 4.5f, 0, 10});
      g->AddComponent<platform::MeshFilter>()->mesh = mesh;
      g->AddComponent<platform::MeshRenderer>()->material = material;
    }
    for (int i = 0; i < 10; ++i) {
      GameObject* g = s.CreateGameObject("Behind" + std::to_string(i));
      g->transform()->SetPosition({float(i) - 4.5f, 0, -10});
      g->AddComponent<platform::MeshFilter>()->mesh = mesh;
      g->AddComponent<platform::MeshRenderer>()->material = material;
    }
  });
  Frame();
  Frame();
  EXPECT_EQ(renderer->lastFrame().meshesDrawn, 10);
  EXPECT_EQ(renderer->lastFrame().meshesCulled, 10);
  EXPECT_EQ(renderer->meshUploads(), 1);

  // A mesh changed in place is uploaded again once its revision says so.
  auto* filter = runner.Get("Ahead0").GetComponent<platform::MeshFilter>();
  auto changed = std::make_shared<platform::Mesh>(*filter->mesh);
  filter->mesh = changed;
  Frame();
  EXPECT_EQ(renderer->meshUploads(), 2);
  for (auto& v : changed->vertices) v = v * 2.0f;
  ++changed->revision;
  Frame();
  Frame();
  EXPECT_EQ(renderer->meshUploads(), 3);
}

TEST_F(WorldPassTest, AMeshWoundTheOtherWayIsStillSeenFromOutside) {
  ASSERT_TRUE(Open());
  Boot([](Scene& s) {
    render_test::MakeCamera(s, {0, 0, 0});
    auto mesh = std::make_shared<platform::Mesh>(*render_test::Cube(2));
    for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3)
      std::swap(mesh->indices[t + 1], mesh->indices[t + 2]);
    GameObject* g = s.CreateGameObject("Inverted");
    g->transform()->SetPosition({0, 0, 5});
    g->AddComponent<platform::MeshFilter>()->mesh = mesh;
    auto material = std::make_shared<platform::Material>();
    material->color = {0.2f, 0.9f, 0.2f};
    g->AddComponent<platform::MeshRenderer>()->material = material;
    // The moon shines the way the camera looks: the face towards the camera is lit, the far
    // one (which an inside-out cube would show) is not.
    auto* moon = s.CreateGameObject("Moon")->AddComponent<platform::Light>();
    moon->type = platform::LightType::Directional;
  });
  Pixel p = At(Frame(), cx(), cy());
  EXPECT_GT(p.g, 200) << Describe(p);
}

}  // namespace
