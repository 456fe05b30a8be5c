/*
 * Draws small textures in code out of signed distance functions. The shape builders return
 * closures that nest freely; Picture::Paint turns a closure's distance into coverage per pixel and
 * blends a colour over what is already there, so paint order is layer order. Build then copies the
 * pixels into a texture with its sprite. The functions that hand out sprites go through Once,
 * which keeps finished ones in a single static map by name, so a picture is drawn at its first
 * request and shared afterwards. Sample goes the other way and reads a colour back from a sprite's
 * texture.
 */
#include "scenes/level/hud_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "scenes/gen/colour_marks.h"
#include "scenes/level/level_layout.h"

namespace scenes::level::art {

namespace {

using platform::Color;
using platform::Vec2;

// Signed distance from a point to a shape, in the picture's units (0..1 across its height):
// negative inside.
using Shape = std::function<float(Vec2)>;

float Length(Vec2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

Shape Circle(Vec2 c, float r) {
  return [=](Vec2 p) { return Length(p - c) - r; };
}

// A line from a to b with round ends, `w` thick.
Shape Segment(Vec2 a, Vec2 b, float w) {
  return [=](Vec2 p) {
    const Vec2 pa = p - a, ba = b - a;
    // h is how far along a to b the nearest point lies; the clamp keeps it on the segment, which
    // is what rounds the ends. a and b must differ, as their squared distance is the divisor.
    const float h = std::clamp((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y), 0.f, 1.f);
    return Length(pa - ba * h) - w * 0.5f;
  };
}

// A box centred on c, half sizes h, corners rounded by r.
Shape Box(Vec2 c, Vec2 h, float r = 0) {
  return [=](Vec2 p) {
    // The box is shrunk by r here and the distance reduced by r at the end, so the corners round
    // while the outer size stays c ± h.
    const Vec2 q{std::fabs(p.x - c.x) - h.x + r, std::fabs(p.y - c.y) - h.y + r};
    const Vec2 outside{std::max(q.x, 0.f), std::max(q.y, 0.f)};
    return Length(outside) + std::min(std::max(q.x, q.y), 0.f) - r;
  };
}

// Distance to the nearest edge, with the sign from an even-odd crossing count, so corners may run
// either way round. With no corners the distance stays at 1e9 and nothing is painted.
Shape Polygon(std::vector<Vec2> corners) {
  return [corners = std::move(corners)](Vec2 p) {
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
      const Vec2 a = corners[j], b = corners[i];
      const Vec2 pa = p - a, ba = b - a;
      const float h =
          std::clamp((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y), 0.f, 1.f);
      d = std::min(d, Length(pa - ba * h));
      // The first test lets through only edges that straddle p's height, so b.y - a.y is never
      // zero in the division, and a corner shared by two edges is not counted twice.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
        inside = !inside;
    }
    return inside ? -d : d;
  };
}

Shape Union(std::vector<Shape> parts) {
  return [parts = std::move(parts)](Vec2 p) {
    float d = 1e9f;
    for (const Shape& s : parts) d = std::min(d, s(p));
    return d;
  };
}

// Inside a and outside b: negating b's distance swaps its inside and outside, and the larger of
// the two decides.
Shape Minus(Shape a, Shape b) {
  return [=](Vec2 p) { return std::max(a(p), -b(p)); };
}

// Straight-alpha RGBA, painted shape by shape with a pixel of soft edge.
class Picture {
 public:
  Picture(int width, int height, Color clear = {1, 1, 1, 0})
      : w_(width), h_(height), px_(size_t(width) * size_t(height), clear) {}

  // Coordinates run 0..aspect across and 0..1 up, whatever the pixel size.
  void Paint(const Shape& shape, Color c) {
    const float unit = 1.0f / float(h_);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        // Samples at the pixel's centre. Row 0 is the top of the texture while shapes count y
        // upwards, hence the flip.
        const Vec2 p{(float(x) + 0.5f) * unit, 1.0f - (float(y) + 0.5f) * unit};
        // Distance in pixels becomes coverage: half a pixel inside gives 1, on the edge 0.5, half
        // a pixel outside 0.
        const float cover = std::clamp(0.5f - shape(p) / unit, 0.0f, 1.0f);
        if (cover <= 0) continue;
        Over(px_[size_t(y) * size_t(w_) + size_t(x)], c, cover);
      }
  }

  SpritePtr Build(const char* name) const {
    auto texture = std::make_shared<platform::Texture>();
    texture->width = w_;
    texture->height = h_;
    texture->rgba.reserve(px_.size() * 4);
    for (const Color& c : px_)
      for (float v : {c.r, c.g, c.b, c.a})
        texture->rgba.push_back(
            static_cast<unsigned char>(std::lround(std::clamp(v, 0.f, 1.f) * 255)));
    auto sprite = std::make_shared<platform::Sprite>();
    sprite->texture = texture;
    sprite->name = name;
    sprite->rect = {0, 0, float(w_), float(h_)};
    return sprite;
  }

 private:
  // Source-over blending for colours not multiplied by their alpha, hence the division by the
  // resulting alpha. White at half cover over a clear pixel gives a = 0.5 and out = 0.5, and the
  // colour stays full white.
  static void Over(Color& d, Color s, float cover) {
    const float a = s.a * cover;
    const float out = a + d.a * (1 - a);
    if (out <= 0) return;
    // A clear pixel takes the paint's colour, so a soft edge never fringes dark.
    const float keep = d.a * (1 - a);
    d = {(s.r * a + d.r * keep) / out, (s.g * a + d.g * keep) / out, (s.b * a + d.b * keep) / out,
         out};
  }

  int w_, h_;
  // Row by row from the top, w_ pixels to a row; Build writes them out in the same order.
  std::vector<Color> px_;
};

constexpr Color kWhite{1, 1, 1, 1};
constexpr int kSquare = 128;

// The name alone picks the picture, so whatever changes the pixels must be part of it, and names
// must differ across all callers because they share this map. The map holds a reference to each
// sprite until the program ends.
SpritePtr Once(const char* name, const std::function<SpritePtr()>& make) {
  static std::map<std::string, SpritePtr> made;
  SpritePtr& s = made[name];
  if (!s) s = make();
  return s;
}

// The stem stops 0.1 short of the tip so that its round end stays within the head and the point
// remains sharp. For Jump the tip is at 0.88 and the length 0.55, so the stem runs from 0.33 to
// 0.78.
Shape Arrow(Vec2 tip, float length, float down) {
  // Points up (down = 1: points down): a head and a stem.
  const float d = down ? -1.0f : 1.0f;
  const Vec2 base{tip.x, tip.y - d * length};
  const float head = 0.24f;
  return Union(
      {Polygon(d > 0 ? std::vector<Vec2>{tip + Vec2{0, 0}, tip + Vec2{-head, -head},
                                         tip + Vec2{head, -head}}
                     : std::vector<Vec2>{tip + Vec2{head, head}, tip + Vec2{-head, head}, tip}),
       Segment(base, tip - Vec2{0, d * 0.1f}, 0.11f)});
}

Shape GlyphShape(Glyph g) {
  switch (g) {
    case Glyph::Jump:
      // Up, off a line of ground.
      return Union({Arrow({0.5f, 0.88f}, 0.55f, 0), Segment({0.2f, 0.14f}, {0.8f, 0.14f}, 0.09f)});
    case Glyph::Crouch:
      // A figure down on its heels.
      return Union({Circle({0.52f, 0.8f}, 0.11f), Segment({0.48f, 0.64f}, {0.36f, 0.42f}, 0.16f),
                    Segment({0.36f, 0.42f}, {0.68f, 0.4f}, 0.14f),
                    Segment({0.68f, 0.4f}, {0.64f, 0.14f}, 0.13f),
                    Segment({0.46f, 0.6f}, {0.74f, 0.56f}, 0.1f),
                    Segment({0.18f, 0.06f}, {0.84f, 0.06f}, 0.07f)});
    case Glyph::Pause:
      return Union(
          {Box({0.36f, 0.5f}, {0.09f, 0.3f}, 0.04f), Box({0.64f, 0.5f}, {0.09f, 0.3f}, 0.04f)});
    case Glyph::Heart:
      return Union({Circle({0.34f, 0.62f}, 0.19f), Circle({0.66f, 0.62f}, 0.19f),
                    Polygon({{0.5f, 0.1f}, {0.85f, 0.52f}, {0.5f, 0.66f}, {0.15f, 0.52f}})});
    case Glyph::Take:
      // Down into an open tray: into the pocket.
      return Union({Arrow({0.5f, 0.38f}, 0.5f, 1), Segment({0.14f, 0.42f}, {0.14f, 0.12f}, 0.09f),
                    Segment({0.14f, 0.12f}, {0.86f, 0.12f}, 0.09f),
                    Segment({0.86f, 0.12f}, {0.86f, 0.42f}, 0.09f)});
    case Glyph::Use:
      // A tap: a dot in a ring.
      return Union({Circle({0.5f, 0.5f}, 0.14f),
                    Minus(Circle({0.5f, 0.5f}, 0.38f), Circle({0.5f, 0.5f}, 0.28f))});
    case Glyph::Drop:
      // Out of the tray, down to the floor.
      return Union({Arrow({0.5f, 0.3f}, 0.5f, 1), Segment({0.16f, 0.1f}, {0.84f, 0.1f}, 0.09f),
                    Segment({0.2f, 0.9f}, {0.8f, 0.9f}, 0.09f)});
    case Glyph::Open:
      // A padlock with its shackle swung open.
      return Union({Box({0.5f, 0.32f}, {0.28f, 0.2f}, 0.05f),
                    Minus(Circle({0.62f, 0.64f}, 0.19f), Circle({0.62f, 0.64f}, 0.1f)),
                    Box({0.5f, 0.62f}, {0.08f, 0.1f})});
  }
  // Reached only by a value outside the enumerators; a plain dot stands in.
  return Circle({0.5f, 0.5f}, 0.3f);
}

Color Shade(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

Color ColourOf(game::ItemKind kind) {
  for (const ItemSpec& s : Items())
    if (s.kind == kind) return s.color;
  return kWhite;
}

// Null means the kind is not a key, and PaintItem branches on that. The word is also what MarkOf
// looks the symbol up by.
const char* KeyColour(game::ItemKind kind) {
  switch (kind) {
    case game::ItemKind::GreenKey:
      return "Green";
    case game::ItemKind::RedKey:
      return "Red";
    case game::ItemKind::BlueKey:
      return "Blue";
    case game::ItemKind::OrangeKey:
      return "Orange";
    case game::ItemKind::WhiteKey:
      return "White";
    case game::ItemKind::YellowKey:
      return "Yellow";
    default:
      return nullptr;
  }
}

void PaintItem(Picture& pic, game::ItemKind kind) {
  using K = game::ItemKind;
  const Color c = ColourOf(kind);
  const Color edge = Shade(c, 0.55f);
  const Color wood = ColourOf(K::Plank);
  const Color metal = ColourOf(K::Wrench);
  if (const char* colour = KeyColour(kind)) {
    // The bow, the shaft and two teeth, lying across the tile; the fob hangs on the bow.
    const Shape key =
        Union({Minus(Circle({0.3f, 0.6f}, 0.17f), Circle({0.3f, 0.6f}, 0.07f)),
               Segment({0.44f, 0.6f}, {0.88f, 0.6f}, 0.09f), Box({0.8f, 0.49f}, {0.035f, 0.08f}),
               Box({0.7f, 0.5f}, {0.03f, 0.06f})});
    // Taking 0.025 off the distance grows the key by that much all round, about 3 pixels of 128.
    // Painted first, it shows as a darker rim around the key itself.
    pic.Paint([&](Vec2 p) { return key(p) - 0.025f; }, edge);
    pic.Paint(key, c);
    // The fob on a short link: the colour's symbol, cream on a dark plate, as on the key in the
    // world, framed in the key's colour.
    const Vec2 fob{0.3f, 0.26f};
    pic.Paint(Segment({0.3f, 0.45f}, fob, 0.05f), edge);
    pic.Paint(Box(fob, {0.16f, 0.16f}, 0.05f), c);
    pic.Paint(Box(fob, {0.13f, 0.13f}, 0.035f), Color{0.07f, 0.06f, 0.08f, 1});
    std::vector<Vec2> outline = carnival::MarkOutline(carnival::MarkOf(colour).mark, 0.17f);
    // The outline is laid out around the origin, so it is moved onto the fob's centre.
    for (Vec2& p : outline) p = p + fob;
    pic.Paint(Polygon(outline), Color{1.0f, 0.93f, 0.75f, 1});
    return;
  }
  switch (kind) {
    case K::Plank:
      pic.Paint(Box({0.5f, 0.5f}, {0.4f, 0.12f}, 0.03f), Shade(wood, 0.6f));
      pic.Paint(Box({0.5f, 0.5f}, {0.38f, 0.1f}, 0.02f), wood);
      for (float y : {0.46f, 0.54f})
        pic.Paint(Segment({0.18f, y}, {0.82f, y}, 0.015f), Shade(wood, 0.7f));
      break;
    case K::Wrench:
      pic.Paint(Segment({0.22f, 0.22f}, {0.62f, 0.62f}, 0.12f), metal);
      // The head is a disc with a round hole and a box cut out towards the upper right, which
      // opens the jaw.
      pic.Paint(Minus(Circle({0.68f, 0.68f}, 0.17f),
                      Union({Circle({0.68f, 0.68f}, 0.07f), Box({0.8f, 0.8f}, {0.09f, 0.05f})})),
                metal);
      break;
    case K::WaterGun:
      pic.Paint(Box({0.5f, 0.6f}, {0.3f, 0.1f}, 0.05f), c);
      pic.Paint(Box({0.86f, 0.62f}, {0.07f, 0.04f}, 0.02f), Shade(c, 0.6f));
      pic.Paint(Segment({0.34f, 0.5f}, {0.28f, 0.22f}, 0.12f), Shade(c, 0.75f));
      pic.Paint(Circle({0.42f, 0.76f}, 0.08f), ColourOf(K::GreenKey));
      break;
    case K::Code:
      pic.Paint(Box({0.5f, 0.5f}, {0.26f, 0.34f}, 0.03f), c);
      for (int i = 0; i < 4; ++i) {
        // Lines of writing at 0.7, 0.57, 0.44 and 0.31; the last stops halfway, like the end of a
        // paragraph.
        const float y = 0.7f - 0.13f * float(i);
        pic.Paint(Segment({0.34f, y}, {i == 3 ? 0.5f : 0.66f, y}, 0.04f),
                  Color{0.2f, 0.2f, 0.3f, 1});
      }
      break;
    case K::Mallet:
      pic.Paint(Segment({0.5f, 0.12f}, {0.5f, 0.62f}, 0.09f), wood);
      pic.Paint(Box({0.5f, 0.72f}, {0.3f, 0.14f}, 0.06f), ColourOf(K::RedKey));
      break;
    case K::Hammer:
      pic.Paint(Segment({0.5f, 0.12f}, {0.5f, 0.66f}, 0.09f), wood);
      pic.Paint(Box({0.5f, 0.74f}, {0.26f, 0.08f}, 0.02f), metal);
      pic.Paint(Polygon({{0.24f, 0.66f}, {0.12f, 0.58f}, {0.14f, 0.8f}, {0.26f, 0.82f}}), metal);
      break;
    default:
      pic.Paint(Circle({0.5f, 0.5f}, 0.3f), c);
  }
}

}  // namespace

SpritePtr Disc() {
  return Once("Disc", [] {
    Picture p(256, 256);
    // Slightly less than 0.5, leaving about a pixel of margin for the soft edge.
    p.Paint(Circle({0.5f, 0.5f}, 0.495f), kWhite);
    return p.Build("Disc");
  });
}

SpritePtr Ring(float thickness) {
  // The key keeps thousandths of the thickness; values that truncate to the same number share one
  // ring.
  const std::string name = "Ring_" + std::to_string(int(thickness * 1000));
  return Once(name.c_str(), [&] {
    Picture p(256, 256);
    p.Paint(Circle({0.5f, 0.5f}, 0.49f), Color{1, 1, 1, 0.12f});
    p.Paint(Minus(Circle({0.5f, 0.5f}, 0.495f), Circle({0.5f, 0.5f}, 0.495f * (1 - thickness))),
            kWhite);
    return p.Build("Ring");
  });
}

SpritePtr Rounded(float aspect, float radius) {
  // One texture per shape, so the same pill at two sizes shares one.
  const int w = std::max(8, int(std::lround(96.0f * aspect)));
  const std::string name = "Rounded_" + std::to_string(w) + "_" + std::to_string(int(radius * 100));
  return Once(name.c_str(), [&] {
    Picture p(w, 96);
    // Taken from the rounded width, not from the argument, so the box fits the pixels there are.
    const float a = float(w) / 96.0f;
    p.Paint(Box({a * 0.5f, 0.5f}, {a * 0.5f - 0.01f, 0.49f}, std::min(radius, 0.49f)), kWhite);
    return p.Build("Rounded");
  });
}

SpritePtr Pictogram(Glyph glyph) {
  // Indexed by the enum's value, so the order must match Glyph's and a new glyph needs its name
  // here.
  static const char* const kNames[] = {"Jump", "Crouch", "Pause", "Heart",
                                       "Take", "Use",    "Drop",  "Open"};
  const char* name = kNames[int(glyph)];
  return Once(name, [&] {
    Picture p(kSquare, kSquare);
    p.Paint(GlyphShape(glyph), kWhite);
    return p.Build(name);
  });
}

SpritePtr ItemPicture(game::ItemKind kind) {
  const char* name = game::Info(kind).icon;
  return Once(name, [&] {
    Picture p(kSquare, kSquare);
    // Tile first, then its gold frame, 0.04 wide, then the item on top of both.
    p.Paint(Box({0.5f, 0.5f}, {0.49f, 0.49f}, 0.14f), Color{0.09f, 0.06f, 0.2f, 0.85f});
    p.Paint(
        Minus(Box({0.5f, 0.5f}, {0.49f, 0.49f}, 0.14f), Box({0.5f, 0.5f}, {0.45f, 0.45f}, 0.11f)),
        Color{1.0f, 0.77f, 0.25f, 1});
    PaintItem(p, kind);
    return p.Build(name);
  });
}

Color Sample(const platform::Sprite* sprite, Vec2 f) {
  if (!sprite || !sprite->texture) return kWhite;
  const platform::Texture& t = *sprite->texture;
  if (t.width <= 0 || t.height <= 0) return kWhite;
  // A fraction of 1 would land one past the last column, so the clamp brings it back. The whole
  // texture is read and the sprite's rect ignored; for sprites from Build the two are the same.
  const int x = std::clamp(int(f.x * float(t.width)), 0, t.width - 1);
  const int y = std::clamp(int((1.0f - f.y) * float(t.height)), 0, t.height - 1);
  const size_t i = (size_t(y) * size_t(t.width) + size_t(x)) * 4;
  return Color::FromBytes(t.rgba[i], t.rgba[i + 1], t.rgba[i + 2], t.rgba[i + 3]);
}

}  // namespace scenes::level::art
