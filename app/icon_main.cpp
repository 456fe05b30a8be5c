// Draws the game's icon at every size a home screen or a desktop menu asks for: a striped big
// top under a string of fair bulbs, in the main menu's own night colours, its door a keyhole.
// It is composed here, shape by shape, so the icon is as much the project's as the game; the
// desktop build and the browser build (run by node) both make theirs with it.
//   carnival_icon FOLDER   writes icon-N.png (N = 48, 64, 128, 192, 256, 512) and
//                          icon-maskable-N.png (N = 192, 512) into FOLDER
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Rgb {
  float r, g, b;
};

// The main menu's palette (scenes/front/front_ui.h).
constexpr Rgb kNight{14, 10, 34};
constexpr Rgb kDusk{36, 22, 70};
constexpr Rgb kGold{255, 196, 64};
constexpr Rgb kRed{214, 44, 70};
constexpr Rgb kTeal{30, 170, 170};
constexpr Rgb kInk{30, 16, 40};
constexpr Rgb kCream{250, 240, 220};

struct Sample {
  Rgb colour;
  bool opaque;
};

float Sq(float v) {
  return v * v;
}

// Where the tent stands: below it, the fair's glow.
constexpr float kGround = 0.84f;

// The picture in art space, x and y from 0 to 1 (y down), on the night sky.
Rgb Art(float x, float y) {
  // The bulb string sags across the top; every bulb one of the menu's.
  const Rgb bulbs[] = {kGold, kRed, kTeal, kCream};
  for (int i = 0; i < 7; ++i) {
    const float bx = 0.11f + 0.13f * float(i);
    const float by = 0.12f + 0.07f * (1.0f - Sq((bx - 0.5f) / 0.4f));
    if (Sq(x - bx) + Sq(y - by) < Sq(0.034f)) return bulbs[i % 4];
  }
  const float wire = 0.12f + 0.07f * (1.0f - Sq((x - 0.5f) / 0.4f));
  if (x > 0.08f && x < 0.92f && std::fabs(y - wire) < 0.006f) return kCream;

  // The flag on its pole above the apex.
  const float apexY = 0.34f;
  if (std::fabs(x - 0.5f) < 0.008f && y > apexY - 0.13f && y < apexY) return kCream;
  const float flagMid = apexY - 0.13f + 0.035f;
  if (x > 0.5f && x < 0.62f && std::fabs(y - flagMid) < 0.035f * (1.0f - (x - 0.5f) / 0.12f))
    return kGold;

  // The roof: a cone from the apex down to the eaves, in stripes fanning out from the apex.
  const float eaves = 0.56f;
  if (y >= apexY && y < eaves) {
    const float t = (y - apexY) / (eaves - apexY);
    const float half = 0.04f + 0.32f * std::sqrt(t);
    if (std::fabs(x - 0.5f) < half) {
      const int stripe = int(std::floor((x - 0.5f) / half * 3.5f + 3.5f));
      return stripe % 2 == 0 ? kRed : kCream;
    }
  }
  // The scalloped edge of the eaves.
  if (y >= eaves && y < eaves + 0.035f && std::fabs(x - 0.5f) < 0.36f) {
    const float cell = (x - 0.14f) / 0.08f;
    const float cx = 0.14f + 0.08f * (std::floor(cell) + 0.5f);
    if (Sq(x - cx) + Sq(y - eaves) < Sq(0.04f)) return kGold;
  }
  // The walls, in upright stripes, with the door: an arch holding a keyhole.
  if (y >= eaves && y < kGround && std::fabs(x - 0.5f) < 0.31f) {
    const float dx = x - 0.5f;
    const bool door = std::fabs(dx) < 0.085f && (y > 0.68f || Sq(dx) + Sq(y - 0.68f) < Sq(0.085f));
    if (door) {
      const bool hole = Sq(dx) + Sq(y - 0.71f) < Sq(0.026f) ||
                        (y > 0.71f && y < 0.79f && std::fabs(dx) < 0.01f + 0.2f * (y - 0.71f));
      return hole ? kGold : kInk;
    }
    const int stripe = int(std::floor((x - 0.19f) / 0.062f));
    return stripe % 2 == 0 ? kRed : kCream;
  }
  // The fair's glow on the ground.
  if (y >= kGround) return kDusk;
  // A few stars.
  const float stars[][2] = {{0.2f, 0.3f}, {0.8f, 0.27f}, {0.12f, 0.5f}, {0.9f, 0.48f}};
  for (const auto& s : stars)
    if (Sq(x - s[0]) + Sq(y - s[1]) < Sq(0.012f)) return kCream;
  return kNight;
}

// One point of the icon, u and v from 0 to 1. The plain icon is a rounded square holding the
// art edge to edge; the maskable one fills the whole square with the sky and keeps the art in
// the middle, where any launcher's mask (a circle, a squircle) leaves it whole.
Sample At(float u, float v, bool maskable) {
  if (maskable) {
    const float scale = 0.72f;
    const float x = 0.5f + (u - 0.5f) / scale, y = 0.5f + (v - 0.5f) / scale;
    if (x < 0 || x > 1 || y < 0 || y > 1) return {y >= kGround ? kDusk : kNight, true};
    return {Art(x, y), true};
  }
  const float radius = 0.2f;
  const float cx = std::clamp(u, radius, 1 - radius), cy = std::clamp(v, radius, 1 - radius);
  if (Sq(u - cx) + Sq(v - cy) > Sq(radius)) return {kNight, false};
  return {Art(u, v), true};
}

bool Write(const std::string& path, int size, bool maskable) {
  constexpr int kSub = 4;  // samples a side, for smooth edges at every size
  std::vector<std::uint8_t> pixels(size_t(size) * size * 4);
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx) {
          const Sample s = At((float(px) + (float(sx) + 0.5f) / kSub) / float(size),
                              (float(py) + (float(sy) + 0.5f) / kSub) / float(size), maskable);
          if (!s.opaque) continue;
          r += s.colour.r;
          g += s.colour.g;
          b += s.colour.b;
          a += 1;
        }
      std::uint8_t* p = &pixels[(size_t(py) * size + px) * 4];
      // Colour averaged over the covered samples only: an edge fades out, never to black.
      p[0] = std::uint8_t(a > 0 ? std::lround(r / a) : 0);
      p[1] = std::uint8_t(a > 0 ? std::lround(g / a) : 0);
      p[2] = std::uint8_t(a > 0 ? std::lround(b / a) : 0);
      p[3] = std::uint8_t(std::lround(255.0f * a / (kSub * kSub)));
    }
  return stbi_write_png(path.c_str(), size, size, 4, pixels.data(), size * 4) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: carnival_icon FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  struct Icon {
    int size;
    bool maskable;
  };
  const Icon icons[] = {{48, false},  {64, false},  {128, false}, {192, false},
                        {256, false}, {512, false}, {192, true},  {512, true}};
  for (const Icon& icon : icons) {
    const std::string path = folder + (icon.maskable ? "/icon-maskable-" : "/icon-") +
                             std::to_string(icon.size) + ".png";
    if (!Write(path, icon.size, icon.maskable)) {
      std::fprintf(stderr, "carnival_icon: could not write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
