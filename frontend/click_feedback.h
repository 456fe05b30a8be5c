#pragma once
// What every front-end button does before its own work: a selection haptic and one click drawn
// at random from the screen's clips, so repeated taps do not sound like a metronome.
#include <memory>
#include <vector>

#include "platform/audio.h"

namespace platform {
class Engine;
}

namespace frontend {

using ClipList = std::vector<std::shared_ptr<const platform::AudioClip>>;

// How long a screen fades out before the next scene loads; the fade panels are drawn to last
// exactly this long.
inline constexpr float kFadeSeconds = 0.5f;

// The haptic always comes; with no clips (or no source) the tap is felt but not heard.
void ClickFeedback(platform::Engine& engine, platform::AudioSource* clic, const ClipList& clics);

}  // namespace frontend
