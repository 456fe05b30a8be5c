/*
 * Connects the promotion components to scene objects in two different ways. For the menu, it adds
 * components to an object that already exists, fills their fields by object name and routes three
 * card taps to them. For the pause panel, it builds the card from scratch and hands the new pieces
 * straight to the component, with no name lookup. In both cases button presses end in a method of
 * a component created here.
 */
#include "scenes/remote/promotion_panels.h"

#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/ui_parts.h"

namespace scenes::remote {

using platform::GameObject;
using ::remote::Apps_Images;
using ::remote::PlayNextGame;
using ::remote::Show;
using scenes::UiSpot;

MenuPromotion WireMenuPromotion(Wiring& wiring) {
  MenuPromotion out;
  GameObject* controller = wiring.Object("RemoteConfig");
  // Without the host object neither component is added and no tap is bound; both returned pointers
  // stay null, so check them before use.
  if (!controller) return out;
  auto* apps = controller->AddComponent<Apps_Images>();
  wiring.Resolve(*apps, {{&Apps_Images::app1, "App1"},
                         {&Apps_Images::app2, "App2"},
                         {&Apps_Images::app3, "App3"},
                         {&Apps_Images::app1_name, "App1_Name"},
                         {&Apps_Images::app2_name, "App2_Name"},
                         {&Apps_Images::app3_name, "App3_Name"},
                         {&Apps_Images::featured_app, "Featured_App"},
                         {&Apps_Images::featured_app_name, "Featured_App_Name"},
                         {&Apps_Images::featured_comment, "Featured_Comment"}});
  // The handlers hold a plain pointer, so the component has to stay alive as long as these cards
  // can be pressed.
  wiring.Bind("App1_Card", [apps] { apps->ClickApp1(); });
  wiring.Bind("App2_Card", [apps] { apps->ClickApp2(); });
  wiring.Bind("App3_Card", [apps] { apps->ClickApp3(); });

  auto* show = controller->AddComponent<Show>();
  wiring.Resolve(*show, {{&Show::MoreGame, "MoreGame"},
                         {&Show::RateUs, "RateUs"},
                         {&Show::FeaturedGame, "FeaturedGame"},
                         {&Show::R2, "R2"}});
  out.show = show;
  out.apps = apps;
  return out;
}

PlayNextGame* BuildPauseFeaturedCard(platform::Scene& scene, GameObject* pausePanel, float cardX) {
  using scenes::MakeButton;
  using scenes::MakeText;
  namespace palette = scenes::palette;
  // Right of the pause panel's column, inside the narrowest phone's safe area, and clear of
  // the play screen's buttons beneath the shade.
  const UiSpot spot{{0.5f, 0.5f}, {cardX, 0}, {400, 620}};
  // Offsets run from the card's middle, whose half height is 310: the picture spans 280 to 60, the
  // name 23 to -33, the comment -40 to -140 and the button -170 to -290. Resizing one piece means
  // rechecking its neighbours.
  GameObject* card = scenes::MakeCard(scene, "FeaturedGame", pausePanel, spot);
  // The slot's colour until the picture comes; the picture then shows in its own colours.
  platform::Button* tap =
      scenes::MakeImage(scene, "FeaturedGame_App", card, UiSpot{{0.5f, 0.5f}, {0, 170}, {220, 220}},
                        palette::kDusk, true)
          ->AddComponent<platform::Button>();
  platform::Text* name =
      MakeText(scene, "FeaturedGame_App_Name", card, UiSpot{{0.5f, 0.5f}, {0, -5}, {360, 56}},
               "More games", 36, palette::kGold);
  platform::Text* comment =
      MakeText(scene, "FeaturedGame_Comment", card, UiSpot{{0.5f, 0.5f}, {0, -90}, {360, 100}},
               "From the makers of Carnival Escape", 28, palette::kCream);
  // What the card says until the configuration names an app (or when it cannot be fetched).
  platform::Button* colours = MakeButton(scene, "FeaturedGame_ChangeColours", card,
                                         UiSpot{{0.5f, 0.5f}, {0, -230}, {360, 120}},
                                         scenes::kPanelPrimary, "Change colours");
  // Changed on this one label, so the shared button style keeps its own size.
  colours->gameObject()->GetComponentInChildren<platform::Text>()->fontSize = 40;
  card->SetActive(false);

  GameObject* holder = scene.CreateGameObject("PlayNextGame");
  auto* panel = holder->AddComponent<PlayNextGame>();
  panel->FeaturedGame = card;
  // The picture and the tap sit on one object, so the image handed over is the very one that is
  // pressed.
  panel->app1 = tap->gameObject()->GetComponent<platform::Image>();
  panel->app1_name = name;
  panel->app1_comment = comment;
  tap->onClick.AddListener([panel] { panel->ClickApp1(); });
  colours->onClick.AddListener([panel] { panel->DodovazarUrovuzira(); });
  return panel;
}

}  // namespace scenes::remote
