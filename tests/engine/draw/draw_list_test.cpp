// What a frame would draw, read headless from the null renderer's record of its draw lists:
// the meshes that are there and the ones that are not, the UI's final colours, the order of
// the world's draws, and the veils folded into what lies under them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/runner/runner.h"
#include "engine/draw/draw_list_builder.h"
#include "engine/draw/null_renderer.h"
#include "game/interaction/door.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/blockout.h"

namespace {

using engine::draw::FrameLists;
using engine::draw::MeshDraw;
using engine::draw::UiDraw;
using platform::Color;
using platform::GameObject;
using platform::Scene;
using platform::Vec3;

constexpr int kFixture = 92;

bool SameColor(Color a, Color b, float tolerance = 1e-5f) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

class DrawListTest : public ::testing::Test {
 protected:
  DrawListTest() : runner(app::Runner::FixtureOptions()) {}

  void Boot(std::function<void(Scene&)> build) {
    runner.engine().scenes().Register(kFixture, "draw fixture", std::move(build));
    runner.Boot(kFixture);
  }
  const FrameLists& Lists() const { return runner.drawn().last(); }

  static GameObject* Canvas(Scene& s, const char* name, int order) {
    GameObject* g = s.CreateGameObject(name);
    auto* c = g->AddComponent<platform::Canvas>();
    c->referenceResolution = {1280, 720};
    c->sortingOrder = order;
    return g;
  }
  static GameObject* Panel(Scene& s, const char* name, GameObject* canvas, Color color,
                           bool wholeScreen) {
    GameObject* g = s.CreateGameObject(name, canvas->transform());
    auto* rt = g->AddComponent<platform::RectTransform>();
    if (wholeScreen) {
      rt->anchorMin = {0, 0};
      rt->anchorMax = {1, 1};
      rt->sizeDelta = {0, 0};
      rt->ignoreSafeArea = true;
    } else {
      rt->sizeDelta = {300, 150};
    }
    g->AddComponent<platform::Image>()->color = color;
    return g;
  }
  static GameObject* Eye(Scene& s) {
    GameObject* g = s.CreateGameObject("Eye");
    g->tag = "MainCamera";
    g->AddComponent<platform::Camera>();
    return g;
  }
  static GameObject* Cube(Scene& s, const char* name, Vec3 at, Color color,
                          std::shared_ptr<platform::Material> material = nullptr) {
    GameObject* g = s.CreateGameObject(name);
    g->transform()->SetPosition(at);
    g->AddComponent<platform::MeshFilter>()->mesh = scenes::BoxMesh({1, 1, 1});
    if (!material) {
      material = std::make_shared<platform::Material>();
      material->color = color;
    }
    g->AddComponent<platform::MeshRenderer>()->material = material;
    return g;
  }

  app::Runner runner;
};

TEST(DrawListLevel, AnOpenedDoorsMeshIsNoLongerInTheFramesLists) {
  app::Runner runner;
  runner.Boot(4);
  const auto& drawn = runner.drawn();
  ASSERT_TRUE(drawn.last().hasWorld);
  EXPECT_GT(drawn.last().opaque.size(), 10u);
  GameObject& door = runner.Get("GREEN_DOOR");
  auto* rule = door.GetComponent<game::Door>();
  ASSERT_NE(rule, nullptr);
  // Seen from the front, so that culling cannot be what takes it away.
  runner.Get("MainCamera").GetComponent<platform::Camera>()->SetEnabled(false);
  GameObject* eye = runner.scene().CreateGameObject("TestEye");
  eye->tag = "MainCamera";
  const Vec3 at = door.transform()->position();
  eye->transform()->SetPosition(at + Vec3{0, 0, -3});
  eye->transform()->SetRotation(platform::Quat::LookRotation(Vec3::Forward()));
  eye->AddComponent<platform::Camera>();
  runner.Frames(1);
  EXPECT_EQ(drawn.MeshesOf("GREEN_DOOR").size(), 1u);

  rule->Lock->SetKinematic(false);
  rule->OpenDoor();
  runner.Frames(2);
  EXPECT_TRUE(drawn.MeshesOf("GREEN_DOOR").empty());
  EXPECT_GT(drawn.last().opaque.size(), 10u) << "the rest of the level is still drawn";
}

TEST_F(DrawListTest, AButtonsColourIsDecidedInTheListsWhileHeldAndWhenItTakesNoPresses) {
  const Color base{0.2f, 0.6f, 0.9f, 1};
  Boot([&](Scene& s) {
    GameObject* canvas = Canvas(s, "Canvas", 0);
    Panel(s, "Button", canvas, base, false)->AddComponent<platform::Button>();
    GameObject* off = Panel(s, "Off", canvas, base, false);
    off->GetComponent<platform::RectTransform>()->anchoredPosition = {0, 200};
    off->AddComponent<platform::Button>()->interactable = false;
  });
  auto colourOf = [&](const char* name) {
    const auto parts = runner.drawn().UiOf(name);
    EXPECT_EQ(parts.size(), 1u) << name;
    return parts.empty() ? Color{} : parts[0]->color;
  };
  runner.Frames(1);
  EXPECT_TRUE(SameColor(colourOf("Button"), base));
  EXPECT_TRUE(SameColor(colourOf("Off"), {0.2f * 0.78f, 0.6f * 0.78f, 0.9f * 0.78f, 0.5f}));

  const platform::Vec2 center = runner.CenterOf("Button");
  runner.PointerDown(0, center);
  runner.Frames(1);
  EXPECT_TRUE(SameColor(colourOf("Button"), {0.2f * 0.7f, 0.6f * 0.7f, 0.9f * 0.7f, 1}));
  runner.PointerUp(0, center);
  runner.Frames(1);
  EXPECT_TRUE(SameColor(colourOf("Button"), base));
}

TEST_F(DrawListTest, ASliderIsATrackItsFillAndAHandleAndAClearImageIsNotDrawnAtAll) {
  Boot([&](Scene& s) {
    GameObject* canvas = Canvas(s, "Canvas", 0);
    GameObject* g = s.CreateGameObject("Slider", canvas->transform());
    g->AddComponent<platform::RectTransform>()->sizeDelta = {400, 40};
    g->AddComponent<platform::Slider>()->SetValue(0.25f);
    Panel(s, "Clear", canvas, {1, 1, 1, 0}, false);
  });
  runner.Frames(1);
  const auto parts = runner.drawn().UiOf("Slider");
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_FLOAT_EQ(parts[1]->rect.width, parts[0]->rect.width * 0.25f) << "filled a quarter";
  EXPECT_TRUE(SameColor(parts[2]->color, {1, 1, 1, 1})) << "the handle";
  EXPECT_TRUE(runner.drawn().UiOf("Clear").empty());
}

TEST_F(DrawListTest, OpaqueDrawsRunFrontToBackAndBlendedOnesBackToFront) {
  Boot([&](Scene& s) {
    Eye(s);
    auto shared = std::make_shared<platform::Material>();
    shared->color = {0.5f, 0.5f, 0.5f, 1};
    // Made far to near, and the material shared by the nearest and the farthest.
    Cube(s, "Far", {0, 0, 40}, {}, shared);
    Cube(s, "Middle", {1, 0, 12}, {0.9f, 0.1f, 0.1f, 1});
    Cube(s, "Near", {-1, 0, 3}, {}, shared);
    Cube(s, "GlassFar", {0, 1, 20}, {1, 1, 1, 0.5f});
    Cube(s, "GlassNear", {0, 1, 6}, {1, 1, 1, 0.5f});
    Cube(s, "Behind", {0, 0, -10}, {1, 1, 1, 1});
  });
  const FrameLists& lists = Lists();
  ASSERT_EQ(lists.opaque.size(), 3u);
  EXPECT_EQ(lists.opaque[0].source->name, "Near");
  EXPECT_EQ(lists.opaque[1].source->name, "Middle");
  EXPECT_EQ(lists.opaque[2].source->name, "Far");
  ASSERT_EQ(lists.blended.size(), 2u);
  EXPECT_EQ(lists.blended[0].source->name, "GlassFar");
  EXPECT_EQ(lists.blended[1].source->name, "GlassNear");
  EXPECT_EQ(lists.meshesCulled, 1) << "the cube behind the camera";
}

// The level's dim panel lies over the world and the HUD: it is drawn as their colours, not as
// a full screen of blended pixels.
TEST_F(DrawListTest, AFullScreenVeilIsFoldedIntoTheWorldAndTheUiUnderIt) {
  const Color veil{0, 0, 0, 0.2f};
  const Color blood{0.55f, 0, 0, 0.45f};
  Boot([&](Scene& s) {
    Eye(s);
    Cube(s, "Box", {0, 0, 5}, {1, 1, 1, 1});
    GameObject* hud = Canvas(s, "Hud", 10);
    Panel(s, "HudButton", hud, {1, 1, 1, 1}, false);
    GameObject* top = Canvas(s, "Top", 20);
    Panel(s, "Veil", top, veil, true);
    Panel(s, "Above", top, {0, 1, 0, 1}, false);
    GameObject* red = Canvas(s, "Red", 15);
    Panel(s, "Blood", red, blood, true);
  });
  const FrameLists& lists = Lists();
  EXPECT_TRUE(runner.drawn().UiOf("Veil").empty());
  EXPECT_TRUE(runner.drawn().UiOf("Blood").empty());
  const Color both = engine::draw::ComposeTint(blood, veil);
  EXPECT_TRUE(SameColor(lists.worldTint, both));
  ASSERT_EQ(runner.drawn().UiOf("HudButton").size(), 1u);
  EXPECT_TRUE(SameColor(runner.drawn().UiOf("HudButton")[0]->tint, both));
  ASSERT_EQ(runner.drawn().UiOf("Above").size(), 1u);
  EXPECT_EQ(runner.drawn().UiOf("Above")[0]->tint.a, 0.0f) << "drawn over the veil";

  // Hidden, the veil dims nothing.
  runner.Get("Veil").SetActive(false);
  runner.Get("Red").SetActive(false);
  runner.Frames(1);
  EXPECT_EQ(lists.worldTint.a, 0.0f);
  EXPECT_EQ(runner.drawn().UiOf("HudButton")[0]->tint.a, 0.0f);
}

TEST(DrawListTint, VeilsComposeAsTheirBlendsWould) {
  const Color a{0.55f, 0, 0, 0.45f}, b{0, 0, 0.3f, 0.2f};
  const Color ab = engine::draw::ComposeTint(a, b);
  auto mix = [](float x, float y, float k) { return x + (y - x) * k; };
  for (float x : {0.0f, 0.3f, 1.0f}) {
    EXPECT_NEAR(mix(mix(x, a.r, a.a), b.r, b.a), mix(x, ab.r, ab.a), 1e-6f);
    EXPECT_NEAR(mix(mix(x, a.b, a.a), b.b, b.a), mix(x, ab.b, ab.a), 1e-6f);
  }
  EXPECT_TRUE(SameColor(engine::draw::ComposeTint({0, 0, 0, 0}, b), b));
}

TEST_F(DrawListTest, AWorldIsTheSameFromFrameToFrameUntilSomethingInItChanges) {
  std::shared_ptr<platform::Material> material;
  Boot([&](Scene& s) {
    Eye(s);
    material = std::make_shared<platform::Material>();
    material->color = {0.4f, 0.4f, 0.4f, 1};
    Cube(s, "Box", {0, 0, 5}, {}, material);
    Panel(s, "Label", Canvas(s, "Hud", 0), {1, 1, 1, 1}, false);
  });
  FrameLists before = Lists();
  runner.Frames(1);
  EXPECT_TRUE(engine::draw::SameWorld(before, Lists()));

  // The UI alone changing leaves the world as it was.
  runner.Get("Label").GetComponent<platform::Image>()->color = {1, 0, 0, 1};
  runner.Frames(1);
  EXPECT_TRUE(engine::draw::SameWorld(before, Lists()));

  struct Case {
    const char* what;
    std::function<void()> change, undo;
  };
  GameObject& box = runner.Get("Box");
  GameObject& eye = runner.Get("Eye");
  const Case cases[] = {
      {"the box moved",
       [&] {
         box.transform()->SetPosition({0, 0.1f, 5});
       },
       [&] {
         box.transform()->SetPosition({0, 0, 5});
       }},
      {"the camera turned", [&] { eye.transform()->SetRotation(platform::Quat::Euler(0, 5, 0)); },
       [&] { eye.transform()->SetRotation({}); }},
      {"its material changed in place",
       [&] {
         material->color = {1, 0, 0, 1};
       },
       [&] {
         material->color = {0.4f, 0.4f, 0.4f, 1};
       }},
      {"the box went away", [&] { box.SetActive(false); }, [&] { box.SetActive(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    runner.Frames(1);
    EXPECT_FALSE(engine::draw::SameWorld(before, Lists()));
    c.undo();
    runner.Frames(1);
    EXPECT_TRUE(engine::draw::SameWorld(before, Lists()));
  }
}

// The builder keeps what it worked out for an object while the object stands still: what it
// keeps must follow the object, its mesh and the lamps as soon as any of them changes.
TEST_F(DrawListTest, AMeshsBoundsAndLampsFollowItAndTheLampsFromFrameToFrame) {
  Boot([&](Scene& s) {
    Eye(s);
    Cube(s, "Box", {-3, 0, 8}, {0.5f, 0.5f, 0.5f, 1});
    for (auto [name, x] : {std::pair{"LampWest", -3.0f}, std::pair{"LampEast", 3.0f}}) {
      GameObject* g = s.CreateGameObject(name);
      g->transform()->SetPosition({x, 1, 8});
      auto* light = g->AddComponent<platform::Light>();
      light->range = 3;
      light->color = {1, 1, 1, 1};
    }
  });
  auto lampsOf = [&](const char* name) {
    std::vector<Vec3> at;
    const auto draws = runner.drawn().MeshesOf(name);
    if (draws.size() != 1) return at;
    const FrameLists& l = Lists();
    for (int i = 0; i < draws[0]->lightCount; ++i)
      at.push_back(
          l.pointLights[size_t(l.chosenLights[size_t(draws[0]->lightsFirst + i)])].position);
    return at;
  };
  runner.Frames(2);
  ASSERT_EQ(lampsOf("Box").size(), 1u);
  EXPECT_FLOAT_EQ(lampsOf("Box")[0].x, -3.0f);

  // Moved under the other lamp: that one lights it, and its bounds moved with it.
  GameObject& box = runner.Get("Box");
  box.transform()->SetPosition({3, 0, 8});
  runner.Frames(1);
  ASSERT_EQ(lampsOf("Box").size(), 1u);
  EXPECT_FLOAT_EQ(lampsOf("Box")[0].x, 3.0f);
  EXPECT_NEAR(runner.drawn().MeshesOf("Box")[0]->distance, Vec3(3, 0, 8).Magnitude(), 1e-3f);

  // That lamp goes out while the box stands still: none lights it.
  runner.Get("LampEast").SetActive(false);
  runner.Frames(1);
  EXPECT_TRUE(lampsOf("Box").empty());

  // Out of the view to the side: culled, though nothing but its place changed.
  box.transform()->SetPosition({40, 0, 8});
  runner.Frames(1);
  EXPECT_TRUE(runner.drawn().MeshesOf("Box").empty());
  // Back under the dark lamp, then a larger mesh in its place, which the west lamp reaches.
  box.transform()->SetPosition({3, 0, 8});
  runner.Frames(1);
  EXPECT_TRUE(lampsOf("Box").empty());
  box.GetComponent<platform::MeshFilter>()->mesh = scenes::BoxMesh({7, 4, 4});
  runner.Frames(1);
  ASSERT_EQ(lampsOf("Box").size(), 1u) << "the west lamp reaches the bigger box";
  EXPECT_FLOAT_EQ(lampsOf("Box")[0].x, -3.0f);
}

// A lamp lights a mesh when it reaches the mesh's bounds; of more lamps than the renderer takes,
// those nearest the bounds stay. A long flat slab (a ground tile): a lamp low over its far end
// is kept before the ones over its middle that are farther from its face, and a lamp whose
// reach ends short of the slab, though within a sphere round it, is left out.
TEST_F(DrawListTest, AMeshIsLitByTheLampsThatReachItsBoundsNearestThemFirst) {
  Boot([&](Scene& s) {
    Eye(s);
    GameObject* slab = Cube(s, "Slab", {0, 0, 8}, {0.5f, 0.5f, 0.5f, 1});
    slab->GetComponent<platform::MeshFilter>()->mesh = scenes::BoxMesh({20, 0.1f, 2});
    auto lamp = [&](const std::string& name, Vec3 at, float range) {
      GameObject* g = s.CreateGameObject(name);
      g->transform()->SetPosition(at);
      auto* light = g->AddComponent<platform::Light>();
      light->range = range;
      light->color = {1, 1, 1, 1};
    };
    for (int i = 0; i < engine::draw::kMaxPointLights; ++i)
      lamp("Over" + std::to_string(i), {float(i) - 3, 2, 8}, 4);
    lamp("FarEnd", {9.5f, 0.5f, 8}, 4);
    lamp("ShortOfIt", {0, 0, 14}, 3);
  });
  runner.Frames(2);
  const auto draws = runner.drawn().MeshesOf("Slab");
  ASSERT_FALSE(draws.empty());
  const FrameLists& l = Lists();
  std::vector<float> xs;
  for (int i = 0; i < draws[0]->lightCount; ++i) {
    const Vec3 at =
        l.pointLights[size_t(l.chosenLights[size_t(draws[0]->lightsFirst + i)])].position;
    EXPECT_NE(at.z, 14.0f) << "the lamp whose reach ends short of the slab";
    xs.push_back(at.x);
  }
  ASSERT_EQ(xs.size(), size_t(engine::draw::kMaxPointLights));
  EXPECT_FLOAT_EQ(xs[0], 9.5f) << "the lamp nearest the slab first";
  EXPECT_EQ(std::count(xs.begin(), xs.end(), 4.0f), 0) << "the one over it farthest from the rest";
}

}  // namespace
