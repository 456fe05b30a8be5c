#pragma once
// The avatar in a level wears the colours chosen on the colour screen.
#include "frontend/avatar_colours.h"
#include "platform/component.h"

namespace frontend {

class SkinChanger : public platform::Behaviour<SkinChanger>, public AvatarColours {
 public:
  void Start() override;

  void Load_Skin_Color(int color_pos);
  void Load_Hair_Color(int color_pos);
  void Load_Eye_Color(int color_pos);
  void Load_Cloths_Color(int color_pos);
  void Load_Scarf_Color(int color_pos);
  void Load_Mallet_Color(int color_pos);

 private:
  void Load(ColourChannel channel, int color_pos);
};

}  // namespace frontend
