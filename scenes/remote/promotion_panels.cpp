#include "scenes/remote/promotion_panels.h"

#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/ui_parts.h"

namespace scenes::remote {

using platform::Color;
using platform::GameObject;
using ::remote::Apps_Images;
using ::remote::PlayNextGame;
using ::remote::Show;
using scenes::UiSpot;

MenuPromotion WireMenuPromotion(Wiring& wiring) {
  MenuPromotion out;
  GameObject* controller = wiring.Object("RemoteConfig");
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

PlayNextGame* BuildPauseFeaturedCard(platform::Scene& scene, GameObject* pausePanel) {
  using scenes::MakeButton;
  using scenes::MakeText;
  const Color white{1, 1, 1, 1};
  // Beside the pause panel's column of buttons.
  GameObject* card =
      scenes::MakeImage(scene, "FeaturedGame", pausePanel,
                        UiSpot{{0.5f, 0.5f}, {620, -20}, {460, 700}}, {0.12f, 0.1f, 0.2f, 0.95f});
  platform::Button* tap =
      MakeButton(scene, "FeaturedGame_App", card, UiSpot{{0.5f, 0.5f}, {0, 150}, {260, 260}},
                 {0.25f, 0.25f, 0.3f, 1}, "");
  platform::Text* name = MakeText(scene, "FeaturedGame_App_Name", card,
                                  UiSpot{{0.5f, 0.5f}, {0, -20}, {420, 60}}, "More games", 36);
  platform::Text* comment =
      MakeText(scene, "FeaturedGame_Comment", card, UiSpot{{0.5f, 0.5f}, {0, -110}, {420, 110}},
               "From the makers of Carnival Escape", 28);
  name->color = comment->color = white;
  // What the card says until the configuration names an app (or when it cannot be fetched).
  platform::Button* colours = MakeButton(scene, "FeaturedGame_ChangeColours", card,
                                         UiSpot{{0.5f, 0.5f}, {0, -270}, {380, 110}},
                                         {0.9f, 0.8f, 0.3f, 1}, "Change colours");
  card->SetActive(false);

  GameObject* holder = scene.CreateGameObject("PlayNextGame");
  auto* panel = holder->AddComponent<PlayNextGame>();
  panel->FeaturedGame = card;
  panel->app1 = tap->gameObject()->GetComponent<platform::Image>();
  panel->app1_name = name;
  panel->app1_comment = comment;
  tap->onClick.AddListener([panel] { panel->ClickApp1(); });
  colours->onClick.AddListener([panel] { panel->DodovazarUrovuzira(); });
  return panel;
}

}  // namespace scenes::remote
