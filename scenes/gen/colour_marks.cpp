#include "scenes/gen/colour_marks.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>

#include "scenes/gen/mesh_builder.h"

namespace scenes::carnival {

namespace {

using platform::Color;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;

const ColourMark kMarks[] = {
    {"Green", Mark::Circle}, {"Red", Mark::Triangle},  {"Blue", Mark::Square},
    {"Orange", Mark::Star},  {"White", Mark::Diamond}, {"Yellow", Mark::Cross},
};

constexpr Color kPlate{0.07f, 0.06f, 0.08f};
constexpr Color kInk{1.0f, 0.93f, 0.75f};

}  // namespace

std::vector<Vec2> MarkOutline(Mark mark, float size) {
  switch (mark) {
    case Mark::Circle:
      return gen::CircleOutline(size, 28);
    case Mark::Triangle:
      return gen::PolygonOutline(size * 1.1f, 3, 90);
    case Mark::Square:
      return gen::PolygonOutline(size * 1.18f, 4, 45);
    case Mark::Star:
      return gen::StarOutline(size * 1.15f, 5, 0.45f);
    case Mark::Diamond:
      return gen::PolygonOutline(size * 1.1f, 4, 90);
    case Mark::Cross:
      return gen::CrossOutline(size, 0.36f);
  }
  return {};
}

namespace {

// One face: the plate in the frame's xy plane facing -z, the symbol on it.
void Face(gen::MeshBuilder& b, const gen::Frame& frame, Mark mark, float size) {
  b.SetFrame(frame);
  b.Box({0, 0, size * 0.03f}, {size, size, size * 0.06f}, kPlate);
  // A thin cream rim, so the plate's edge reads against a dark wall too.
  const float rim = size * 0.04f;
  b.Box({0, size * 0.5f - rim * 0.5f, -0.002f}, {size, rim, 0.004f}, kInk);
  b.Box({0, -size * 0.5f + rim * 0.5f, -0.002f}, {size, rim, 0.004f}, kInk);
  b.Box({size * 0.5f - rim * 0.5f, 0, -0.002f}, {rim, size, 0.004f}, kInk);
  b.Box({-size * 0.5f + rim * 0.5f, 0, -0.002f}, {rim, size, 0.004f}, kInk);
  // The symbol stands out towards the viewer: extruded along +z from its back, so it is turned
  // round to rise from the plate's face.
  gen::Frame symbol{{0, 0, 0.0f}, Quat::AngleAxis(180, Vec3::Up()), Vec3::One()};
  b.SetFrame(symbol.Within(frame));
  std::vector<Vec2> outline = MarkOutline(mark, size * 0.7f);
  // Mirrored by the half turn: flip x back so the symbol is not drawn inside out.
  for (Vec2& p : outline) p.x = -p.x;
  std::reverse(outline.begin(), outline.end());
  b.Extrude(outline, size * 0.04f, kInk);
}

}  // namespace

const ColourMark& MarkOf(const std::string& colour) {
  for (const ColourMark& m : kMarks)
    if (colour == m.colour) return m;
  return kMarks[0];
}

const char* MarkName(Mark mark) {
  switch (mark) {
    case Mark::Circle:
      return "Circle";
    case Mark::Triangle:
      return "Triangle";
    case Mark::Square:
      return "Square";
    case Mark::Star:
      return "Star";
    case Mark::Diamond:
      return "Diamond";
    case Mark::Cross:
      return "Cross";
  }
  return "Circle";
}

std::string SymbolObjectName(Mark mark) {
  return std::string("Symbol_") + MarkName(mark);
}

std::shared_ptr<const platform::Mesh> SymbolPlate(Mark mark, float size, bool twoSided) {
  gen::MeshBuilder b(SymbolObjectName(mark));
  Face(b, {}, mark, size);
  if (twoSided)
    Face(b, {{0, 0, size * 0.06f}, Quat::AngleAxis(180, Vec3::Up()), Vec3::One()}, mark, size);
  return b.Build();
}

std::shared_ptr<const platform::Mesh> SymbolFob(Mark mark, float size) {
  static std::map<std::pair<Mark, float>, std::shared_ptr<const platform::Mesh>> cache;
  auto& cached = cache[{mark, size}];
  if (cached) return cached;
  gen::MeshBuilder b(SymbolObjectName(mark));
  const float h = size * 0.5f;
  // Four sides facing out, then the top.
  for (int i = 0; i < 4; ++i) {
    const Quat turn = Quat::AngleAxis(90.0f * float(i), Vec3::Up());
    Face(b, {turn * Vec3{0, h, -h}, turn, Vec3::One()}, mark, size);
  }
  Face(b, {{0, size, 0}, Quat::AngleAxis(90, Vec3::Right()), Vec3::One()}, mark, size);
  cached = b.Build();
  return cached;
}

std::shared_ptr<const platform::Material> SymbolMaterial() {
  static const auto material = [] {
    auto m = std::make_shared<platform::Material>();
    m->name = "Symbol";
    m->color = {1, 1, 1};
    m->emission = {0.32f, 0.29f, 0.22f, 1};
    return std::shared_ptr<const platform::Material>(m);
  }();
  return material;
}

}  // namespace scenes::carnival
