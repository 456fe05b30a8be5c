#pragma once
// The featured-game card: app 1 alone with the featured comment, a tap that opens its page in
// the iOS App Store, and a button that takes the player to the colour screen. It shows itself
// when its scene starts unless the game is in review; its picture downloads either way.
#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/sequence.h"
#include "platform/ui.h"

namespace remote {

class PlayNextGame : public platform::Behaviour<PlayNextGame> {
 public:
  platform::GameObject* FeaturedGame = nullptr;
  platform::Image* app1 = nullptr;
  platform::Text* app1_name = nullptr;
  platform::Text* app1_comment = nullptr;

  void Start() override;
  platform::Sequence DownloadImage1(std::string MediaUrl);
  void SetAppsName();
  void ClickApp1();
  // To the colour screen (build index 3), then an advert.
  void DodovazarUrovuzira();

 private:
  std::shared_ptr<const platform::Texture> app1_texture;
  std::string app1_default_id;
};

}  // namespace remote
