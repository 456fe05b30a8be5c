#pragma once
// The player's movement sounds, synthesised at start-up: short mono PCM buffers, the same bytes
// on every run (the noise comes from a fixed seed), so a test can tell them apart by name.
#include <memory>
#include <vector>

#include "platform/audio.h"

namespace scenes::audio {

// A soft thud on grass and gravel; `variant` (0..3) shifts its pitch and noise, so a walk does
// not sound like a loop. Named "footstep_<variant + 1>".
std::shared_ptr<const platform::AudioClip> Footstep(int variant);
std::vector<std::shared_ptr<const platform::AudioClip>> Footsteps();
// A short rising whoosh ("jump") and a heavier, lower thud ("land").
std::shared_ptr<const platform::AudioClip> Jump();
std::shared_ptr<const platform::AudioClip> Land();

}  // namespace scenes::audio
