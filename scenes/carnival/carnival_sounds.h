#pragma once
// The carnival's sounds, synthesised once per run and shared by every level scene built after
// (a level reloaded after a catch does not synthesise them again). Loudness is part of the
// design: the chase music is the loudest thing the player hears, and only the two stings (the
// first chaser's arrival and a catch) go above it.
#include <memory>
#include <vector>

#include "platform/audio.h"

namespace scenes::carnival {

using Clip = std::shared_ptr<const platform::AudioClip>;

// Peaks, as fractions of full scale.
inline constexpr float kMusicPeak = 0.5f;
inline constexpr float kEffectPeak = 0.4f;
inline constexpr float kStingPeak = 0.95f;

struct CarnivalSounds {
  Clip doorOpen, doorLocked, padlockDrop;
  Clip pickKeys, pickPlank, pickTool;
  Clip placePlank, repairBoard, waterGunPlaced, codeAccepted, malletBell, plankBreak;
  Clip dozaraArrival, catchSting;
  Clip dozaraStep, vudiStep, dozaraBreath, vudiBreath;
  Clip dozaraChase, vudiChase;
  Clip nightAmbience, winFanfare;
  // The player's own steps on the yard's gravel, four of them so no two in a row sound alike.
  std::vector<Clip> playerSteps;
};

// Built on the first call; the same clips afterwards.
const CarnivalSounds& Sounds();
// Builds a fresh set (what the first call of Sounds() costs).
CarnivalSounds SynthesiseSounds();

}  // namespace scenes::carnival
