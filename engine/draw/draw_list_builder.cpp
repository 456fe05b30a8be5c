#include "engine/draw/draw_list_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/surface_pattern.h"
#include "platform/transform.h"
#include "platform/ui.h"

namespace engine::draw {

namespace {

using platform::Color;

// A text mesh's character size of 0.1 makes letters a quarter of a metre on the em: the code
// board's display reads from across its room.
constexpr float kTextMeshEmPerCharacterSize = 2.5f;
// The tint of a held button, and of one that does not take presses.
constexpr float kPressedShade = 0.7f;
constexpr float kDisabledShade = 0.78f;
constexpr float kDisabledAlpha = 0.5f;
// The slider's parts.
constexpr Color kSliderTrack{0.12f, 0.12f, 0.18f, 0.85f};
constexpr Color kSliderFill{0.95f, 0.72f, 0.2f, 1.0f};
constexpr Color kSliderHandle{1, 1, 1, 1};
// Cache entries of meshes and textures nobody holds are let go this often (frames).
constexpr int kSweepPeriod = 120;
// Opaque draws go front to back by steps of about a tenth of their distance; within one step
// they are grouped by state.
constexpr float kDepthStepsPerDoubling = 8.0f;

template <class T>
bool SameObject(const std::weak_ptr<T>& held, const std::shared_ptr<T>& now) {
  return !held.owner_before(now) && !now.owner_before(held) && !held.expired();
}

struct Frustum {
  float planes[6][4];
  explicit Frustum(const Mat4& m) {
    auto row = [&](int r, int c) { return m.m[c * 4 + r]; };
    for (int i = 0; i < 3; ++i)
      for (int s = 0; s < 2; ++s) {
        float* p = planes[i * 2 + s];
        const float sign = s == 0 ? 1.0f : -1.0f;
        for (int c = 0; c < 4; ++c) p[c] = row(3, c) + sign * row(i, c);
      }
  }
  bool Visible(Vec3 c, Vec3 e) const {
    for (const auto& p : planes) {
      const float d = p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] + std::abs(p[0]) * e.x +
                      std::abs(p[1]) * e.y + std::abs(p[2]) * e.z;
      if (d < 0) return false;
    }
    return true;
  }
};

// False when the box casts no shadow worth the tests from here: the camera stands within its
// thickness, or so close to its face that the near plane could cut a hole in it.
bool ShadowOf(const Mat4& world, Vec3 localCenter, Vec3 localSize, Vec3 eye, float nearestSafe,
              OccluderShadow* out) {
  const Vec3 c = world.TransformPoint(localCenter);
  Vec3 half[3];
  float length[3];
  for (int i = 0; i < 3; ++i) {
    const float s = i == 0 ? localSize.x : (i == 1 ? localSize.y : localSize.z);
    half[i] = world.Column(i) * (std::abs(s) * 0.5f);
    length[i] = half[i].Magnitude();
  }
  const int k =
      length[0] <= length[1] && length[0] <= length[2] ? 0 : (length[1] <= length[2] ? 1 : 2);
  if (length[(k + 1) % 3] <= 0 || length[(k + 2) % 3] <= 0) return false;
  Vec3 n = half[k] * (1.0f / std::max(length[k], 1e-6f));
  if (length[k] <= 0) n = platform::Cross(half[(k + 1) % 3], half[(k + 2) % 3]).Normalized();
  float distance = platform::Dot(eye - c, n);
  if (distance < 0) {
    n = -n;
    distance = -distance;
  }
  if (distance - length[k] <= nearestSafe) return false;
  // Behind the middle, seen from the eye.
  out->planes[0][0] = -n.x;
  out->planes[0][1] = -n.y;
  out->planes[0][2] = -n.z;
  out->planes[0][3] = platform::Dot(n, c);
  const Vec3 u = half[(k + 1) % 3], v = half[(k + 2) % 3];
  const Vec3 corners[4] = {c + u + v, c - u + v, c - u - v, c + u - v};
  for (int i = 0; i < 4; ++i) {
    Vec3 p = platform::Cross(corners[i] - eye, corners[(i + 1) % 4] - eye);
    if (p.Magnitude() < 1e-9f) return false;
    float w = -platform::Dot(p, eye);
    if (platform::Dot(p, c) + w < 0) {
      p = -p;
      w = -w;
    }
    out->planes[i + 1][0] = p.x;
    out->planes[i + 1][1] = p.y;
    out->planes[i + 1][2] = p.z;
    out->planes[i + 1][3] = w;
  }
  return true;
}

void WorldBounds(const Mat4& m, Vec3 lo, Vec3 hi, Vec3* center, Vec3* extent) {
  const Vec3 c = (lo + hi) * 0.5f, e = (hi - lo) * 0.5f;
  *center = m.TransformPoint(c);
  auto abs3 = [](Vec3 v) { return Vec3{std::abs(v.x), std::abs(v.y), std::abs(v.z)}; };
  *extent = abs3(m.Column(0)) * e.x + abs3(m.Column(1)) * e.y + abs3(m.Column(2)) * e.z;
}

// From a point to the nearest point of an axis-aligned box: 0 inside it.
float BoundsDistance(Vec3 p, Vec3 center, Vec3 extent) {
  const float dx = std::max(std::abs(p.x - center.x) - extent.x, 0.0f);
  const float dy = std::max(std::abs(p.y - center.y) - extent.y, 0.0f);
  const float dz = std::max(std::abs(p.z - center.z) - extent.z, 0.0f);
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Vec3 Rgb(Color c) {
  return {c.r, c.g, c.b};
}

WorldLook LookOf(const platform::SceneManager& scenes) {
  WorldLook look;
  const platform::RenderSettings* found = nullptr;
  std::vector<platform::Scene*> order = scenes.loadedScenes();
  // The active scene's settings win over a surviving scene's.
  std::stable_partition(order.begin(), order.end(),
                        [&](platform::Scene* s) { return s == scenes.activeScene(); });
  for (platform::Scene* s : order) {
    s->ForEachComponent<platform::RenderSettings>([&](const platform::RenderSettings& r) {
      if (!found && r.isActiveAndEnabled()) found = &r;
    });
    if (found) break;
  }
  if (found) {
    look.ambient = found->ambient;
    look.fogColor = found->fogColor;
    look.fogDensity = found->fogDensity;
    look.skyTop = found->skyTop;
    look.skyHorizon = found->skyHorizon;
  }
  return look;
}

// The main camera, or (while a cut-away shows, say) the first camera that is on at all.
const platform::Camera* CameraOf(const platform::SceneManager& scenes) {
  for (platform::Scene* s : scenes.loadedScenes())
    if (const platform::Camera* c = platform::Camera::Main(*s)) return c;
  const platform::Camera* any = nullptr;
  for (platform::Scene* s : scenes.loadedScenes())
    s->ForEachComponent<platform::Camera>([&](const platform::Camera& c) {
      if (!any && c.isActiveAndEnabled()) any = &c;
    });
  return any;
}

// Small dense numbers for the sort key, in the order things are first met this frame (a frame
// meets a handful of materials and textures).
std::uint64_t NumberOf(std::vector<const void*>& met, const void* p) {
  for (size_t i = 0; i < met.size(); ++i)
    if (met[i] == p) return i;
  met.push_back(p);
  return met.size() - 1;
}

}  // namespace

// ---- OccluderShadow ----

// Whether the box's nearest corner to each plane (`reach` -1) or its farthest (+1) lies on the
// plane's inner side, for every plane.
bool OccluderShadow::Inside(Vec3 c, Vec3 e, float reach) const {
  for (const auto& p : planes) {
    const float d = p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] +
                    reach * (std::abs(p[0]) * e.x + std::abs(p[1]) * e.y + std::abs(p[2]) * e.z);
    if (d <= 0) return false;
  }
  return true;
}

// ---- Mat4 ----

Mat4 Mat4::Translation(Vec3 t) {
  Mat4 r;
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

Mat4 Mat4::Rotation(platform::Quat q) {
  q = q.Normalized();
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  Mat4 r;
  r.m[0] = 1 - 2 * (y * y + z * z);
  r.m[1] = 2 * (x * y + w * z);
  r.m[2] = 2 * (x * z - w * y);
  r.m[4] = 2 * (x * y - w * z);
  r.m[5] = 1 - 2 * (x * x + z * z);
  r.m[6] = 2 * (y * z + w * x);
  r.m[8] = 2 * (x * z + w * y);
  r.m[9] = 2 * (y * z - w * x);
  r.m[10] = 1 - 2 * (x * x + y * y);
  return r;
}

Mat4 Mat4::PerspectiveLH(float fovY, float aspect, float n, float f) {
  const float t = std::tan(fovY * 0.5f);
  Mat4 r;
  r.m[0] = 1.0f / (aspect * t);
  r.m[5] = 1.0f / t;
  r.m[10] = (f + n) / (f - n);
  r.m[11] = 1.0f;
  r.m[14] = -(2.0f * f * n) / (f - n);
  r.m[15] = 0.0f;
  return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[c * 4 + k];
      r.m[c * 4 + row] = s;
    }
  return r;
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
          m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

float Mat4::Determinant3() const {
  return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
         m[8] * (m[1] * m[6] - m[5] * m[2]);
}

// The transform's own cached world matrix (T * R * S, parent first): the one physics, rays,
// sound and navigation use too, so what is drawn is where it is hit. Both are column-major.
Mat4 WorldMatrix(const platform::Transform& t) {
  Mat4 m;
  const platform::Mat4& world = t.WorldMatrix();
  std::copy(std::begin(world.m), std::end(world.m), std::begin(m.m));
  return m;
}

// ---- SameWorld ----

namespace {

bool SameColor(Color a, Color b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool SameDraws(const std::vector<MeshDraw>& a, const std::vector<MeshDraw>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const MeshDraw &x = a[i], &y = b[i];
    if (x.mesh != y.mesh || x.revision != y.revision || x.firstIndex != y.firstIndex ||
        x.indexCount != y.indexCount || x.surface.material != y.surface.material ||
        x.surface.texture != y.surface.texture || !SameColor(x.surface.color, y.surface.color) ||
        !SameColor(x.surface.emission, y.surface.emission) || !(x.world == y.world) ||
        x.lightCount != y.lightCount)
      return false;
  }
  return true;
}

}  // namespace

bool SameWorld(const FrameLists& a, const FrameLists& b) {
  if (a.hasWorld != b.hasWorld || a.width != b.width || a.height != b.height) return false;
  if (!a.hasWorld) return true;
  const WorldLook &la = a.look, &lb = b.look;
  if (!(a.camera.viewProjection == b.camera.viewProjection) || !SameColor(la.ambient, lb.ambient) ||
      !SameColor(la.fogColor, lb.fogColor) || la.fogDensity != lb.fogDensity ||
      !SameColor(la.skyTop, lb.skyTop) || !SameColor(la.skyHorizon, lb.skyHorizon) ||
      !(a.moonDirection == b.moonDirection) || !(a.moonColor == b.moonColor) ||
      !SameColor(a.worldTint, b.worldTint) || a.pointLights != b.pointLights ||
      a.chosenLights != b.chosenLights || !SameDraws(a.opaque, b.opaque) ||
      !SameDraws(a.blended, b.blended) || a.worldText.size() != b.worldText.size())
    return false;
  for (size_t i = 0; i < a.worldText.size(); ++i) {
    const WorldText &x = a.worldText[i], &y = b.worldText[i];
    if (x.text != y.text || !SameColor(x.color, y.color) || x.emSize != y.emSize ||
        !(x.world == y.world) || x.fog != y.fog)
      return false;
  }
  return true;
}

Color ComposeTint(Color under, Color over) {
  const float a = std::clamp(over.a, 0.0f, 1.0f), u = std::clamp(under.a, 0.0f, 1.0f);
  const float k = 1.0f - (1.0f - u) * (1.0f - a);
  if (k <= 0) return Color{0, 0, 0, 0};
  auto mixed = [&](float x, float y) { return (x * u * (1.0f - a) + y * a) / k; };
  return {mixed(under.r, over.r), mixed(under.g, over.g), mixed(under.b, over.b), k};
}

// ---- DrawListBuilder ----

DrawListBuilder::DrawListBuilder() {
  defaultMaterial_.color = Color{0.8f, 0.8f, 0.8f, 1};
}

const DrawListBuilder::MeshInfo& DrawListBuilder::Info(
    const std::shared_ptr<const platform::Mesh>& mesh) {
  MeshInfo& info = meshes_[mesh.get()];
  if (SameObject(info.source, mesh) && info.revision == mesh->revision &&
      info.vertexCount == mesh->vertices.size() && info.indexCount == mesh->indices.size())
    return info;
  info = MeshInfo{};
  info.generation = ++generations_;
  info.id = meshIds_++;
  info.source = mesh;
  info.revision = mesh->revision;
  info.vertexCount = mesh->vertices.size();
  info.indexCount = mesh->indices.size();
  ClusteredMesh clustered = ClusterMesh(*mesh);
  if (!clustered.valid) return info;
  Vec3 lo = clustered.clusters[0].lo, hi = clustered.clusters[0].hi;
  for (const MeshCluster& c : clustered.clusters) {
    lo = {std::min(lo.x, c.lo.x), std::min(lo.y, c.lo.y), std::min(lo.z, c.lo.z)};
    hi = {std::max(hi.x, c.hi.x), std::max(hi.y, c.hi.y), std::max(hi.z, c.hi.z)};
  }
  info.lo = lo;
  info.hi = hi;
  if (clustered.clusters.size() > 1) info.clusters = std::move(clustered.clusters);
  info.drawable = true;
  return info;
}

const DrawListBuilder::TextureInfo& DrawListBuilder::Info(
    const std::shared_ptr<const platform::Texture>& texture) {
  TextureInfo& info = textures_[texture.get()];
  if (SameObject(info.source, texture) && info.width == texture->width &&
      info.height == texture->height)
    return info;
  info = TextureInfo{};
  info.source = texture;
  info.width = texture->width;
  info.height = texture->height;
  const size_t expected =
      size_t(std::max(texture->width, 0)) * size_t(std::max(texture->height, 0)) * 4;
  if (texture->width <= 0 || texture->height <= 0 || texture->rgba.size() != expected) return info;
  info.usable = true;
  for (size_t i = 3; i < expected; i += 4)
    if (texture->rgba[i] != 255) {
      info.translucent = true;
      break;
    }
  return info;
}

void DrawListBuilder::Sweep() {
  std::erase_if(objects_, [&](const auto& e) { return frame_ - e.second.seen >= kSweepPeriod; });
  std::erase_if(meshes_, [](const auto& e) { return e.second.source.expired(); });
  std::erase_if(textures_, [](const auto& e) { return e.second.source.expired(); });
}

void DrawListBuilder::Build(const platform::SceneManager& scenes, const platform::Screen& screen,
                            FrameLists* out) {
  FrameLists& lists = *out;
  lists.width = screen.width;
  lists.height = screen.height;
  lists.hasWorld = false;
  lists.pointLights.clear();
  lists.chosenLights.clear();
  lists.opaque.clear();
  lists.blended.clear();
  lists.worldText.clear();
  lists.ui.clear();
  lists.worldTint = Color{0, 0, 0, 0};
  lists.meshesCulled = 0;
  lists.partsCulled = 0;
  lists.occluded = 0;
  lists.look = LookOf(scenes);
  if (screen.width > 0 && screen.height > 0) {  // a minimised window: nothing to see
    BuildWorld(scenes, lists);
    BuildUi(scenes, screen, lists);
  }
  if (++frame_ % kSweepPeriod == 0) Sweep();
}

void DrawListBuilder::BuildWorld(const platform::SceneManager& scenes, FrameLists& lists) {
  const platform::Camera* camera = CameraOf(scenes);
  if (!camera) return;
  lists.hasWorld = true;
  const float aspect = float(lists.width) / float(lists.height);
  const platform::Transform& ct = *camera->transform();
  const Vec3 cameraPosition = ct.position();
  // The camera's world is a rotation and a translation: its inverse is the transposed
  // rotation after the opposite translation.
  const platform::Quat inverse = ct.rotation().Normalized().Conjugate();
  const Mat4 view = Mat4::Rotation(inverse) * Mat4::Translation(-cameraPosition);
  const Mat4 projection = Mat4::PerspectiveLH(
      camera->fieldOfView * platform::kDeg2Rad, aspect, std::max(camera->nearClipPlane, 1e-3f),
      std::max(camera->farClipPlane, camera->nearClipPlane + 1e-2f));
  lists.camera.viewProjection = projection * view;
  lists.camera.position = cameraPosition;
  lists.camera.aspect = aspect;
  const Frustum frustum(lists.camera.viewProjection);

  // The occluders in view cast their shadows from the eye; a draw wholly inside one is left out.
  // Where the near plane meets the corners of the view decides how close one may stand before
  // the plane could cut a hole in it.
  const float tanY = std::tan(camera->fieldOfView * platform::kDeg2Rad * 0.5f);
  const float nearestSafe = std::max(camera->nearClipPlane, 1e-3f) *
                            std::sqrt(1.0f + tanY * tanY * (1.0f + aspect * aspect)) * 1.05f;
  shadows_.clear();
  for (platform::Scene* s : scenes.loadedScenes())
    s->ForEachComponent<platform::Occluder>([&](const platform::Occluder& o) {
      if (!o.isActiveAndEnabled()) return;
      const auto* own = o.gameObject()->GetComponent<platform::MeshRenderer>();
      if (own && !own->enabled()) return;
      const Mat4 m = WorldMatrix(*o.transform());
      Vec3 center, extent;
      WorldBounds(m, o.center - o.size * 0.5f, o.center + o.size * 0.5f, &center, &extent);
      if (!frustum.Visible(center, extent)) return;
      OccluderShadow shadow;
      if (ShadowOf(m, o.center, o.size, cameraPosition, nearestSafe, &shadow))
        shadows_.push_back(shadow);
    });
  // The shadow that hid the last draw is tried first: neighbours in the lists lie together.
  size_t lastHider = 0;
  auto hidden = [&](Vec3 c, Vec3 e) {
    const size_t n = shadows_.size();
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (lastHider + i) % n;
      if (shadows_[j].Hides(c, e)) {
        lastHider = j;
        ++lists.occluded;
        return true;
      }
    }
    return false;
  };

  // Lights: the brightest directional one is the moon; the point lights are chosen per object.
  lists.moonDirection = {0, 1, 0};
  lists.moonColor = {};
  float moonStrength = 0;
  for (platform::Scene* s : scenes.loadedScenes())
    s->ForEachComponent<platform::Light>([&](const platform::Light& l) {
      if (!l.isActiveAndEnabled() || l.intensity <= 0) return;
      const Vec3 color = Rgb(l.color) * l.intensity;
      if (l.type == platform::LightType::Directional) {
        const float strength = std::max({color.x, color.y, color.z});
        if (strength > moonStrength) {
          moonStrength = strength;
          lists.moonColor = color;
          lists.moonDirection = -l.transform()->forward().Normalized();
        }
      } else if (l.range > 0) {
        lists.pointLights.push_back({l.transform()->position(), l.range, color});
      }
    });

  // The lights an object chose last frame stand while the frame's lights are the same ones.
  const bool sameLights = lists.pointLights == lastLights_;
  if (!sameLights) lastLights_ = lists.pointLights;
  // A lamp lights an object when it reaches the object's bounds, not a sphere round them: a
  // ground tile's sphere takes in lamps well beyond its corners, and those crowd out lamps that
  // do reach it. Where more than the renderer's count reach, the ones nearest the bounds stay,
  // which leaves out the faintest at the object's edge. A lamp left out of one of two meshes
  // side by side shows as a hard edge between them; the level's large meshes are cut so that
  // none has more lamps in reach than the count.
  auto chooseLights = [&](Vec3 center, Vec3 extent, std::vector<int>* chosen) {
    nearest_.clear();
    for (size_t i = 0; i < lists.pointLights.size(); ++i) {
      const Vec3 at = lists.pointLights[i].position;
      const float gap = BoundsDistance(at, center, extent);
      if (gap < lists.pointLights[i].range)
        nearest_.push_back({gap, (at - center).Magnitude(), int(i)});
    }
    const size_t count = std::min<size_t>(nearest_.size(), kMaxPointLights);
    std::partial_sort(nearest_.begin(), nearest_.begin() + long(count), nearest_.end());
    chosen->clear();
    for (size_t i = 0; i < count; ++i) chosen->push_back(nearest_[i].light);
  };

  materialIds_.clear();
  textureIds_.clear();
  auto add = [&](const platform::Component& renderer,
                 const std::shared_ptr<const platform::Mesh>& mesh,
                 const std::shared_ptr<const platform::Material>& materialRef) {
    if (!mesh || mesh->vertices.empty()) return;
    const platform::Material* material = materialRef ? materialRef.get() : &defaultMaterial_;
    if (material->color.a <= 0.001f) return;  // blended at zero alpha: nothing to see
    const MeshInfo& info = Info(mesh);
    if (!info.drawable) return;
    const platform::GameObject& object = *renderer.gameObject();
    MeshDraw d;
    d.world = WorldMatrix(*object.transform());
    ObjectInfo& o = objects_[&renderer];
    o.seen = frame_;
    if (o.mesh != &info || o.meshGeneration != info.generation || !(o.world == d.world)) {
      o.world = d.world;
      o.mesh = &info;
      o.meshGeneration = info.generation;
      WorldBounds(d.world, info.lo, info.hi, &o.center, &o.extent);
      o.parts.resize(info.clusters.size() * 2);
      for (size_t i = 0; i < info.clusters.size(); ++i)
        WorldBounds(d.world, info.clusters[i].lo, info.clusters[i].hi, &o.parts[i * 2],
                    &o.parts[i * 2 + 1]);
      o.lightsKnown = false;
    }
    if (!sameLights) o.lightsKnown = false;
    const Vec3 center = o.center, extent = o.extent;
    if (!frustum.Visible(center, extent)) {
      ++lists.meshesCulled;
      return;
    }
    if (hidden(center, extent)) return;
    d.mesh = mesh;
    d.revision = mesh->revision;
    d.surface.material = material;
    d.surface.color = material->color;
    d.surface.emission = material->emission;
    bool translucent = material->color.a < 0.999f;
    if (material->texture) {
      const TextureInfo& t = Info(material->texture);
      if (t.usable) {
        d.surface.texture = material->texture;
        translucent = translucent || t.translucent;
      }
    } else if (material->pattern != platform::SurfacePattern::None) {
      d.surface.texture = platform::SurfacePatternTexture(material->pattern);
      d.surface.pattern = material->pattern;
    }
    d.mirrored = d.world.Determinant3() < 0;
    d.distance = (center - cameraPosition).Magnitude();
    // The lights are the whole mesh's, whichever of its parts are drawn: a room looks the same
    // however much of it is in view.
    if (!o.lightsKnown) {
      chooseLights(center, extent, &o.lights);
      o.lightsKnown = true;
    }
    d.lightsFirst = int(lists.chosenLights.size());
    d.lightCount = int(o.lights.size());
    lists.chosenLights.insert(lists.chosenLights.end(), o.lights.begin(), o.lights.end());
    d.source = &object;
    auto push = [&](MeshDraw draw) {
      if (!translucent) {
        const auto step = std::uint64_t(std::min(
            4095.0f, std::log2(1.0f + std::max(0.0f, draw.distance)) * kDepthStepsPerDoubling));
        draw.sortKey = step << 52 | std::uint64_t(draw.surface.texture ? 1 : 0) << 51 |
                       std::uint64_t(draw.lightCount) << 47 |
                       (NumberOf(textureIds_, draw.surface.texture.get()) & 0x7fff) << 32 |
                       (NumberOf(materialIds_, material) & 0xffff) << 16 | (info.id & 0xffff);
      }
      (translucent ? lists.blended : lists.opaque).push_back(std::move(draw));
    };
    if (info.clusters.empty()) {
      push(std::move(d));
      return;
    }
    // A large mesh: the runs of its parts in view, each drawn (and sorted) on its own. Its parts
    // are tried against the shadows that reach its bounds at all.
    touching_.clear();
    for (const OccluderShadow& s : shadows_)
      if (s.Touches(center, extent)) touching_.push_back(&s);
    auto partHidden = [&](Vec3 c, Vec3 e) {
      for (const OccluderShadow* s : touching_)
        if (s->Hides(c, e)) {
          ++lists.occluded;
          return true;
        }
      return false;
    };
    bool open = false;
    MeshDraw run;
    Vec3 runLo, runHi;
    auto close = [&] {
      if (!open) return;
      const Vec3 c = (runLo + runHi) * 0.5f;
      run.distance = (c - cameraPosition).Magnitude();
      push(std::move(run));
      open = false;
    };
    for (size_t i = 0; i < info.clusters.size(); ++i) {
      const MeshCluster& part = info.clusters[i];
      const Vec3 pc = o.parts[i * 2], pe = o.parts[i * 2 + 1];
      if (!frustum.Visible(pc, pe)) {
        ++lists.partsCulled;
        close();
        continue;
      }
      if (partHidden(pc, pe)) {
        close();
        continue;
      }
      const Vec3 plo = pc - pe, phi = pc + pe;
      if (open && run.firstIndex + run.indexCount == part.firstIndex) {
        run.indexCount += part.indexCount;
        runLo = {std::min(runLo.x, plo.x), std::min(runLo.y, plo.y), std::min(runLo.z, plo.z)};
        runHi = {std::max(runHi.x, phi.x), std::max(runHi.y, phi.y), std::max(runHi.z, phi.z)};
      } else {
        close();
        run = d;
        run.firstIndex = part.firstIndex;
        run.indexCount = part.indexCount;
        runLo = plo;
        runHi = phi;
        open = true;
      }
    }
    close();
  };
  for (platform::Scene* s : scenes.loadedScenes()) {
    s->ForEachComponent<platform::MeshRenderer>([&](const platform::MeshRenderer& r) {
      if (!r.isActiveAndEnabled()) return;
      const auto* filter = r.gameObject()->GetComponent<platform::MeshFilter>();
      if (filter) add(r, filter->mesh, r.material);
    });
    s->ForEachComponent<platform::SkinnedMeshRenderer>([&](const platform::SkinnedMeshRenderer& r) {
      if (r.isActiveAndEnabled()) add(r, r.mesh, r.material);
    });
  }
  std::stable_sort(lists.opaque.begin(), lists.opaque.end(),
                   [](const MeshDraw& a, const MeshDraw& b) { return a.sortKey < b.sortKey; });
  std::stable_sort(lists.blended.begin(), lists.blended.end(),
                   [](const MeshDraw& a, const MeshDraw& b) { return a.distance > b.distance; });

  for (platform::Scene* s : scenes.loadedScenes())
    s->ForEachComponent<platform::TextMesh>([&](const platform::TextMesh& t) {
      if (!t.isActiveAndEnabled() || t.text.empty() || t.characterSize <= 0) return;
      WorldText w;
      w.text = t.text;
      w.color = t.color;
      w.emSize = t.characterSize * kTextMeshEmPerCharacterSize;
      w.world = WorldMatrix(*t.transform());
      const Vec3 at = w.world.TransformPoint({});
      w.fog = 1.0f - std::exp(-lists.look.fogDensity * (at - cameraPosition).Magnitude());
      w.source = t.gameObject();
      lists.worldText.push_back(std::move(w));
    });
}

void DrawListBuilder::BuildUi(const platform::SceneManager& scenes, const platform::Screen& screen,
                              FrameLists& lists) {
  std::vector<const platform::Canvas*> canvases;
  for (platform::Scene* s : scenes.loadedScenes())
    s->ForEachComponent<platform::Canvas>([&](const platform::Canvas& c) {
      if (c.isActiveAndEnabled()) canvases.push_back(&c);
    });
  if (canvases.empty()) return;
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const platform::Canvas* a, const platform::Canvas* b) {
                     return a->sortingOrder < b->sortingOrder;
                   });

  auto quad = [&](platform::Rect r, Color color, const platform::GameObject* source) {
    UiDraw d;
    d.rect = r;
    d.color = color;
    d.source = source;
    lists.ui.push_back(std::move(d));
  };
  // The same walk as the event system's hit test: parents before children, later on top.
  auto walk = [&](auto&& self, const platform::GameObject* g, const platform::Canvas& canvas,
                  float scale) -> void {
    if (!g->activeInHierarchy()) return;
    if (g != canvas.gameObject() && g->GetComponent<platform::Canvas>()) return;  // its own
    if (const auto* rt = g->GetComponent<platform::RectTransform>()) {
      const platform::Rect r = rt->ScreenRect(screen);
      const auto* image = g->GetComponent<platform::Image>();
      if (image && image->enabled() && r.width > 0 && r.height > 0) {
        Color color = image->color;
        if (const auto* button = g->GetComponent<platform::Button>()) {
          if (!button->interactable) {
            color = {color.r * kDisabledShade, color.g * kDisabledShade, color.b * kDisabledShade,
                     color.a * kDisabledAlpha};
          } else if (button->pressed()) {
            color = {color.r * kPressedShade, color.g * kPressedShade, color.b * kPressedShade,
                     color.a};
          }
        }
        if (color.a > 0) {
          const bool sprite =
              image->sprite && image->sprite->texture && Info(image->sprite->texture).usable;
          const bool wholeScreen = r.x <= 0 && r.y <= 0 && r.x + r.width >= float(screen.width) &&
                                   r.y + r.height >= float(screen.height);
          if (sprite) {
            UiDraw d;
            d.kind = UiDraw::Kind::Sprite;
            d.rect = r;
            d.color = color;
            d.texture = image->sprite->texture;
            d.source = g;
            lists.ui.push_back(std::move(d));
          } else if (wholeScreen && lists.hasWorld) {
            // What lies under it takes the veil in its own colour.
            lists.worldTint = ComposeTint(lists.worldTint, color);
            for (UiDraw& under : lists.ui) under.tint = ComposeTint(under.tint, color);
          } else {
            quad(r, color, g);
          }
        }
      }
      const auto* slider = g->GetComponent<platform::Slider>();
      if (slider && slider->enabled() && r.width > 0 && r.height > 0) {
        const float span = slider->maxValue - slider->minValue;
        const float t =
            span != 0 ? std::clamp((slider->value() - slider->minValue) / span, 0.0f, 1.0f) : 0.0f;
        const float cy = r.y + r.height * 0.5f;
        const float track = std::max(2.0f, r.height * 0.3f);
        const float fillEnd = r.x + r.width * t;
        quad({r.x, cy - track * 0.5f, r.width, track}, kSliderTrack, g);
        if (fillEnd > r.x) quad({r.x, cy - track * 0.5f, fillEnd - r.x, track}, kSliderFill, g);
        const float handle = r.height * 0.9f;
        quad({fillEnd - handle * 0.35f, cy - handle * 0.5f, handle * 0.7f, handle}, kSliderHandle,
             g);
      }
      const auto* text = g->GetComponent<platform::Text>();
      if (text && text->enabled() && !text->text.empty() && text->color.a > 0 &&
          float(text->fontSize) * scale > 0.5f) {
        UiDraw d;
        d.kind = UiDraw::Kind::Text;
        d.rect = r;
        d.color = text->color;
        d.text = text->text;
        d.fontSize = float(text->fontSize) * scale;
        d.alignment = text->alignment;
        d.source = g;
        lists.ui.push_back(std::move(d));
      }
    }
    for (const platform::Transform* c : g->transform()->children())
      self(self, c->gameObject(), canvas, scale);
  };
  for (const platform::Canvas* c : canvases)
    walk(walk, c->gameObject(), *c, c->ScaleFactor(screen.width, screen.height));
}

// ---- ListRenderer ----

void ListRenderer::Render(const platform::SceneManager& scenes, const platform::Screen& screen) {
  builder_.Build(scenes, screen, &lists_);
  Draw(lists_);
}

}  // namespace engine::draw
