// Build index 2, the settings screen: the first chaser's speed on a slider (1.5 to 6, starting
// at 3) and the countdown on or off; Back to the camera mode and Next on to the colours.
#include <tuple>

#include "frontend/settings_manager.h"
#include "platform/audio.h"
#include "platform/scene.h"
#include "scenes/front/front_scenes.h"
#include "scenes/front/front_sounds.h"
#include "scenes/front/front_ui.h"
#include "scenes/wiring.h"

namespace scenes::front {

namespace {

using platform::GameObject;
using platform::Scene;

constexpr float kSlowest = 1.5f;
constexpr float kFastest = 6.0f;
// What the screen stores as it opens, so what the slider shows at first.
constexpr float kStartSpeed = 3.0f;

void BuildSpeedRow(Scene& scene, GameObject* card) {
  MakeText(scene, "Speed_Title", card, {{0.5f, 1}, {0, -90}, {1100, 70}}, "How fast is Dozara?", 52,
           palette::kGold);
  GameObject* slider = scene.CreateGameObject("SpeedSlider", card->transform());
  Place(slider, {{0.5f, 1}, {-60, -210}, {880, 70}});
  auto* track = slider->AddComponent<platform::Image>();
  // A faint groove: the renderer draws the track, its fill and the handle over it.
  track->color = platform::Color{0, 0, 0, 0.25f};
  auto* s = slider->AddComponent<platform::Slider>();
  s->minValue = kSlowest;
  s->maxValue = kFastest;
  s->SetValue(kStartSpeed);
  MakeText(scene, "Speed_Txt", card, {{0.5f, 1}, {500, -210}, {180, 70}}, "3.00", 52,
           palette::kCream);
  MakeText(scene, "Speed_Slow", card, {{0.5f, 1}, {-440, -280}, {200, 50}}, "Slow", 30);
  MakeText(scene, "Speed_Fast", card, {{0.5f, 1}, {320, -280}, {200, 50}}, "Fast", 30);
}

void BuildTimerRow(Scene& scene, GameObject* card) {
  MakeText(scene, "Timer_Title", card, {{0.5f, 0}, {0, 290}, {1100, 70}},
           "Countdown: escape within ten minutes?", 46, palette::kGold);
  // Both choices look alike until one is picked; the picked one wears the camera cards' frame.
  const Spot on{{0.5f, 0}, {-180, 180}, {300, 110}};
  const Spot off{{0.5f, 0}, {180, 180}, {300, 110}};
  MakeButton(scene, "Timer_On", card, on, kSecondary, "On");
  MakeButton(scene, "Timer_Off", card, off, kSecondary, "Off");
  // The screen stores "on" as it opens, so that label shows first.
  const Spot sentence{{0.5f, 0}, {0, 75}, {1100, 60}};
  GameObject* txtOn =
      MakeText(scene, "Txt_ON", card, sentence, "The timer is on: the clock runs from 9:59.", 34)
          ->gameObject();
  GameObject* txtOff = MakeText(scene, "Txt_OFF", card, sentence,
                                "The timer is off: take all the time you dare.", 34)
                           ->gameObject();
  // Each sentence carries the frame of its button, so the frame shows exactly while the
  // sentence does. Measured from the sentence's centre to the button's.
  const platform::Vec2 frame{on.size.x + 40, on.size.y + 40};
  for (auto [holder, button, name] :
       {std::tuple{txtOn, on, "Timer_On_Mark"}, std::tuple{txtOff, off, "Timer_Off_Mark"}}) {
    GameObject* mark = MakeMark(scene, name, holder, frame, 10);
    auto* rt = mark->GetComponent<platform::RectTransform>();
    rt->anchoredPosition = button.offset - sentence.offset;
  }
  txtOff->SetActive(false);
}

void WireSettings(Scene& scene) {
  using M = frontend::SettingsManager;
  scenes::Wiring w(scene);
  if (auto* m = w.Get<M>("SettingsManager")) {
    w.Resolve(*m, {{&M::SpeedSlider, "SpeedSlider"},
                   {&M::Speed_Txt, "Speed_Txt"},
                   {&M::Txt_ON, "Txt_ON"},
                   {&M::Txt_OFF, "Txt_OFF"},
                   {&M::clic, "SettingsManager"},
                   {&M::FadePanel, "FadePanel"}});
    m->clics = Clicks();
    if (m->SpeedSlider) m->SpeedSlider->onValueChanged = [m](float) { m->SetSpeed(); };
    w.Bind("Timer_On", [m] { m->Timer_On(); });
    w.Bind("Timer_Off", [m] { m->Timer_Off(); });
    w.Bind("Back", [m] { m->Back(); });
    w.Bind("Next", [m] { m->Next(); });
  }
  w.Check();
}

}  // namespace

void BuildSettingsScreen(Scene& scene) {
  GameObject* canvas = MakeCanvas(scene, "SettingsCanvas", 0);
  MakeBackdrop(scene, canvas);
  MakeText(scene, "Title", canvas, {{0.5f, 1}, {0, -130}, {1400, 110}}, "Settings", 84,
           palette::kGold);
  GameObject* card = MakeImage(scene, "Settings_Card", canvas,
                               {{0.5f, 0.5f}, {0, -10}, {1300, 700}}, palette::kCard)
                         ->gameObject();
  BuildSpeedRow(scene, card);
  BuildTimerRow(scene, card);

  MakeButton(scene, "Back", canvas, {{0, 0}, {200, 100}, {300, 110}}, kSecondary, "Back");
  MakeButton(scene, "Next", canvas, {{1, 0}, {-200, 100}, {300, 110}}, kPrimary, "Next");

  GameObject* controller = scene.CreateGameObject("SettingsManager");
  controller->AddComponent<frontend::SettingsManager>();
  controller->AddComponent<platform::AudioSource>();
  MakeFadePanel(scene);
  WireSettings(scene);
}

}  // namespace scenes::front
