// Build index 1, the camera-mode screen: two large cards, first person and third person, each
// with its mark; Home back to the menu and Next on to the settings.
#include <string>

#include "frontend/camera_settings_manager.h"
#include "platform/audio.h"
#include "platform/scene.h"
#include "scenes/front/front_scenes.h"
#include "scenes/front/front_sounds.h"
#include "scenes/front/front_ui.h"
#include "scenes/wiring.h"

namespace scenes::front {

namespace {

using platform::Color;
using platform::GameObject;
using platform::Scene;
using platform::Vec2;

// Sizes both the cards and their marks, so the two change together. With the cards centred at x =
// -330 and 330, a width of 600 leaves 60 between them.
constexpr Vec2 kCard{600, 600};

// A card's picture: an eye seen from inside the head, or a little runner seen from behind.
void FirstPersonPicture(Scene& scene, GameObject* card) {
  GameObject* pic = MakeImage(scene, "FirstPerson_Picture", card,
                              {{0.5f, 1}, {0, -200}, {340, 220}}, palette::kNight)
                        ->gameObject();
  // Eye, iris and pupil share one centre, so they are made from largest to smallest; in another
  // order a bigger shape would cover a smaller one.
  MakeImage(scene, "FirstPerson_Eye", pic, {{0.5f, 0.5f}, {}, {240, 110}}, palette::kCream);
  MakeImage(scene, "FirstPerson_Iris", pic, {{0.5f, 0.5f}, {}, {90, 90}}, palette::kTeal);
  MakeImage(scene, "FirstPerson_Pupil", pic, {{0.5f, 0.5f}, {}, {40, 40}}, palette::kInk);
}

void ThirdPersonPicture(Scene& scene, GameObject* card) {
  GameObject* pic = MakeImage(scene, "ThirdPerson_Picture", card,
                              {{0.5f, 1}, {0, -200}, {340, 220}}, palette::kNight)
                        ->gameObject();
  // The head spans 45 to 95 above the picture's centre and the body -35 to 45, so they just touch;
  // the legs start 5 below the body.
  MakeImage(scene, "ThirdPerson_Head", pic, {{0.5f, 0.5f}, {0, 70}, {50, 50}}, palette::kCream);
  MakeImage(scene, "ThirdPerson_Body", pic, {{0.5f, 0.5f}, {0, 5}, {80, 80}}, palette::kRed);
  MakeImage(scene, "ThirdPerson_Legs", pic, {{0.5f, 0.5f}, {0, -70}, {70, 60}}, palette::kDusk);
  MakeImage(scene, "ThirdPerson_Camera", pic, {{0.5f, 0.5f}, {-120, -60}, {60, 40}},
            palette::kGold);
}

// The button's own label is empty; the title and blurb are children placed from the bottom edge,
// while the pictures are placed from the top. On a 600-high card the picture ends 290 above the
// bottom and the title reaches 240, so they stay apart. The returned object is the parent for the
// picture and the mark.
GameObject* OptionCard(Scene& scene, GameObject* canvas, const std::string& name, float x,
                       const std::string& title, const std::string& blurb) {
  platform::Button* b = MakeButton(scene, name, canvas, {{0.5f, 0.5f}, {x, -10}, kCard},
                                   {palette::kCard, palette::kCream, 40}, "");
  GameObject* g = b->gameObject();
  MakeText(scene, name + "_Title", g, {{0.5f, 0}, {0, 200}, {560, 80}}, title, 56, palette::kGold);
  MakeText(scene, name + "_Blurb", g, {{0.5f, 0}, {0, 110}, {560, 90}}, blurb, 32);
  return g;
}

// Finds everything by name, so it has to run after the objects exist, and a name changed in the
// builder must change here too.
void Wire(Scene& scene) {
  using M = frontend::CameraSettingsManager;
  scenes::Wiring w(scene);
  if (auto* m = w.Get<M>("CameraSettingsManager")) {
    // The audio source sits on the manager's own object, which is why `clic` is looked up under
    // that name.
    w.Resolve(*m, {{&M::FP_Mark, "FP_Mark"},
                   {&M::TP_Mark, "TP_Mark"},
                   {&M::clic, "CameraSettingsManager"},
                   {&M::FadePanel, "FadePanel"}});
    m->clics = Clicks();
    // The handlers hold a plain pointer to the manager, so it must outlive the buttons' use of
    // them.
    w.Bind("FirstPersonCard", [m] { m->FirstPerson(); });
    w.Bind("ThirdPersonCard", [m] { m->ThirdPerson(); });
    w.Bind("Home", [m] { m->Home(); });
    w.Bind("Next", [m] { m->Next(); });
  }
  w.Check();
}

}  // namespace

void BuildCameraModeScreen(Scene& scene) {
  GameObject* canvas = MakeCanvas(scene, "CameraModeCanvas", 0);
  MakeBackdrop(scene, canvas);
  MakeText(scene, "Title", canvas, {{0.5f, 1}, {0, -150}, {1400, 120}},
           "How do you want to see it?", 80, palette::kGold);

  GameObject* fp =
      OptionCard(scene, canvas, "FirstPersonCard", -330, "First person", "Through your own eyes.");
  FirstPersonPicture(scene, fp);
  GameObject* tp = OptionCard(scene, canvas, "ThirdPersonCard", 330, "Third person",
                              "Watch your runner from behind.");
  ThirdPersonPicture(scene, tp);
  // The screen stores first person as it opens, so that is the mark it shows.
  MakeMark(scene, "FP_Mark", fp, kCard, 12);
  MakeMark(scene, "TP_Mark", tp, kCard, 12)->SetActive(false);

  MakeButton(scene, "Home", canvas, {{0, 0}, {200, 100}, {300, 110}}, kSecondary, "Home");
  MakeButton(scene, "Next", canvas, {{1, 0}, {-200, 100}, {300, 110}}, kPrimary, "Next");

  GameObject* controller = scene.CreateGameObject("CameraSettingsManager");
  controller->AddComponent<frontend::CameraSettingsManager>();
  controller->AddComponent<platform::AudioSource>();
  MakeFadePanel(scene);
  Wire(scene);
}

}  // namespace scenes::front
