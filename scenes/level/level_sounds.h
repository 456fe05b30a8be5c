#pragma once
// The level's sounds, synthesised at start-up: short tones and chirps, no files.
#include <memory>
#include <string>

#include "platform/audio.h"

namespace scenes::level {

enum class Wave { Sine, Square, Noise };

// A tone gliding from `fromHz` to `toHz` over `seconds`, with a quick fade in and out so it
// does not click.
std::shared_ptr<const platform::AudioClip> Tone(std::string name, float fromHz, float toHz,
                                                float seconds, Wave wave = Wave::Sine,
                                                float volume = 0.5f);

}  // namespace scenes::level
