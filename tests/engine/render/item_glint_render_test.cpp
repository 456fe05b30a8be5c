// A thing to find, seen from across a room: on the frames an item glints, the pixels where it
// lies are brighter than on the frames between.
#include <algorithm>
#include <string>

#include "game/state/item_catalogue.h"
#include "platform/render.h"
#include "scenes/carnival/item_glint.h"
#include "tests/engine/render/render_fixture.h"

namespace {

using platform::GameObject;
using platform::Vec3;
using render_test::At;

class ItemGlintRenderTest : public render_test::RenderTest {
 protected:
  ItemGlintRenderTest() : RenderTest(app::Runner::Options{}) {}

  // The brightest pixel within `radius` of the middle of the picture.
  static int Brightest(const platform::Texture& image, int radius) {
    int best = 0;
    const int cx = image.width / 2, cy = image.height / 2;
    for (int y = cy - radius; y <= cy + radius; ++y)
      for (int x = cx - radius; x <= cx + radius; ++x) best = std::max(best, At(image, x, y).Sum());
    return best;
  }
};

TEST_F(ItemGlintRenderTest, TheGreenKeyGlintsBrightlyEnoughToBeSeenFromEightMetres) {
  ASSERT_TRUE(Open());
  runner.Boot(4);
  for (const char* chaser : {"Vudi", "Dozara"})
    if (GameObject* g = runner.FindAny(chaser)) g->SetActive(false);
  // No controls over the picture: the crosshair sits right where the key will be.
  runner.Get("_Canvas").SetActive(false);
  GameObject& key = runner.Get("GreenKey");
  scenes::carnival::ItemGlint* glint = nullptr;
  for (platform::Transform* c : key.transform()->children())
    if (auto* g = c->gameObject()->GetComponent<scenes::carnival::ItemGlint>()) glint = g;
  ASSERT_NE(glint, nullptr);
  // A player's eye 8 m off across the hub, looking at the key.
  const Vec3 at = glint->transform()->position();
  const Vec3 eyeAt = key.transform()->position() + Vec3{-8, 1.7f, 0};
  runner.Get("MainCamera").GetComponent<platform::Camera>()->SetEnabled(false);
  GameObject* eye = runner.scene().CreateGameObject("TestEye");
  eye->tag = "MainCamera";
  eye->transform()->SetPosition(eyeAt);
  eye->transform()->SetRotation(platform::Quat::LookRotation((at - eyeAt).Normalized()));
  eye->AddComponent<platform::Camera>();

  int lit = 0, dark = 1000;
  bool sawLit = false, sawDark = false;
  for (int frame = 0; frame < 60 * 4 && !(sawLit && sawDark); ++frame) {
    runner.Frames(1);
    const float b = glint->brightness();
    if (b > 0.8f || b == 0.0f) {
      const platform::Texture image = Frame();
      const int v = Brightest(image, 6);
      if (b > 0.8f) {
        lit = std::max(lit, v);
        sawLit = true;
      } else {
        dark = std::min(dark, v);
        sawDark = true;
      }
    }
  }
  ASSERT_TRUE(sawLit && sawDark);
  // A flash that stands out of the night, over what the spot shows between glints.
  EXPECT_GT(lit, dark + 150) << "lit " << lit << ", between " << dark;
  EXPECT_GT(lit, 450) << "near white";
}

}  // namespace
