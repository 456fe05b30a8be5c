#pragma once
// The front end's sounds, synthesised in code: the menu's night-fair waltz and the button
// clicks. The same bytes on every run.
#include <memory>
#include <vector>

#include "platform/audio.h"

namespace scenes::front {

// "Bg_Music": a calliope waltz in A minor, 20 bars that loop without a seam. Made once per
// process and shared.
std::shared_ptr<const platform::AudioClip> MenuMusic();
// Synthesises the waltz afresh (what MenuMusic() does the first time); for the benchmark.
std::shared_ptr<const platform::AudioClip> SynthesiseMenuMusic();
// Four short, different clicks ("menu_click_1" .. "menu_click_4"), one drawn per tap.
std::vector<std::shared_ptr<const platform::AudioClip>> Clicks();

}  // namespace scenes::front
