#pragma once
// One frame as the renderers see it: flat lists that the list builder makes from the scenes, and
// that the GL backend draws and the null renderer records. Nothing here points back into the
// object model but the `source` of a draw, kept for the records and the tests (a backend never
// reads it); meshes, materials and textures are the shared data the scenes hold, which a
// backend caches on its side by address.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace platform {
class GameObject;
}

namespace engine::draw {

using platform::Color;
using platform::Vec3;

// Column-major, as GL takes it: m[column * 4 + row].
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Mat4 Translation(Vec3 t);
  static Mat4 Rotation(platform::Quat q);
  // Left-handed: the camera looks down +z, mapped into -1..1 of depth.
  static Mat4 PerspectiveLH(float fovYRadians, float aspect, float nearPlane, float farPlane);
  Mat4 operator*(const Mat4& o) const;
  Vec3 TransformPoint(Vec3 p) const;  // w = 1, no divide
  Vec3 Column(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2]}; }
  float Determinant3() const;  // of the upper 3 x 3: negative for a mirroring transform
  bool operator==(const Mat4&) const = default;
};

struct PointLight {
  Vec3 position;
  float range = 0;
  Vec3 color;  // times its intensity
  bool operator==(const PointLight&) const = default;
};

struct WorldLook {
  Color ambient{0.08f, 0.08f, 0.12f, 1};
  Color fogColor{0.02f, 0.02f, 0.05f, 1};
  float fogDensity = 0.0f;
  Color skyTop{0.01f, 0.01f, 0.04f, 1};
  Color skyHorizon{0.06f, 0.05f, 0.12f, 1};
};

// What a material looks like this frame, copied: a material changed in place between two
// frames makes two different lists.
struct Surface {
  const platform::Material* material = nullptr;  // identity for the sort and the backend's state
  Color color;
  Color emission;
  // The material's own texture, on the mesh's coordinates; or, for a material of a pattern
  // (and no texture), the pattern's, laid along each face in metres.
  std::shared_ptr<const platform::Texture> texture;
  platform::SurfacePattern pattern = platform::SurfacePattern::None;
};

struct MeshDraw {
  std::shared_ptr<const platform::Mesh> mesh;
  unsigned revision = 0;
  // The part of the mesh's triangles, in the order of ClusterMesh; a count of 0 is all of them.
  unsigned firstIndex = 0, indexCount = 0;
  Surface surface;
  Mat4 world;
  bool mirrored = false;                // a mirroring scale turns the winding round
  float distance = 0;                   // of its bounds' centre from the camera
  int lightsFirst = 0, lightCount = 0;  // in FrameLists::chosenLights, nearest the bounds first
  std::uint64_t sortKey = 0;
  const platform::GameObject* source = nullptr;
};

// Text standing in the world, centred on its object, reading along +x with +y up.
struct WorldText {
  std::string text;
  Color color;
  float emSize = 0;  // world units
  Mat4 world;
  float fog = 0;  // how much of the fog colour it takes where it stands
  const platform::GameObject* source = nullptr;
};

struct UiDraw {
  enum class Kind { Quad, Sprite, Text };
  Kind kind = Kind::Quad;
  platform::Rect rect;  // screen pixels from the bottom left
  Color color;          // final: pressed, disabled and slider parts decided
  std::shared_ptr<const platform::Texture> texture;  // Sprite only
  std::string text;                                  // Text only
  float fontSize = 0;                                // Text: pixels on the em
  platform::TextAnchor alignment = platform::TextAnchor::MiddleCenter;
  // A veil above it folded into its colour (see FrameLists::worldTint): alpha 0 is none.
  Color tint{0, 0, 0, 0};
  const platform::GameObject* source = nullptr;
};

struct Camera {
  Mat4 viewProjection;
  Vec3 position;
  // What the frustum was worked out for: the 3D pass may draw into a target of another shape.
  float aspect = 1;
};

struct FrameLists {
  int width = 0, height = 0;  // the screen
  bool hasWorld = false;      // a camera is on: the world passes draw
  Camera camera;
  WorldLook look;
  Vec3 moonDirection{0, 1, 0};  // towards the moon
  Vec3 moonColor;
  std::vector<PointLight> pointLights;
  std::vector<int> chosenLights;
  std::vector<MeshDraw> opaque;   // front to back within state groups (sortKey order)
  std::vector<MeshDraw> blended;  // back to front
  std::vector<WorldText> worldText;
  // Full-screen, untextured veils over the world (the level's dim panel, the blood of a catch)
  // are folded into the colours of what lies under them, the world and the UI drawn before
  // them, instead of blending a whole screen of pixels: alpha 0 is none. Blending is affine,
  // so the picture is the same.
  Color worldTint{0, 0, 0, 0};
  std::vector<UiDraw> ui;  // canvas order, back to front
  int meshesCulled = 0;
  int partsCulled = 0;  // parts of large meshes outside the view
  int occluded = 0;     // meshes and parts in view but wholly behind an occluder
};

// True when two frames' world passes would draw the same pixels (UI aside): a still world is
// drawn once into its target and reused.
bool SameWorld(const FrameLists& a, const FrameLists& b);

// One veil after another as one: mix(mix(x, a, a.a), b, b.a) == mix(x, result, result.a).
Color ComposeTint(Color under, Color over);

}  // namespace engine::draw
