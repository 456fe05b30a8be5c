#pragma once
// The colour screen: a preview of the avatar and, per colour channel, a row of swatches. A pick
// shows at once and is stored as the material's index; a reset pop-up takes all six back to 0.
#include <array>
#include <vector>

#include "frontend/avatar_colours.h"
#include "frontend/click_feedback.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/sequence.h"

namespace frontend {

using MarkList = std::vector<platform::GameObject*>;

class CustomizeManager : public platform::Behaviour<CustomizeManager>, public AvatarColours {
 public:
  std::vector<platform::GameObject*> Panels;
  platform::AudioSource* clic = nullptr;
  ClipList clics;
  platform::Animator* FadePanel = nullptr;
  platform::GameObject* Reset_PopUp = nullptr;
  MarkList SkinMark;
  MarkList HairMark;
  MarkList EyeMark;
  MarkList ClothsMark;
  MarkList ScarfMark;
  MarkList MalletMark;

  void Start() override;

  void Update_Skin_Color(int color_pos);
  void Update_Hair_Color(int color_pos);
  void Update_Eye_Color(int color_pos);
  void Update_Cloths_Color(int color_pos);
  void Update_Scarf_Color(int color_pos);
  void Update_Mallet_Color(int color_pos);
  void Load_Skin_Color(int color_pos);
  void Load_Hair_Color(int color_pos);
  void Load_Eye_Color(int color_pos);
  void Load_Cloths_Color(int color_pos);
  void Load_Scarf_Color(int color_pos);
  void Load_Mallet_Color(int color_pos);

  void Click_Panel(int panel_pos);
  void OpenPopUp();
  void No_ResetSkin();
  void Yes_ResetSkin();
  void Back();
  void Start_Game();
  void Click();

 private:
  void Load(ColourChannel channel, int color_pos);
  void UpdateColour(ColourChannel channel, int color_pos, bool storeAnyway = false);
  platform::Sequence go(int i);
};

// What the colour screen adds to each row of the channel table: the channel's marks and its
// load and update operations, in channel order.
struct ScreenChannel {
  const ColourChannelInfo& info;
  MarkList CustomizeManager::*marks;
  void (CustomizeManager::*load)(int);
  void (CustomizeManager::*update)(int);
};
const std::array<ScreenChannel, kColourChannelCount>& ScreenChannels();

// The marks of one channel, in swatch order: the field of that channel.
MarkList& MarksOf(CustomizeManager& screen, ColourChannel channel);

}  // namespace frontend
