#include "platform/surface_pattern.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/math.h"

namespace platform {

namespace {

constexpr uint32_t kGameSeed = 0xca7e1a5du;

uint32_t Mix(uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

float Unit(uint32_t h) {
  return float(h >> 8) * (1.0f / 16777215.0f);
}

float Lattice(int i, int j, uint32_t seed) {
  return Unit(Mix(uint32_t(i) * 0x9e3779b1u ^ Mix(uint32_t(j) + seed)));
}

// Cells one step outside the tile, on either side, are the ones on its other edge.
int Wrap(int i, int n) {
  return i < 0 ? i + n : (i >= n ? i - n : i);
}

// Value noise over the unit square, `nx` by `ny` cells across it, that wraps at its edges: the
// tile repeats with no seam. Values in 0..1.
float Noise(float x, float y, int nx, int ny, uint32_t seed) {
  const float fx = x * float(nx), fy = y * float(ny);
  const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
  float tx = fx - float(ix), ty = fy - float(iy);
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const float a = Lattice(Wrap(ix, nx), Wrap(iy, ny), seed);
  const float b = Lattice(Wrap(ix + 1, nx), Wrap(iy, ny), seed);
  const float c = Lattice(Wrap(ix, nx), Wrap(iy + 1, ny), seed);
  const float d = Lattice(Wrap(ix + 1, nx), Wrap(iy + 1, ny), seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Octaves of noise, each twice as fine and half as strong; 0..1.
float Fbm(float x, float y, int nx, int ny, int octaves, uint32_t seed) {
  float sum = 0, weight = 0, amplitude = 1;
  for (int o = 0; o < octaves; ++o) {
    sum += amplitude * Noise(x, y, nx << o, ny << o, seed + uint32_t(o) * 1013u);
    weight += amplitude;
    amplitude *= 0.5f;
  }
  return sum / weight;
}

float Smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

struct Rgb {
  float r, g, b;
};

// Boards seen along their length: growth bands that wander across the board, thin dark lines of
// late wood, fine fibres along the grain (which runs along y, up a wall).
Rgb WoodTexel(float x, float y, uint32_t seed) {
  const float warp = Fbm(x, y, 3, 2, 3, seed) - 0.5f;
  const float rings = x * 7.0f + warp * 1.8f;
  const float band = 0.5f + 0.5f * std::cos(2.0f * kPi * rings);
  const float late = std::pow(band, 5.0f);
  const float fibre = Noise(x, y, 64, 3, seed + 11u) - 0.5f;
  const float broad = Fbm(x, y, 2, 1, 2, seed + 23u) - 0.5f;
  const float v = 1.0f - 0.3f * late + 0.16f * fibre + 0.14f * broad;
  return {v, v, v};
}

// Woven threads, over and under in a checker of cells, each thread brightest along its middle;
// weathered in soft blotches and a few stains.
Rgb CanvasTexel(float x, float y, uint32_t seed) {
  constexpr int kThreads = 40;
  const float u = x * kThreads, v = y * kThreads;
  const int i = int(std::floor(u)), j = int(std::floor(v));
  const float fu = u - float(i), fv = v - float(j);
  const float across = std::sin(kPi * fu), along = std::sin(kPi * fv);
  const bool warpOnTop = ((i + j) & 1) == 0;
  const float thread = warpOnTop ? across * (0.8f + 0.2f * along) : along * (0.8f + 0.2f * across);
  const float blotch = Fbm(x, y, 4, 4, 4, seed) - 0.5f;
  const float stain = Smooth(0.62f, 0.8f, Fbm(x, y, 3, 3, 3, seed + 7u));
  const float value = (0.8f + 0.2f * thread) * (1.0f + 0.2f * blotch) * (1.0f - 0.15f * stain);
  return {value, value, value};
}

// Loose stones: points scattered over a grid that wraps (anywhere in their cell, so no rows
// show), each texel taking the nearest stone's shade, the gaps between stones in shadow, and
// grit between.
Rgb GravelTexel(float x, float y, uint32_t seed) {
  constexpr int kCells = 26;
  const float u = x * kCells, v = y * kCells;
  const int ci = int(std::floor(u)), cj = int(std::floor(v));
  float f1 = 1e9f, f2 = 1e9f;
  uint32_t nearest = 0;
  for (int dj = -1; dj <= 1; ++dj)
    for (int di = -1; di <= 1; ++di) {
      const int i = ci + di, j = cj + dj;
      const uint32_t id =
          Mix(uint32_t(Wrap(i, kCells)) * 0x27d4eb2fu ^ Mix(uint32_t(Wrap(j, kCells)) + seed));
      const float px = float(i) + Unit(id);
      const float py = float(j) + Unit(Mix(id));
      const float d = std::sqrt((u - px) * (u - px) + (v - py) * (v - py));
      if (d < f1) {
        f2 = f1;
        f1 = d;
        nearest = id;
      } else if (d < f2) {
        f2 = d;
      }
    }
  const float shade = 0.65f + 0.7f * Unit(Mix(nearest ^ 0x51ed270bu));
  const float gap = Smooth(0.0f, 0.3f, f2 - f1);
  const float rounded = 1.0f - 0.3f * std::min(1.0f, f1);  // lit on top, darker at the edges
  const float grit = 0.85f + 0.3f * Noise(x, y, 64, 64, seed + 5u);
  const float patches = 0.9f + 0.2f * Fbm(x, y, 3, 3, 3, seed + 9u);
  const float value = shade * (0.55f + 0.45f * gap) * rounded * grit * patches;
  return {value, value, value};
}

// Paint over iron: an even coat, slightly mottled, chipped through to dark metal in patches, and
// fine scratches that catch the light.
struct Scratch {
  float x, y, dx, dy, length;
};
constexpr int kScratches = 14;

std::array<Scratch, kScratches> Scratches(uint32_t seed) {
  std::array<Scratch, kScratches> out{};
  for (int k = 0; k < kScratches; ++k) {
    const uint32_t h = Mix(seed + 977u * uint32_t(k + 1));
    const float angle = Unit(Mix(h + 1u)) * kPi;
    out[size_t(k)] = {Unit(h), Unit(Mix(h)), std::cos(angle), std::sin(angle),
                      0.08f + 0.2f * Unit(Mix(h + 2u))};
  }
  return out;
}

Rgb PaintedMetal(float x, float y, uint32_t seed, const std::array<Scratch, kScratches>& scratches,
                 float texel) {
  const float mottle = Fbm(x, y, 4, 4, 4, seed) - 0.5f;
  const float chips = Smooth(0.64f, 0.7f, Fbm(x, y, 5, 5, 4, seed + 3u));
  float scratch = 0;
  for (const Scratch& s : scratches) {
    // From the scratch's start to here the short way round the tile, so that it wraps with the
    // tile (a scratch is shorter than half of it).
    const float rx = x - s.x - std::round(x - s.x), ry = y - s.y - std::round(y - s.y);
    const float t = std::clamp(rx * s.dx + ry * s.dy, 0.0f, s.length);
    const float ex = rx - s.dx * t, ey = ry - s.dy * t;
    scratch = std::max(scratch, 1.0f - Smooth(0.0f, 1.2f * texel, std::sqrt(ex * ex + ey * ey)));
  }
  const float value = (1.0f + 0.14f * mottle) * (1.0f - 0.45f * chips) * (1.0f + 0.3f * scratch);
  return {value, value, value};
}

}  // namespace

Texture MakeSurfacePattern(SurfacePattern pattern, uint32_t seed, int size) {
  Texture t;
  if (pattern == SurfacePattern::None || size <= 0) return t;
  std::vector<Rgb> texels(size_t(size) * size_t(size));
  const auto scratches = Scratches(seed);
  double sum[3] = {0, 0, 0};
  for (int row = 0; row < size; ++row)
    for (int col = 0; col < size; ++col) {
      const float x = (float(col) + 0.5f) / float(size), y = (float(row) + 0.5f) / float(size);
      Rgb c{1, 1, 1};
      switch (pattern) {
        case SurfacePattern::Wood:
          c = WoodTexel(x, y, seed);
          break;
        case SurfacePattern::Canvas:
          c = CanvasTexel(x, y, seed);
          break;
        case SurfacePattern::Gravel:
          c = GravelTexel(x, y, seed);
          break;
        case SurfacePattern::PaintedMetal:
          c = PaintedMetal(x, y, seed, scratches, 1.0f / float(size));
          break;
        case SurfacePattern::None:
          break;
      }
      texels[size_t(row) * size_t(size) + size_t(col)] = c;
      sum[0] += c.r;
      sum[1] += c.g;
      sum[2] += c.b;
    }
  // Each channel scaled to a mean of half, so the gain of two gives back the material's colour
  // on average.
  const double n = double(texels.size());
  const float scale[3] = {float(0.5 * n / std::max(sum[0], 1e-9)),
                          float(0.5 * n / std::max(sum[1], 1e-9)),
                          float(0.5 * n / std::max(sum[2], 1e-9))};
  auto byte = [](float v) {
    return static_cast<unsigned char>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  t.width = t.height = size;
  t.rgba.reserve(texels.size() * 4);
  for (const Rgb& c : texels) {
    t.rgba.push_back(byte(c.r * scale[0]));
    t.rgba.push_back(byte(c.g * scale[1]));
    t.rgba.push_back(byte(c.b * scale[2]));
    t.rgba.push_back(255);
  }
  return t;
}

const std::shared_ptr<const Texture>& SurfacePatternTexture(SurfacePattern pattern) {
  static const std::array<std::shared_ptr<const Texture>, 5> made = [] {
    std::array<std::shared_ptr<const Texture>, 5> all;
    for (int p = 1; p < 5; ++p)
      all[size_t(p)] = std::make_shared<const Texture>(
          MakeSurfacePattern(SurfacePattern(p), kGameSeed + uint32_t(p) * 0x68e31da4u));
    return all;
  }();
  const auto i = size_t(pattern);
  return made[i < made.size() ? i : 0];
}

float SurfacePatternTile(SurfacePattern pattern) {
  switch (pattern) {
    case SurfacePattern::Wood:
      return 1.0f;
    case SurfacePattern::Canvas:
      return 0.6f;
    case SurfacePattern::Gravel:
      return 0.8f;
    case SurfacePattern::PaintedMetal:
      return 1.0f;
    case SurfacePattern::None:
      break;
  }
  return 1.0f;
}

const char* SurfacePatternName(SurfacePattern pattern) {
  switch (pattern) {
    case SurfacePattern::Wood:
      return "wood";
    case SurfacePattern::Canvas:
      return "canvas";
    case SurfacePattern::Gravel:
      return "gravel";
    case SurfacePattern::PaintedMetal:
      return "painted metal";
    case SurfacePattern::None:
      break;
  }
  return "none";
}

}  // namespace platform
