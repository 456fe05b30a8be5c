/*
 * Builds coloured triangle meshes out of simple solids, and the flat outlines that can be extruded
 * into them. The solids work in local coordinates and put their corners through Vertex, which
 * applies the current frame and returns an index, then join those indices with Triangle. Corners
 * are ordered so that the cross product of a triangle's first two edges points out of the solid,
 * and new shapes must keep to that. Shapes pile up in one mesh until Build copies it or Release
 * moves it out.
 */
#include "scenes/gen/mesh_builder.h"

#include <cmath>

namespace scenes::gen {

using platform::Color;
using platform::Mesh;
using platform::Vec2;
using platform::Vec3;

namespace {

// A point on a level circle at height y, the angle turning from +x towards +z. The winding of the
// round shapes depends on this direction.
Vec3 Ring(float angle, float radius, float y) {
  return {std::cos(angle) * radius, y, std::sin(angle) * radius};
}
}  // namespace

Vec3 Frame::Point(Vec3 p) const {
  // An unrotated, unscaled frame needs only the shift, so the rotation and scaling are skipped.
  if (rotation == platform::Quat{} && scale == Vec3::One()) return position + p;
  return position + rotation * platform::Scale(p, scale);
}

Vec3 Frame::Direction(Vec3 n) const {
  // Without scale the normal keeps its length, so callers must pass unit normals.
  if (scale == Vec3::One()) return rotation == platform::Quat{} ? n : rotation * n;
  // Normals go through the inverse scale, so a squashed sphere still lights right.
  Vec3 inv{n.x / scale.x, n.y / scale.y, n.z / scale.z};
  // Scaling has changed the length, so it is restored here. With scale {1, 0.5, 1}, a normal of
  // (0.71, 0.71, 0) becomes (0.71, 1.41, 0) and then (0.45, 0.89, 0), leaning up as a flattened
  // surface does. No scale component may be zero.
  return (rotation * inv).Normalized();
}

// Expresses this frame in the space `outer` lives in. With an unrotated outer frame at (0, 2, 0)
// and scale 2, an inner position of (1, 0, 0) lands at (2, 2, 0). Scales are multiplied per axis,
// so a turned inner frame is exact only under an even outer scale.
Frame Frame::Within(const Frame& outer) const {
  return {outer.Point(position), outer.rotation * rotation, platform::Scale(outer.scale, scale)};
}

MeshBuilder::MeshBuilder(std::string name) {
  mesh_.name = std::move(name);
}

// Keeps positions, normals and colours the same length, one entry each per vertex. The frame is
// applied at once, so changing it later leaves earlier vertices where they are.
unsigned MeshBuilder::Vertex(Vec3 p, Vec3 n, Color c) {
  mesh_.vertices.push_back(frame_.Point(p));
  mesh_.normals.push_back(frame_.Direction(n));
  mesh_.colors.push_back(c);
  return static_cast<unsigned>(mesh_.vertices.size() - 1);
}

void MeshBuilder::Triangle(unsigned a, unsigned b, unsigned c) {
  mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

// Takes half-edges from the centre; the face looks along halfU x halfV, so swapping the two turns
// it round. The four corners are its own, which keeps the edges between neighbouring faces sharp.
void MeshBuilder::Quad(Vec3 center, Vec3 halfU, Vec3 halfV, Color color) {
  const Vec3 n = platform::Cross(halfU, halfV).Normalized();
  unsigned a = Vertex(center - halfU - halfV, n, color);
  unsigned b = Vertex(center + halfU - halfV, n, color);
  unsigned c = Vertex(center + halfU + halfV, n, color);
  unsigned d = Vertex(center - halfU + halfV, n, color);
  Triangle(a, b, c);
  Triangle(a, c, d);
}

void MeshBuilder::Box(Vec3 center, Vec3 size, Color color) {
  Box(center, size, color, kAllFaces);
}

// Each chosen face is pushed out by half the size, with half-edges picked so their cross product
// points outwards: for +x, (0, 0, -h.z) x (0, h.y, 0) gives +x. Leaving out a face nobody sees
// saves four vertices and two triangles.
void MeshBuilder::Box(Vec3 center, Vec3 size, Color color, unsigned faces) {
  const Vec3 h = size * 0.5f;
  if (faces & kPlusX) Quad(center + Vec3{h.x, 0, 0}, {0, 0, -h.z}, {0, h.y, 0}, color);
  if (faces & kMinusX) Quad(center - Vec3{h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0}, color);
  if (faces & kPlusY) Quad(center + Vec3{0, h.y, 0}, {h.x, 0, 0}, {0, 0, -h.z}, color);
  if (faces & kMinusY) Quad(center - Vec3{0, h.y, 0}, {h.x, 0, 0}, {0, 0, h.z}, color);
  if (faces & kPlusZ) Quad(center + Vec3{0, 0, h.z}, {h.x, 0, 0}, {0, h.y, 0}, color);
  if (faces & kMinusZ) Quad(center - Vec3{0, 0, h.z}, {-h.x, 0, 0}, {0, h.y, 0}, color);
}

void MeshBuilder::Cylinder(Vec3 base, float radius, float height, int segments, Color color,
                           bool caps) {
  Frustum(base, radius, radius, height, segments, color, caps);
}

void MeshBuilder::Frustum(Vec3 base, float bottomRadius, float topRadius, float height,
                          int segments, Color color, bool caps) {
  segments = std::max(3, segments);
  // How far the side normals tilt up: bottom radius 1, top 0 and height 1 give slope 1, a 45
  // degree lean. The floor on the height avoids a division by zero.
  const float slope = (bottomRadius - topRadius) / std::max(height, 1e-4f);
  for (int i = 0; i < segments; ++i) {
    const float a0 = platform::kTau * float(i) / float(segments);
    const float a1 = platform::kTau * float(i + 1) / float(segments);
    const Vec3 n0 = Vec3{std::cos(a0), slope, std::sin(a0)}.Normalized();
    const Vec3 n1 = Vec3{std::cos(a1), slope, std::sin(a1)}.Normalized();
    unsigned p = Vertex(base + Ring(a0, bottomRadius, 0), n0, color);
    unsigned q = Vertex(base + Ring(a1, bottomRadius, 0), n1, color);
    unsigned r = Vertex(base + Ring(a1, topRadius, height), n1, color);
    unsigned s = Vertex(base + Ring(a0, topRadius, height), n0, color);
    // Counter-clockwise seen from outside (y up, angle turning from x towards z). A point (a
    // cone's tip) leaves one of the two a sliver with no area: a triangle set up for nothing.
    if (topRadius > 0) Triangle(p, s, r);
    if (bottomRadius > 0) Triangle(p, r, q);
  }
  if (!caps) return;
  // The caps get their own vertices with straight up or down normals, since sharing the side's
  // would round off the rim's shading. The bottom fan winds opposite to the top one, and an end
  // with no radius gets no cap.
  for (int end = 0; end < 2; ++end) {
    const float radius = end ? topRadius : bottomRadius;
    if (radius <= 0) continue;
    const Vec3 n{0, end ? 1.0f : -1.0f, 0};
    const Vec3 centre = base + Vec3{0, end ? height : 0.0f, 0};
    unsigned c = Vertex(centre, n, color);
    for (int i = 0; i < segments; ++i) {
      const float a0 = platform::kTau * float(i) / float(segments);
      const float a1 = platform::kTau * float(i + 1) / float(segments);
      unsigned p = Vertex(centre + Ring(a0, radius, 0), n, color);
      unsigned q = Vertex(centre + Ring(a1, radius, 0), n, color);
      if (end)
        Triangle(c, q, p);
      else
        Triangle(c, p, q);
    }
  }
}

// Rings run from the bottom pole (phi = 0) to the top. Each ring repeats its first vertex at the
// end, hence segments + 1 per row: 8 segments give 4 bands, 5 rows of 9 vertices and 48 triangles.
void MeshBuilder::Sphere(Vec3 center, float radius, int segments, Color color) {
  segments = std::max(4, segments);
  const int rings = std::max(3, segments / 2);
  const unsigned first = static_cast<unsigned>(mesh_.vertices.size());
  for (int r = 0; r <= rings; ++r) {
    const float phi = platform::kPi * float(r) / float(rings);
    for (int s = 0; s <= segments; ++s) {
      const float theta = platform::kTau * float(s) / float(segments);
      const Vec3 n{std::sin(phi) * std::cos(theta), -std::cos(phi),
                   std::sin(phi) * std::sin(theta)};
      Vertex(center + n * radius, n, color);
    }
  }
  const unsigned row = static_cast<unsigned>(segments + 1);
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      unsigned a = first + unsigned(r) * row + unsigned(s);
      unsigned b = a + row;
      // Next to a pole one of the two has two corners on the pole: no area, left out.
      if (r < rings - 1) Triangle(a, b, b + 1);
      if (r > 0) Triangle(a, b + 1, a + 1);
    }
}

// Lies flat around the y axis: `major` reaches the middle of the tube and `minor` is the tube's
// own radius. A sweep below 360 degrees leaves an arc with open ends, and the sweep must be
// positive or the triangles face inwards.
void MeshBuilder::Torus(Vec3 center, float major, float minor, int segments, int sides, Color color,
                        float sweepDegrees) {
  segments = std::max(3, segments);
  sides = std::max(3, sides);
  const float sweep = sweepDegrees * platform::kDeg2Rad;
  const unsigned first = static_cast<unsigned>(mesh_.vertices.size());
  for (int i = 0; i <= segments; ++i) {
    const float a = sweep * float(i) / float(segments);
    const Vec3 out{std::cos(a), 0, std::sin(a)};
    for (int j = 0; j <= sides; ++j) {
      const float b = platform::kTau * float(j) / float(sides);
      const Vec3 n = out * std::cos(b) + Vec3{0, std::sin(b), 0};
      Vertex(center + out * major + n * minor, n, color);
    }
  }
  const unsigned row = static_cast<unsigned>(sides + 1);
  for (int i = 0; i < segments; ++i)
    for (int j = 0; j < sides; ++j) {
      unsigned a = first + unsigned(i) * row + unsigned(j);
      unsigned b = a + row;
      Triangle(a, a + 1, b + 1);
      Triangle(a, b + 1, b);
    }
}

void MeshBuilder::StripedTent(Vec3 base, float radius, float wallHeight, float peak, int stripes,
                              Color a, Color b) {
  // Rounded down to an even count, 7 to 6 for instance, so that the two colours still alternate
  // where the circle closes.
  stripes = std::max(2, stripes - stripes % 2);
  const float step = platform::kTau / float(stripes);
  for (int i = 0; i < stripes; ++i) {
    const Color c = i % 2 ? b : a;
    const float a0 = step * float(i);
    const float a1 = step * float(i + 1);
    const Vec3 n0{std::cos(a0), 0, std::sin(a0)};
    const Vec3 n1{std::cos(a1), 0, std::sin(a1)};
    unsigned p = Vertex(base + Ring(a0, radius, 0), n0, c);
    unsigned q = Vertex(base + Ring(a1, radius, 0), n1, c);
    unsigned r = Vertex(base + Ring(a1, radius, wallHeight), n1, c);
    unsigned s = Vertex(base + Ring(a0, radius, wallHeight), n0, c);
    Triangle(p, s, r);
    Triangle(p, r, q);
    // The roof: a sloped triangle per stripe up to the pole.
    const float rise = peak - wallHeight;
    // The roof climbs `rise` while going in by `radius`, so its normal goes out by `rise` and up
    // by `radius`. Radius 3, wall 2 and peak 6 give a rise of 4 and a normal 0.8 out, 0.6 up.
    // `peak` is measured from the base, not from the wall's top.
    const Vec3 m =
        Vec3{std::cos((a0 + a1) * 0.5f) * rise, radius, std::sin((a0 + a1) * 0.5f) * rise}
            .Normalized();
    // The eaves reach 4 percent beyond the wall.
    unsigned t0 = Vertex(base + Ring(a0, radius * 1.04f, wallHeight), m, c);
    unsigned t1 = Vertex(base + Ring(a1, radius * 1.04f, wallHeight), m, c);
    unsigned top = Vertex(base + Vec3{0, peak, 0}, m, c);
    Triangle(t0, top, t1);
  }
  // A pennant pole at the top.
  Cylinder(base + Vec3{0, peak, 0}, radius * 0.02f, radius * 0.25f, 6, {0.9f, 0.85f, 0.6f}, false);
}

// Makes a solid from z = 0 to z = depth. The outline must run counter-clockwise seen from +z,
// without repeating a corner in a row, since side normals come from the edges. Fewer than three
// corners add nothing.
void MeshBuilder::Extrude(std::span<const Vec2> outline, float depth, Color color) {
  if (outline.size() < 3) return;
  Vec2 centre{};
  for (Vec2 p : outline) centre = centre + p;
  // Both faces are fans around the average of the corners, so every edge must be in plain view
  // from that point. The star and the cross qualify; a crescent would not.
  centre = centre / float(outline.size());
  const size_t n = outline.size();
  for (int face = 0; face < 2; ++face) {
    const float z = face ? depth : 0.0f;
    const Vec3 normal{0, 0, face ? 1.0f : -1.0f};
    unsigned c = Vertex({centre.x, centre.y, z}, normal, color);
    const unsigned ring = static_cast<unsigned>(mesh_.vertices.size());
    for (Vec2 p : outline) Vertex({p.x, p.y, z}, normal, color);
    for (size_t i = 0; i < n; ++i) {
      unsigned p = ring + unsigned(i), q = ring + unsigned((i + 1) % n);
      if (face)
        Triangle(c, p, q);
      else
        Triangle(c, q, p);
    }
  }
  for (size_t i = 0; i < n; ++i) {
    const Vec2 p = outline[i], q = outline[(i + 1) % n];
    const Vec3 edge{q.x - p.x, q.y - p.y, 0};
    // The edge turned a quarter clockwise points outwards: a square's bottom edge (2, 0) gives (0,
    // -1).
    const Vec3 normal = Vec3{edge.y, -edge.x, 0}.Normalized();
    unsigned a = Vertex({p.x, p.y, 0}, normal, color);
    unsigned b = Vertex({q.x, q.y, 0}, normal, color);
    unsigned c = Vertex({q.x, q.y, depth}, normal, color);
    unsigned d = Vertex({p.x, p.y, depth}, normal, color);
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
}

// Copies the mesh in through the current frame, multiplying its colours by the tint, alpha
// included. Vertices without a colour get the default one, and those without a normal point up.
void MeshBuilder::Append(const Mesh& mesh, Color tint) {
  const unsigned base = static_cast<unsigned>(mesh_.vertices.size());
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    Color c = i < mesh.colors.size() ? mesh.colors[i] : Color{};
    c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
    Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3::Up();
    Vertex(mesh.vertices[i], n, c);
  }
  // The copied indices count from the other mesh's start, so they shift by the vertices already
  // here: with 24 present, index 0 becomes 24.
  for (unsigned i : mesh.indices) mesh_.indices.push_back(base + i);
}

// Hands out a copy, so the builder can go on adding without changing meshes already built.
std::shared_ptr<const Mesh> MeshBuilder::Build() const {
  return std::make_shared<const Mesh>(mesh_);
}

// Moves the mesh out without copying it and leaves an empty one under the same name. The current
// frame stays in force.
Mesh MeshBuilder::Release() {
  Mesh out = std::move(mesh_);
  mesh_ = Mesh{};
  mesh_.name = out.name;
  return out;
}

std::vector<Vec2> CircleOutline(float size, int segments) {
  return PolygonOutline(size, segments);
}

// `size` is the diameter of the circle through the corners, not the width: a square of size 1 has
// sides of about 0.71. The first corner lies at turnDegrees from +x, so 90 puts it at the top and
// 45 sets a square level.
std::vector<Vec2> PolygonOutline(float size, int corners, float turnDegrees) {
  std::vector<Vec2> out;
  const float r = size * 0.5f;
  for (int i = 0; i < corners; ++i) {
    const float a = platform::kTau * float(i) / float(corners) + turnDegrees * platform::kDeg2Rad;
    out.push_back({std::cos(a) * r, std::sin(a) * r});
  }
  return out;
}

// Starts with a tip at the top and alternates tips with notches, `inner` being the notch radius as
// a share of the tip's. Five points give ten corners, 36 degrees apart.
std::vector<Vec2> StarOutline(float size, int points, float inner) {
  std::vector<Vec2> out;
  const float r = size * 0.5f;
  for (int i = 0; i < points * 2; ++i) {
    const float a = platform::kPi * 0.5f + platform::kPi * float(i) / float(points);
    const float d = i % 2 ? r * inner : r;
    out.push_back({std::cos(a) * d, std::sin(a) * d});
  }
  return out;
}

// `thickness` is the arm's width as a share of the size: size 1 and 0.36 give h = 0.5 and t =
// 0.18. The twelve corners run counter-clockwise, as Extrude needs.
std::vector<Vec2> CrossOutline(float size, float thickness) {
  const float h = size * 0.5f, t = size * thickness * 0.5f;
  return {{t, -h}, {t, -t}, {h, -t}, {h, t},   {t, t},   {t, h},
          {-t, h}, {-t, t}, {-h, t}, {-h, -t}, {-t, -t}, {-t, -h}};
}

}  // namespace scenes::gen
