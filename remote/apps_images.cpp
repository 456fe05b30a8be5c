#include "remote/apps_images.h"

#include "platform/engine.h"
#include "platform/web.h"
#include "remote/app_picture.h"
#include "remote/show.h"
#include "remote/store_links.h"

namespace remote {

namespace {

void Give(platform::Image* image, const std::shared_ptr<const platform::Texture>& texture) {
  ShowPicture(image, texture);
}

void SetText(platform::Text* text, const std::string& value) {
  if (text) text->text = value;
}

}  // namespace

void Apps_Images::LetsGo() {
  StartCoroutine(DownloadImage1(Show::app1_image_link));
  StartCoroutine(DownloadImage2(Show::app2_image_link));
  StartCoroutine(DownloadImage3(Show::app3_image_link));
}

// The names and identifiers reach the panel only once its picture is there, so a card never
// shows a name over a missing picture.
platform::Sequence Apps_Images::DownloadImage1(std::string MediaUrl) {
  // MediaUrl is a by-value parameter, so the coroutine owns its copy however long it stays
  // suspended.
  platform::WebRequest request = engine().web().GetTexture(MediaUrl);
  co_await request;
  // A failure is logged and leaves the slot's earlier picture, name and id as they were.
  if (request.failed()) {
    engine().log().Write(request.error());
    co_return;
  }
  app1_texture = request.texture();
  Give(app1, app1_texture);
  // The featured slot gets its own sprite over the same texture, so app 1's picture is downloaded
  // once.
  Give(featured_app, app1_texture);
  SetAppsName();
}

platform::Sequence Apps_Images::DownloadImage2(std::string MediaUrl) {
  platform::WebRequest request = engine().web().GetTexture(MediaUrl);
  co_await request;
  if (request.failed()) {
    engine().log().Write(request.error());
    co_return;
  }
  app2_texture = request.texture();
  Give(app2, app2_texture);
  SetAppsName2();
}

platform::Sequence Apps_Images::DownloadImage3(std::string MediaUrl) {
  platform::WebRequest request = engine().web().GetTexture(MediaUrl);
  co_await request;
  if (request.failed()) {
    engine().log().Write(request.error());
    co_return;
  }
  app3_texture = request.texture();
  Give(app3, app3_texture);
  SetAppsName3();
}

// Show's fields are read when the picture arrives, not when its download began. The featured texts
// are set here too, since that slot shows app 1.
void Apps_Images::SetAppsName() {
  SetText(app1_name, Show::app1_name);
  SetText(featured_app_name, Show::app1_name);
  app1_default_id = Show::app1_id;
  SetText(featured_comment, Show::Featured_comment);
}

void Apps_Images::SetAppsName2() {
  SetText(app2_name, Show::app2_name);
  app2_default_id = Show::app2_id;
}

void Apps_Images::SetAppsName3() {
  SetText(app3_name, Show::app3_name);
  app3_default_id = Show::app3_id;
}

void Apps_Images::ClickApp1() {
  // Uses the id stored with the picture, so a later change in Show alone does not alter where the
  // tap leads.
  engine().system().OpenURL(AndroidStoreLink(app1_default_id));
}

void Apps_Images::ClickApp2() {
  engine().system().OpenURL(AndroidStoreLink(app2_default_id));
}

void Apps_Images::ClickApp3() {
  engine().system().OpenURL(AndroidStoreLink(app3_default_id));
}

}  // namespace remote
