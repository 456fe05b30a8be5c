#pragma once
// The menu's cross-promotion panel: three promoted apps, each with a downloaded picture and a
// name, and a featured slot with app 1's picture and name and the featured comment. A tap
// opens that app's page in the Android store. It sits on the same object as Show, which starts
// it once a complete document has been read.
#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/render.h"
#include "platform/sequence.h"
#include "platform/ui.h"

namespace remote {

class Apps_Images : public platform::Behaviour<Apps_Images> {
 public:
  platform::Image* app1 = nullptr;
  platform::Image* app2 = nullptr;
  platform::Image* app3 = nullptr;
  platform::Text* app1_name = nullptr;
  platform::Text* app2_name = nullptr;
  platform::Text* app3_name = nullptr;
  platform::Image* featured_app = nullptr;
  platform::Text* featured_app_name = nullptr;
  platform::Text* featured_comment = nullptr;

  // The three downloads, side by side; one failing leaves the others alone.
  void LetsGo();
  platform::Sequence DownloadImage1(std::string MediaUrl);
  platform::Sequence DownloadImage2(std::string MediaUrl);
  platform::Sequence DownloadImage3(std::string MediaUrl);
  void SetAppsName();
  void SetAppsName2();
  void SetAppsName3();
  void ClickApp1();
  void ClickApp2();
  void ClickApp3();

 private:
  std::shared_ptr<const platform::Texture> app1_texture, app2_texture, app3_texture;
  std::string app1_default_id, app2_default_id, app3_default_id;
};

}  // namespace remote
