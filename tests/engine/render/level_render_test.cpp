// The level drawn as the player sees it: an opened door is gone from the picture.
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "game/interaction/door.h"
#include "platform/physics.h"
#include "tests/engine/render/render_fixture.h"

namespace {

using platform::GameObject;
using platform::Vec3;
using render_test::At;
using render_test::Describe;
using render_test::Pixel;

class LevelRenderTest : public render_test::RenderTest {
 protected:
  LevelRenderTest() : RenderTest(app::Runner::Options{}) {}

  // Looks straight at `target` from `distance` metres on the side away from `avoid` (the
  // padlock hangs on one face), along the target's thinnest axis, with a moon behind the eye.
  void LookAt(const GameObject& target, const GameObject& avoid, float distance) {
    const Vec3 at = target.transform()->position();
    const auto* box = target.GetComponent<platform::BoxCollider>();
    const Vec3 size = box ? box->size() : Vec3::One();
    Vec3 axis = size.x < size.z ? Vec3::Right() : Vec3::Forward();
    axis = target.transform()->TransformDirection(axis);
    if (platform::Dot(avoid.transform()->position() - at, axis) > 0) axis = -axis;
    // The rig's camera steps aside for a fixed one.
    runner.Get("MainCamera").GetComponent<platform::Camera>()->SetEnabled(false);
    platform::Scene& scene = runner.scene();
    GameObject* eye = scene.CreateGameObject("TestEye");
    eye->tag = "MainCamera";
    eye->transform()->SetPosition(at + axis * distance);
    eye->transform()->SetRotation(platform::Quat::LookRotation(-axis));
    eye->AddComponent<platform::Camera>();
    auto* moon = eye->AddComponent<platform::Light>();
    moon->type = platform::LightType::Directional;
    moon->intensity = 1.2f;
  }
};

// With CARNIVAL_RENDER_SHOTS set to a folder, the pictures are kept there to look at.
void SaveShot(const platform::Texture& image, const std::string& name) {
  const char* dir = std::getenv("CARNIVAL_RENDER_SHOTS");
  if (!dir || !*dir) return;
  std::string error;
  EXPECT_TRUE(engine::window::WritePng(std::string(dir) + "/" + name + ".png", image, &error))
      << error;
}

// How much a pixel looks like a surface of this colour under white light.
double Likeness(Pixel p, platform::Color c) {
  const double pl = std::sqrt(double(p.r * p.r + p.g * p.g + p.b * p.b));
  const double cl = std::sqrt(double(c.r * c.r + c.g * c.g + c.b * c.b));
  if (pl < 1 || cl <= 0) return 0;
  return (p.r * c.r + p.g * c.g + p.b * c.b) / (pl * cl);
}

TEST_F(LevelRenderTest, AnOpenedDoorIsGoneFromThePicture) {
  ASSERT_TRUE(Open());
  runner.Boot(4);
  GameObject& door = runner.Get("GREEN_DOOR");
  auto* doorRule = door.GetComponent<game::Door>();
  ASSERT_NE(doorRule, nullptr);
  ASSERT_NE(doorRule->Lock, nullptr);
  LookAt(door, *doorRule->Lock->gameObject(), 2.5f);
  const platform::Color doorColor = door.GetComponent<platform::MeshRenderer>()->material->color;
  // Below the crosshair, which the HUD draws in the middle of the screen.
  const platform::Vec2 middle{window->drawableWidth() * 0.5f, window->drawableHeight() * 0.3f};

  const platform::Texture closedImage = Frame();
  SaveShot(closedImage, "door_closed");
  Pixel closed = At(closedImage, middle);
  EXPECT_GT(Likeness(closed, doorColor), 0.98) << "the door fills the view: " << Describe(closed);
  EXPECT_GT(closed.Sum(), 60) << Describe(closed);

  // The padlock has fallen; the door opens the way a tap on it would.
  doorRule->Lock->SetKinematic(false);
  doorRule->OpenDoor();
  runner.Frames(2);
  ASSERT_FALSE(door.GetComponent<platform::MeshRenderer>()->enabled());
  const platform::Texture openImage = Frame();
  SaveShot(openImage, "door_open");
  Pixel open = At(openImage, middle);
  EXPECT_LT(Likeness(open, doorColor), 0.95) << "what lies behind the door: " << Describe(open);
}

// Both level scenes from the player's own camera: the rooms fill the view (many colours, not
// one flat clear), and the HUD's buttons show where they are laid out.
TEST_F(LevelRenderTest, EachLevelSceneShowsItsRoomsUnderItsHud) {
  ASSERT_TRUE(Open());
  for (int level : {4, 5}) {
    SCOPED_TRACE(level);
    runner.Boot(level);
    runner.Frames(30);
    const platform::Texture image = Frame();
    SaveShot(image, "level_" + std::to_string(level));
    std::set<int> colours;
    for (int y = 0; y < image.height; y += 8)
      for (int x = 0; x < image.width; x += 8) {
        Pixel p = At(image, x, y);
        colours.insert((p.r / 16) << 8 | (p.g / 16) << 4 | (p.b / 16));
      }
    EXPECT_GT(colours.size(), 12u) << "a drawn level, not a cleared screen";
    EXPECT_GT(renderer->lastFrame().meshesDrawn, 10);
    // Debug builds check the GL error state after every pass.
    EXPECT_EQ(renderer->passError(), "");
    // Round buttons: a pale ring, pictogram and word on a dark disc, so pale pixels make up a
    // good part of the button's square and the middle of its edges is on the ring.
    for (const char* name : {"Jump_Button", "Crouch_Button"}) {
      const platform::Rect r = runner.engine().eventSystem().ScreenRectOf(runner.Get(name));
      int pale = 0, all = 0;
      for (int y = int(r.y); y < int(r.y + r.height); ++y)
        for (int x = int(r.x); x < int(r.x + r.width); ++x, ++all)
          if (At(image, x, y).Sum() > 3 * 150) ++pale;
      EXPECT_GT(pale, all / 20) << name << " drawn pale over the world";
      EXPECT_LT(pale, all / 2) << name << " is a ring and a pictogram, not a pale square";
    }
  }
}

// Behind the pause panel the level stands still (time scale 0): its picture is drawn once and
// shown again under the panel, and drawn afresh once the game goes on.
TEST_F(LevelRenderTest, APausedLevelIsDrawnOnceAndShownAgainUnderThePausePanel) {
  ASSERT_TRUE(Open());
  runner.Boot(4);
  runner.Frames(30);
  ASSERT_TRUE(runner.Tap("PauseButton"));
  ASSERT_TRUE(runner.Get("PausePanel").activeInHierarchy());
  int reused = 0;
  for (int i = 0; i < 10; ++i) {
    Frame();
    if (renderer->lastFrame().worldReused) ++reused;
  }
  EXPECT_GE(reused, 8) << "at most the first two frames of the pause draw the world";
  ASSERT_TRUE(runner.Tap("Resume"));
  runner.Frames(30);
  Frame();
  Frame();
  EXPECT_FALSE(renderer->lastFrame().worldReused) << "the chasers move again";
  EXPECT_GT(renderer->lastFrame().meshesDrawn, 10);
}

// Every screen of the build, drawn once it has settled: something is on screen (not one flat
// colour), and the pictures can be kept to look at.
TEST_F(LevelRenderTest, EveryScreenOfTheBuildDrawsSomething) {
  ASSERT_TRUE(Open());
  for (int index : runner.engine().scenes().RegisteredIndices()) {
    SCOPED_TRACE(index);
    runner.Boot(index);
    runner.Frames(90);
    const platform::Texture image = Frame();
    SaveShot(image, "scene_" + std::to_string(index));
    std::set<int> colours;
    for (int y = 0; y < image.height; y += 8)
      for (int x = 0; x < image.width; x += 8) {
        Pixel p = At(image, x, y);
        colours.insert((p.r / 16) << 8 | (p.g / 16) << 4 | (p.b / 16));
      }
    EXPECT_GT(colours.size(), 3u);
  }
}

}  // namespace
