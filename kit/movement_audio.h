#pragma once
// The audio control of the walker: footsteps by distance walked, a jump sound and a land sound,
// and the avatar's "Speed" for its walk cycle. It reads the walker on its object once a frame.
//
// Settings (level designer's list), with defaults:
// - walker = none: the walker listened to; none means the one on this object.
// - audioSource = none: where the clips play; none means the one on this object.
// - footstepClips = empty: one is drawn at random for every footstep.
// - jumpClip, landClip = none: played when a jump starts and when the feet land.
// - footstepDistance = 1.2: world units walked between two footsteps.
// - audioClipVolume = 0.5: volume of every clip.
// - randomVolumeRange = 0.2: each footstep's volume is audioClipVolume plus or minus up to this.
// - FirstPerson = false: true in the first-person level; then Tumbo is never written or read.
// - Tumbo = none: the avatar's animator; "Speed" is set to 0.2 while moving horizontally and 0.0
//   otherwise, and a footstep is silent while its bool "crouching" is true.
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/component.h"

namespace platform {
class Animator;
}

namespace kit {

class WalkerController;

class MovementAudio : public platform::Behaviour<MovementAudio> {
 public:
  WalkerController* walker = nullptr;
  platform::AudioSource* audioSource = nullptr;
  std::vector<std::shared_ptr<const platform::AudioClip>> footstepClips;
  std::shared_ptr<const platform::AudioClip> jumpClip;
  std::shared_ptr<const platform::AudioClip> landClip;
  float footstepDistance = 1.2f;
  float audioClipVolume = 0.5f;
  float randomVolumeRange = 0.2f;
  bool FirstPerson = false;
  platform::Animator* Tumbo = nullptr;

  void Awake() override;
  void Update() override;

  // Distance walked since the last footstep.
  float distanceSinceFootstep() const { return walked_; }

 private:
  void PlayFootstep();

  int jumpsSeen_ = 0;
  int landingsSeen_ = 0;
  float walked_ = 0;
};

}  // namespace kit
