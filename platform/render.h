#pragma once
// What the renderer draws: procedural meshes with coloured, emissive materials, cameras, point
// lights and text standing in the world. Headless, these are plain data that tests read.
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

class Scene;

struct Texture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
};

// Triangles are front-facing when their corners run counter-clockwise as seen from outside
// (the renderer also takes the other order and turns it round, judging by the normals).
struct Mesh {
  std::string name;
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;      // empty, or one per vertex (for textured materials)
  std::vector<Color> colors;  // empty, or one per vertex, multiplied with the material colour
  std::vector<unsigned> indices;
  // Bump after changing the data of a mesh already drawn, so the renderer uploads it again.
  unsigned revision = 0;
};

// What a surface is made of, for the small tiling textures the game generates at start-up
// (platform/surface_pattern.h). The renderer lays them along each face in metres, so a mesh
// needs no texture coordinates for them; they modulate the colour around its own brightness.
enum class SurfacePattern { None, Wood, Canvas, Gravel, PaintedMetal };

struct Material {
  std::string name;
  Color color;
  Color emission{0, 0, 0, 1};
  std::shared_ptr<const Texture> texture;  // optional; multiplied with the colour
  // Ignored when the material has a texture of its own.
  SurfacePattern pattern = SurfacePattern::None;
};

class MeshFilter : public Behaviour<MeshFilter> {
 public:
  std::shared_ptr<const Mesh> mesh;
};

class MeshRenderer : public Behaviour<MeshRenderer> {
 public:
  std::shared_ptr<const Material> material;
};

// The animated body of a character; drawn like a mesh, posed by its animator.
class SkinnedMeshRenderer : public Behaviour<SkinnedMeshRenderer> {
 public:
  std::shared_ptr<const Mesh> mesh;
  std::shared_ptr<const Material> material;
};

// Text standing in the world (the code board's display).
class TextMesh : public Behaviour<TextMesh> {
 public:
  std::string text;
  Color color;
  float characterSize = 0.1f;
};

// A box the eye cannot see through (a fence, a shut door), in its object's own space: what lies
// wholly behind it is not drawn. It stands for what is drawn there solidly, by the object or by
// scenery in its place; where the object has a renderer of its own it hides only while that is
// drawn, so a door that opens stops hiding the room behind it.
class Occluder : public Behaviour<Occluder> {
 public:
  Vec3 center;
  Vec3 size;
};

enum class LightType { Point, Directional };

// A point light shines from its object's position up to `range`; a directional light (the
// moon) shines along its object's forward axis everywhere.
class Light : public Behaviour<Light> {
 public:
  LightType type = LightType::Point;
  Color color;
  float intensity = 1.0f;
  float range = 10.0f;
};

// The look of a scene's world as a whole: one per scene, on any object. Without one the
// renderer uses these defaults.
class RenderSettings : public Behaviour<RenderSettings> {
 public:
  Color ambient{0.08f, 0.08f, 0.12f, 1};
  Color fogColor{0.02f, 0.02f, 0.05f, 1};
  float fogDensity = 0.0f;  // exponential fog: factor exp(-density * distance)
  Color skyTop{0.01f, 0.01f, 0.04f, 1};
  Color skyHorizon{0.06f, 0.05f, 0.12f, 1};
};

class Camera : public Behaviour<Camera> {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.1f;
  float farClipPlane = 500.0f;
  // The ray from the camera through a viewport point ((0,0) bottom-left, (1,1) top-right);
  // z is the distance from the camera at which the ray starts.
  Ray ViewportPointToRay(Vec3 viewport, float aspect) const;
  // The enabled camera tagged "MainCamera" on an active object, first in the loaded scenes.
  static Camera* Main(const Scene& scene);
};

}  // namespace platform
