#pragma once
// Procedural meshes, the way a modeller roughs in props: boxes, cylinders, cones, spheres, tori,
// striped tents and extruded outlines, each placed through a frame (position, rotation, scale)
// and painted with a vertex colour that the material's colour multiplies. One builder can hold
// many parts; Build() hands out the finished mesh.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/render.h"

namespace scenes::gen {

// Where a part goes: scaled, then turned, then moved.
struct Frame {
  platform::Vec3 position;
  platform::Quat rotation;
  platform::Vec3 scale = platform::Vec3::One();

  platform::Vec3 Point(platform::Vec3 p) const;
  platform::Vec3 Direction(platform::Vec3 n) const;  // for normals: unit length
  // This frame seen from `outer`: a part placed in `*this`, inside something placed in `outer`.
  Frame Within(const Frame& outer) const;
};

class MeshBuilder {
 public:
  explicit MeshBuilder(std::string name = "Mesh");

  // The frame every following part is placed in (parts are given in its local units).
  void SetFrame(const Frame& frame) { frame_ = frame; }
  const Frame& frame() const { return frame_; }

  // An axis-aligned box (in the frame) of `size` centred at `center`.
  void Box(platform::Vec3 center, platform::Vec3 size, platform::Color color);
  // Only some of its faces (BoxFace bits, in the frame's axes): a face that always lies against
  // something (the ground, the next board) costs the renderer its triangles and shows nothing.
  enum BoxFace : unsigned {
    kPlusX = 1,
    kMinusX = 2,
    kPlusY = 4,
    kMinusY = 8,
    kPlusZ = 16,
    kMinusZ = 32,
    kAllFaces = 63
  };
  void Box(platform::Vec3 center, platform::Vec3 size, platform::Color color, unsigned faces);
  // Along +y from `base`; `segments` round the side; caps on both ends.
  void Cylinder(platform::Vec3 base, float radius, float height, int segments,
                platform::Color color, bool caps = true);
  // Like a cylinder whose top radius differs (0 makes a cone).
  void Frustum(platform::Vec3 base, float bottomRadius, float topRadius, float height, int segments,
               platform::Color color, bool caps = true);
  void Sphere(platform::Vec3 center, float radius, int segments, platform::Color color);
  // A ring round the y axis: `major` from the centre to the tube's middle, `minor` the tube.
  void Torus(platform::Vec3 center, float major, float minor, int segments, int sides,
             platform::Color color, float sweepDegrees = 360.0f);
  // A circus tent: a round wall of `wallHeight` and a conical roof up to `peak`, painted in
  // `stripes` vertical stripes alternating between the two colours.
  void StripedTent(platform::Vec3 base, float radius, float wallHeight, float peak, int stripes,
                   platform::Color a, platform::Color b);
  // A flat outline (x, y in the frame's xy plane, counter-clockwise, star-shaped about its
  // first point's centroid) pushed `depth` along +z from z = 0, with front and back faces.
  void Extrude(std::span<const platform::Vec2> outline, float depth, platform::Color color);
  // A single quad facing `normal`, spanned by the two half-axes.
  void Quad(platform::Vec3 center, platform::Vec3 halfU, platform::Vec3 halfV,
            platform::Color color);

  // Another mesh, placed through the current frame (its vertex colours kept, or `tint`).
  void Append(const platform::Mesh& mesh, platform::Color tint = {1, 1, 1, 1});

  bool empty() const { return mesh_.vertices.empty(); }
  size_t vertexCount() const { return mesh_.vertices.size(); }
  std::shared_ptr<const platform::Mesh> Build() const;
  // Hands the mesh out without a copy; the builder is empty afterwards.
  platform::Mesh Release();
  const platform::Mesh& mesh() const { return mesh_; }

 private:
  unsigned Vertex(platform::Vec3 p, platform::Vec3 n, platform::Color c);
  void Triangle(unsigned a, unsigned b, unsigned c);
  Frame frame_;
  platform::Mesh mesh_;
};

// The outlines the colour symbols are cut from, about the origin, `size` across.
std::vector<platform::Vec2> CircleOutline(float size, int segments = 24);
std::vector<platform::Vec2> PolygonOutline(float size, int corners, float turnDegrees = 0);
std::vector<platform::Vec2> StarOutline(float size, int points = 5, float inner = 0.45f);
std::vector<platform::Vec2> CrossOutline(float size, float thickness = 0.34f);

}  // namespace scenes::gen
