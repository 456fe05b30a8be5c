#pragma once
// The textures of what surfaces are made of: wood grain, canvas weave, gravel, painted metal.
// The game draws them itself from noise, seeded, so every run and every machine starts with the
// same texels and no image file ships with it. Each is a small grey square that tiles
// seamlessly, so that it modulates a material's own colour.
#include <cstdint>
#include <memory>

#include "platform/render.h"

namespace platform {

inline constexpr int kSurfacePatternSize = 256;

// Texels hold a pattern at half its strength so that it can brighten a surface as well as darken
// it: each channel's mean is 0.5, and the renderer multiplies the colour by this gain, which
// keeps every material as bright on average as it was without its pattern.
inline constexpr float kSurfacePatternGain = 2.0f;

// A new texture of the pattern, `size` texels square (None: an empty texture).
Texture MakeSurfacePattern(SurfacePattern pattern, uint32_t seed, int size = kSurfacePatternSize);

// The pattern's shared texture, made once on first use from the game's own seed; null for None.
const std::shared_ptr<const Texture>& SurfacePatternTexture(SurfacePattern pattern);

// How many metres of a surface one repeat of the pattern covers.
float SurfacePatternTile(SurfacePattern pattern);

const char* SurfacePatternName(SurfacePattern pattern);

}  // namespace platform
