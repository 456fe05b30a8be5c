#pragma once
// The scene side of the remote configuration and the cross-promotion panels, wired as a scene
// editor would: Show and Apps_Images on the menu's "RemoteConfig" object, pointed at the
// menu's objects by name; and the featured-game card of the level's pause panel.
#include "remote/apps_images.h"
#include "remote/play_next_game.h"
#include "remote/show.h"
#include "scenes/wiring.h"

namespace platform {
class GameObject;
class Scene;
}  // namespace platform

namespace scenes::remote {

struct MenuPromotion {
  ::remote::Show* show = nullptr;
  ::remote::Apps_Images* apps = nullptr;
};

// The names the menu's builder gives the objects (see the menu's builder):
//   "RemoteConfig"                          the object both components go on
//   "MoreGame", "RateUs", "FeaturedGame", "R2"   the four objects the review switch moves
//   "App1".."App3" (images), "App1_Name".."App3_Name" (texts), "App1_Card".."App3_Card"
//   (buttons: the taps), "Featured_App" (image), "Featured_App_Name", "Featured_Comment" (texts)
// Call it once the menu's objects exist; Show fetches as soon as the scene wakes. A missing name
// is noted in `wiring`, whose Check() then refuses the scene.
MenuPromotion WireMenuPromotion(Wiring& wiring);

// The featured-game card on the level's pause panel: app 1's picture (a tap opens its iOS
// store page), name and the featured comment, and a button to the colour screen. The card
// ("FeaturedGame") starts hidden; PlayNextGame sits on an object of its own that stays active,
// so the picture is there by the time the player pauses. `cardX` places the card's centre right
// of the panel's middle, in reference units (the level's layout decides where it fits).
::remote::PlayNextGame* BuildPauseFeaturedCard(platform::Scene& scene,
                                               platform::GameObject* pausePanel, float cardX);

}  // namespace scenes::remote
