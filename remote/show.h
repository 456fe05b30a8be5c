#pragma once
// The menu's remote configuration. Each time the menu is created it starts the advertising
// service and fetches a short text document from the game's server: a review switch, three
// promoted apps (name, picture address, store identifier) and an optional featured game with a
// comment. The values land in process-wide fields that later scenes read; the switch moves the
// menu's buttons out of their in-review look; a complete document starts the cross-promotion
// panel on the same object.
//
// Document, one value a line (comment lines "//..." and "#...", and blank lines, do not count):
//   0 review switch ("1": not in review)    1-3 app 1 name, picture address, store identifier
//   4-6 app 2                               7-9 app 3
//   10 featured switch ("1": show the featured game)   11 featured comment (read only then)
#include <string>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/sequence.h"

namespace remote {

class Show : public platform::Behaviour<Show> {
 public:
  platform::GameObject* MoreGame = nullptr;
  platform::GameObject* RateUs = nullptr;
  platform::GameObject* FeaturedGame = nullptr;
  platform::GameObject* R2 = nullptr;

  // Survive scene loads; every fetch overwrites them as it goes.
  static inline bool In_Review = true;
  static inline std::string app1_name, app1_image_link, app1_id;
  static inline std::string app2_name, app2_image_link, app2_id;
  static inline std::string app3_name, app3_image_link, app3_id;
  static inline std::string Featured_comment;

  void Awake() override;
  // Fetch the document and apply it; runs once per component.
  platform::Sequence Check();

  // The body of the last successful fetch.
  const std::string& LongStringFromFile() const { return longStringFromFile; }

 private:
  std::string longStringFromFile;
};

}  // namespace remote
