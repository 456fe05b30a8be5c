#include "scenes/remote/promotion_panels.h"

#include <string>

#include "platform/scene.h"
#include "scenes/level/ui_parts.h"

namespace scenes::remote {

using platform::Color;
using platform::GameObject;
using scenes::level::UiSpot;

namespace {

const Color kPictureBlank{0.25f, 0.25f, 0.3f, 1};  // until the picture arrives
const Color kWhite{1, 1, 1, 1};

AppCard MakeCard(platform::Scene& scene, const std::string& name, GameObject* parent,
                 platform::Vec2 at, float side) {
  AppCard card;
  card.tap = scenes::level::MakeButton(scene, name + "_Image", parent,
                                       UiSpot{{0.5f, 0.5f}, at, {side, side}}, kPictureBlank, "");
  card.picture = card.tap->gameObject()->GetComponent<platform::Image>();
  card.name = scenes::level::MakeText(
      scene, name + "_Name", parent,
      UiSpot{{0.5f, 0.5f}, {at.x, at.y - side * 0.5f - 40}, {side + 120, 60}}, "", 36);
  card.name->color = kWhite;
  return card;
}

}  // namespace

PromotionCards BuildPromotionCards(platform::Scene& scene, GameObject* moreGamesPanel,
                                   GameObject* featuredSlot) {
  PromotionCards cards;
  for (int i = 0; i < 3; ++i)
    cards.apps[i] = MakeCard(scene, "App" + std::to_string(i + 1), moreGamesPanel,
                             {-540.0f + 540.0f * float(i), 120}, 320);
  if (featuredSlot) {
    cards.featured = MakeCard(scene, "FeaturedApp", featuredSlot, {-120, 0}, 200);
    cards.featuredComment =
        scenes::level::MakeText(scene, "FeaturedApp_Comment", featuredSlot,
                                UiSpot{{0.5f, 0.5f}, {200, 0}, {420, 200}}, "", 30);
    cards.featuredComment->color = kWhite;
  }
  return cards;
}

MenuPromotion AttachMenuPromotion(GameObject* controller, const MenuSwitches& switches,
                                  const PromotionCards& cards) {
  MenuPromotion out;
  // Apps_Images first: Show wakes with the scene and looks for it on its own object.
  auto* apps = controller->AddComponent<::remote::Apps_Images>();
  apps->app1 = cards.apps[0].picture;
  apps->app2 = cards.apps[1].picture;
  apps->app3 = cards.apps[2].picture;
  apps->app1_name = cards.apps[0].name;
  apps->app2_name = cards.apps[1].name;
  apps->app3_name = cards.apps[2].name;
  apps->featured_app = cards.featured.picture;
  apps->featured_app_name = cards.featured.name;
  apps->featured_comment = cards.featuredComment;
  if (cards.apps[0].tap) cards.apps[0].tap->onClick.AddListener([apps] { apps->ClickApp1(); });
  if (cards.apps[1].tap) cards.apps[1].tap->onClick.AddListener([apps] { apps->ClickApp2(); });
  if (cards.apps[2].tap) cards.apps[2].tap->onClick.AddListener([apps] { apps->ClickApp3(); });
  // The featured slot is app 1 again: a tap there opens app 1's page too.
  if (cards.featured.tap) cards.featured.tap->onClick.AddListener([apps] { apps->ClickApp1(); });

  auto* show = controller->AddComponent<::remote::Show>();
  show->MoreGame = switches.MoreGame;
  show->RateUs = switches.RateUs;
  show->FeaturedGame = switches.FeaturedGame;
  show->R2 = switches.R2;
  out.show = show;
  out.apps = apps;
  return out;
}

::remote::PlayNextGame* BuildPauseFeaturedCard(platform::Scene& scene, GameObject* pausePanel) {
  // Beside the pause panel's column of buttons.
  GameObject* card = scenes::level::MakeImage(scene, "FeaturedGame", pausePanel,
                                              UiSpot{{0.5f, 0.5f}, {620, -20}, {460, 700}},
                                              {0.12f, 0.1f, 0.2f, 0.95f});
  AppCard app = MakeCard(scene, "FeaturedGame_App", card, {0, 150}, 260);
  platform::Text* comment = scenes::level::MakeText(
      scene, "FeaturedGame_Comment", card, UiSpot{{0.5f, 0.5f}, {0, -100}, {420, 110}}, "", 28);
  comment->color = kWhite;
  platform::Button* colours = scenes::level::MakeButton(scene, "FeaturedGame_ChangeColours", card,
                                                        UiSpot{{0.5f, 0.5f}, {0, -260}, {380, 110}},
                                                        {0.9f, 0.8f, 0.3f, 1}, "Change colours");
  card->SetActive(false);

  GameObject* holder = scene.CreateGameObject("PlayNextGame");
  auto* panel = holder->AddComponent<::remote::PlayNextGame>();
  panel->FeaturedGame = card;
  panel->app1 = app.picture;
  panel->app1_name = app.name;
  panel->app1_comment = comment;
  app.tap->onClick.AddListener([panel] { panel->ClickApp1(); });
  colours->onClick.AddListener([panel] { panel->DodovazarUrovuzira(); });
  return panel;
}

}  // namespace scenes::remote
