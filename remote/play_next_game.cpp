#include "remote/play_next_game.h"

#include "platform/engine.h"
#include "platform/web.h"
#include "remote/app_picture.h"
#include "remote/show.h"
#include "remote/store_links.h"

namespace remote {

void PlayNextGame::Start() {
  if (!Show::In_Review && FeaturedGame) FeaturedGame->SetActive(true);
  StartCoroutine(DownloadImage1(Show::app1_image_link));
}

platform::Sequence PlayNextGame::DownloadImage1(std::string MediaUrl) {
  platform::WebRequest request = engine().web().GetTexture(MediaUrl);
  co_await request;
  if (request.failed()) {
    engine().log().Write(request.error());
    co_return;
  }
  app1_texture = request.texture();
  ShowPicture(app1, app1_texture);
  SetAppsName();
}

void PlayNextGame::SetAppsName() {
  if (app1_name) app1_name->text = Show::app1_name;
  app1_default_id = Show::app1_id;
  if (app1_comment) app1_comment->text = Show::Featured_comment;
}

void PlayNextGame::ClickApp1() {
  engine().system().OpenURL(IosStoreLink(app1_default_id));
}

void PlayNextGame::DodovazarUrovuzira() {
  platform::Engine& e = engine();
  // From the pause panel the level is frozen and its sound paused; the colour screen must not
  // inherit either, just as the panel's way back to the menu lifts both.
  e.time().timeScale = 1;
  e.audio().SetPaused(false);
  e.scenes().LoadScene(3);
  e.adverts().ShowInterstitial();
}

}  // namespace remote
