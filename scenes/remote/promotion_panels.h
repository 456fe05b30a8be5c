#pragma once
// The scene side of the remote configuration and the cross-promotion panels: the app cards of
// the menu's More Games panel and its featured slot, the featured-game card of the level's
// pause panel, and the components that fill them, wired as a scene editor would.
#include <array>

#include "platform/game_object.h"
#include "platform/ui.h"
#include "remote/apps_images.h"
#include "remote/play_next_game.h"
#include "remote/show.h"

namespace platform {
class Scene;
}

namespace scenes::remote {

// One promoted app on screen: its picture (also the tap target) and its name under it.
struct AppCard {
  platform::Image* picture = nullptr;
  platform::Button* tap = nullptr;
  platform::Text* name = nullptr;
};

struct PromotionCards {
  std::array<AppCard, 3> apps;  // "App1" .. "App3"
  AppCard featured;             // "FeaturedApp": app 1 again, with the comment under its name
  platform::Text* featuredComment = nullptr;
};

// Lays out the three app cards in `moreGamesPanel` and the featured slot in `featuredSlot`
// (the menu's FeaturedGame object, which the remote switch shows).
PromotionCards BuildPromotionCards(platform::Scene& scene, platform::GameObject* moreGamesPanel,
                                   platform::GameObject* featuredSlot);

// The four objects the remote switch moves.
struct MenuSwitches {
  platform::GameObject* MoreGame = nullptr;
  platform::GameObject* RateUs = nullptr;
  platform::GameObject* FeaturedGame = nullptr;
  platform::GameObject* R2 = nullptr;
};

struct MenuPromotion {
  ::remote::Show* show = nullptr;
  ::remote::Apps_Images* apps = nullptr;
};

// Puts Show and Apps_Images on the menu's controller object, sets their fields and binds the
// cards' taps. Call it last in the menu's builder: Show fetches as soon as the scene wakes.
MenuPromotion AttachMenuPromotion(platform::GameObject* controller, const MenuSwitches& switches,
                                  const PromotionCards& cards);

// The featured-game card on the level's pause panel: app 1's picture (a tap opens its iOS
// store page), name and the featured comment, and a button to the colour screen. The card
// ("FeaturedGame") starts hidden; PlayNextGame sits on an object of its own that stays active,
// so the picture is there by the time the player pauses.
::remote::PlayNextGame* BuildPauseFeaturedCard(platform::Scene& scene,
                                               platform::GameObject* pausePanel);

}  // namespace scenes::remote
