#include "engine/render/gles_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/font_atlas.h"
#include "engine/render/gl.h"
#include "engine/render/gpu_cache.h"
#include "engine/render/quad_batch.h"
#include "engine/render/shader.h"
#include "engine/render/shader_sources.h"
#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/transform.h"
#include "platform/ui.h"

namespace engine::render {

namespace {

using platform::Color;

// A text mesh's character size of 0.1 makes letters a quarter of a metre on the em: the code
// board's display reads from across its room.
constexpr float kTextMeshEmPerCharacterSize = 2.5f;
// The tint of a held button, and of one that does not take presses.
constexpr float kPressedShade = 0.7f;
constexpr float kDisabledShade = 0.78f;
constexpr float kDisabledAlpha = 0.5f;
// Cache entries of meshes and textures nobody holds are freed this often (frames).
constexpr int kSweepPeriod = 120;

glm::vec3 V(platform::Vec3 v) {
  return {v.x, v.y, v.z};
}
glm::quat Q(platform::Quat q) {
  q = q.Normalized();
  return glm::quat(q.w, q.x, q.y, q.z);
}
glm::vec3 Rgb(Color c) {
  return {c.r, c.g, c.b};
}

// The transform's own world matrix (T * R * S, parent first), the one physics and rays use too.
// Its left-handed convention needs nothing here: the numbers are the numbers, and only the
// projection (below) has to know that z points forward.
glm::mat4 WorldMatrix(const platform::Transform& t) {
  return glm::make_mat4(t.WorldMatrix().m);
}

struct Frustum {
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    glm::vec4 row[4];
    for (int i = 0; i < 4; ++i) row[i] = glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
    planes[0] = row[3] + row[0];
    planes[1] = row[3] - row[0];
    planes[2] = row[3] + row[1];
    planes[3] = row[3] - row[1];
    planes[4] = row[3] + row[2];
    planes[5] = row[3] - row[2];
  }
  bool Visible(glm::vec3 center, glm::vec3 extent) const {
    for (const glm::vec4& p : planes) {
      glm::vec3 n(p);
      if (glm::dot(n, center) + p.w + glm::dot(glm::abs(n), extent) < 0) return false;
    }
    return true;
  }
};

void WorldBounds(const glm::mat4& m, glm::vec3 lo, glm::vec3 hi, glm::vec3* center,
                 glm::vec3* extent) {
  const glm::vec3 c = (lo + hi) * 0.5f, e = (hi - lo) * 0.5f;
  *center = glm::vec3(m * glm::vec4(c, 1.0f));
  const glm::mat3 a(m);
  *extent = glm::abs(a[0]) * e.x + glm::abs(a[1]) * e.y + glm::abs(a[2]) * e.z;
}

struct PointLight {
  glm::vec3 position;
  float range;
  glm::vec3 color;
};

struct WorldLook {
  Color ambient{0.08f, 0.08f, 0.12f, 1};
  Color fogColor{0.02f, 0.02f, 0.05f, 1};
  float fogDensity = 0.0f;
  Color skyTop{0.01f, 0.01f, 0.04f, 1};
  Color skyHorizon{0.06f, 0.05f, 0.12f, 1};
};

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

}  // namespace

struct GlesRenderer::Impl {
  std::unique_ptr<FontAtlas> font;
  GLuint fontTexture = 0;
  // The lit program: untextured variants first, then textured, each in light-count order.
  struct MeshProgram {
    GLuint id = 0;
    int pointLights = 0;
    GLint model, normalMatrix, viewProjection, color, emission, texture, ambient, moonDirection,
        moonColor, pointPosition, pointColor, cameraPosition, fogColor, fogDensity;
  };
  static constexpr int kLightVariants = int(std::size(shaders::kPointLightVariants));
  MeshProgram meshPrograms[2 * kLightVariants];
  const MeshProgram* mesh = nullptr;  // the one in use while a list draws
  GLuint skyProgram = 0;
  QuadBatch::Programs quads;
  GLuint skyVao = 0;
  struct {
    GLint inverseViewProjection, cameraPosition, top, horizon;
  } su{};
  std::unique_ptr<MeshCache> meshes;
  std::unique_ptr<TextureCache> textures;
  std::unique_ptr<QuadBatch> worldText, ui;
  platform::Material defaultMaterial;
  FrameStats stats;
  int frame = 0;

  struct Draw {
    const MeshProgram* program;
    const GpuMesh* mesh;
    const platform::Material* material;
    GLuint texture;
    glm::mat4 model;
    bool mirrored;
    float distance;
    int lightsFirst, lightCount;  // in chosenLights
  };
  std::vector<Draw> opaque, blended;
  std::vector<PointLight> pointLights;
  std::vector<std::pair<float, int>> nearest;
  std::vector<int> chosenLights;
  // The point lights that reach a box, nearest first, at most eight, into chosenLights.
  int ChooseLights(glm::vec3 center, float radius);

  ~Impl() {
    meshes.reset();
    textures.reset();
    worldText.reset();
    ui.reset();
    if (fontTexture) glDeleteTextures(1, &fontTexture);
    if (skyVao) glDeleteVertexArrays(1, &skyVao);
    for (const MeshProgram& p : meshPrograms)
      if (p.id) glDeleteProgram(p.id);
    for (GLuint p : {skyProgram, quads[0].id, quads[1].id, quads[2].id})
      if (p) glDeleteProgram(p);
  }

  void DrawWorld(const platform::SceneManager& scenes, const platform::Screen& screen,
                 const platform::Camera& camera, const WorldLook& look);
  void DrawList(const std::vector<Draw>& list);
  void DrawWorldText(const platform::SceneManager& scenes, const glm::mat4& viewProjection,
                     const Frustum& frustum, glm::vec3 cameraPosition, const WorldLook& look);
  void DrawUi(const platform::SceneManager& scenes, const platform::Screen& screen);
  void AddText(const platform::Text& text, const platform::Rect& r, float scale);
  void AddSlider(const platform::Slider& slider, const platform::Rect& r);
  void WhiteQuad(glm::vec2 lo, glm::vec2 hi, Color color);
};

GlesRenderer::GlesRenderer() : impl_(std::make_unique<Impl>()) {}
GlesRenderer::~GlesRenderer() = default;

std::unique_ptr<GlesRenderer> GlesRenderer::Create(const std::string& dataDir, std::string* error) {
  std::unique_ptr<GlesRenderer> r(new GlesRenderer());
  Impl& m = *r->impl_;
  m.font = FontAtlas::Load(dataDir + "/fonts/DejaVuSans.ttf", error);
  if (!m.font) return nullptr;

  for (int variant = 0; variant < 2 * Impl::kLightVariants; ++variant) {
    const bool textured = variant >= Impl::kLightVariants;
    const int lights = shaders::kPointLightVariants[variant % Impl::kLightVariants];
    const std::string header = std::string("#version 300 es\n") +
                               (textured ? "#define TEXTURED 1\n" : "") + "#define POINT_LIGHTS " +
                               std::to_string(lights) + "\n";
    Impl::MeshProgram& p = m.meshPrograms[variant];
    p.pointLights = lights;
    p.id = CompileProgram(
        (textured ? "textured mesh, " : "mesh, ") + std::to_string(lights) + " lights",
        (header + shaders::kMeshVertex).c_str(), (header + shaders::kMeshFragment).c_str(), error);
    if (!p.id) return nullptr;
    auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.model = at("uModel");
    p.normalMatrix = at("uNormalMatrix");
    p.viewProjection = at("uViewProjection");
    p.color = at("uColor");
    p.emission = at("uEmission");
    p.texture = at("uTexture");
    p.ambient = at("uAmbient");
    p.moonDirection = at("uMoonDirection");
    p.moonColor = at("uMoonColor");
    p.pointPosition = at("uPointPosition");
    p.pointColor = at("uPointColor");
    p.cameraPosition = at("uCameraPosition");
    p.fogColor = at("uFogColor");
    p.fogDensity = at("uFogDensity");
  }
  m.skyProgram = CompileProgram("sky", shaders::kSkyVertex, shaders::kSkyFragment, error);
  if (!m.skyProgram) return nullptr;
  const struct {
    const char* name;
    const char* fragment;
  } quadKinds[3] = {{"quad", shaders::kQuadFragmentPlain},
                    {"glyphs", shaders::kQuadFragmentGlyphs},
                    {"sprite", shaders::kQuadFragmentSprite}};
  for (int i = 0; i < 3; ++i) {
    QuadBatch::Program& p = m.quads[i];
    p.id = CompileProgram(quadKinds[i].name, shaders::kQuadVertex, quadKinds[i].fragment, error);
    if (!p.id) return nullptr;
    p.transform = glGetUniformLocation(p.id, "uTransform");
    p.texture = glGetUniformLocation(p.id, "uTexture");
    p.fogColor = glGetUniformLocation(p.id, "uFogColor");
    p.fog = glGetUniformLocation(p.id, "uFog");
  }

  auto at = [](GLuint program, const char* name) { return glGetUniformLocation(program, name); };
  m.su = {at(m.skyProgram, "uInverseViewProjection"), at(m.skyProgram, "uCameraPosition"),
          at(m.skyProgram, "uSkyTop"), at(m.skyProgram, "uSkyHorizon")};

  glGenTextures(1, &m.fontTexture);
  glBindTexture(GL_TEXTURE_2D, m.fontTexture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, m.font->width(), m.font->height(), 0, GL_RED,
               GL_UNSIGNED_BYTE, m.font->pixels().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  glGenVertexArrays(1, &m.skyVao);
  m.meshes = std::make_unique<MeshCache>();
  m.textures = std::make_unique<TextureCache>();
  m.worldText = std::make_unique<QuadBatch>();
  m.ui = std::make_unique<QuadBatch>();
  m.defaultMaterial.color = Color{0.8f, 0.8f, 0.8f, 1};
  return r;
}

int GlesRenderer::lastDrawCalls() const {
  return impl_->stats.drawCalls;
}
const GlesRenderer::FrameStats& GlesRenderer::lastFrame() const {
  return impl_->stats;
}
int GlesRenderer::meshUploads() const {
  return impl_->meshes->uploads();
}

void GlesRenderer::Render(const platform::SceneManager& scenes, const platform::Screen& screen) {
  Impl& m = *impl_;
  m.stats = {};
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screen.width, screen.height);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  const WorldLook look = LookOf(scenes);
  const platform::Camera* camera = CameraOf(scenes);
  if (camera)
    glClearColor(look.skyHorizon.r, look.skyHorizon.g, look.skyHorizon.b, 1);
  else
    glClearColor(0, 0, 0, 1);
  glClearDepthf(1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (screen.width <= 0 || screen.height <= 0) return;  // a minimised window: nothing to see
  if (camera) m.DrawWorld(scenes, screen, *camera, look);
  m.DrawUi(scenes, screen);
  if (++m.frame % kSweepPeriod == 0) {
    m.meshes->Sweep();
    m.textures->Sweep();
  }
}

void GlesRenderer::Impl::DrawWorld(const platform::SceneManager& scenes,
                                   const platform::Screen& screen, const platform::Camera& camera,
                                   const WorldLook& look) {
  const float aspect = float(screen.width) / float(screen.height);
  const platform::Transform& ct = *camera.transform();
  const glm::vec3 cameraPosition = V(ct.position());
  const glm::mat4 cameraWorld =
      glm::translate(glm::mat4(1.0f), cameraPosition) * glm::mat4_cast(Q(ct.rotation()));
  const glm::mat4 view = glm::inverse(cameraWorld);
  // Left-handed: the camera looks down its +z, which this projection maps into the depth range.
  const glm::mat4 projection = glm::perspectiveLH_NO(
      glm::radians(camera.fieldOfView), aspect, std::max(camera.nearClipPlane, 1e-3f),
      std::max(camera.farClipPlane, camera.nearClipPlane + 1e-2f));
  const glm::mat4 viewProjection = projection * view;
  const Frustum frustum(viewProjection);

  // Lights: the brightest directional one is the moon; the point lights are chosen per object.
  pointLights.clear();
  glm::vec3 moonDirection(0, 1, 0), moonColor(0);
  float moonStrength = 0;
  for (platform::Scene* s : scenes.loadedScenes())
    s->ForEachComponent<platform::Light>([&](const platform::Light& l) {
      if (!l.isActiveAndEnabled() || l.intensity <= 0) return;
      const glm::vec3 color = Rgb(l.color) * l.intensity;
      if (l.type == platform::LightType::Directional) {
        const float strength = std::max({color.r, color.g, color.b});
        if (strength > moonStrength) {
          moonStrength = strength;
          moonColor = color;
          moonDirection = -glm::normalize(V(l.transform()->forward()));
        }
      } else if (l.range > 0) {
        pointLights.push_back({V(l.transform()->position()), l.range, color});
      }
    });

  opaque.clear();
  blended.clear();
  chosenLights.clear();
  auto add = [&](const platform::GameObject& object,
                 const std::shared_ptr<const platform::Mesh>& mesh,
                 const std::shared_ptr<const platform::Material>& materialRef) {
    if (!mesh || mesh->vertices.empty()) return;
    const platform::Material* material = materialRef ? materialRef.get() : &defaultMaterial;
    if (material->color.a <= 0.001f) return;  // blended at zero alpha: nothing to see
    const GpuMesh& gpu = meshes->Get(mesh);
    if (!gpu.drawable) return;
    const glm::mat4 model = WorldMatrix(*object.transform());
    glm::vec3 center, extent;
    WorldBounds(model, gpu.boundsMin, gpu.boundsMax, &center, &extent);
    if (!frustum.Visible(center, extent)) {
      ++stats.meshesCulled;
      return;
    }
    GLuint texture = 0;
    bool translucent = material->color.a < 0.999f;
    if (material->texture) {
      const GpuTexture& t = textures->Get(material->texture);
      texture = t.id;
      translucent = translucent || t.translucent;
    }
    const int first = int(chosenLights.size());
    const int lights = ChooseLights(center, glm::length(extent));
    int variant = 0;
    while (shaders::kPointLightVariants[variant] < lights) ++variant;
    if (texture) variant += kLightVariants;
    Draw d{&meshPrograms[variant],
           &gpu,
           material,
           texture,
           model,
           glm::determinant(glm::mat3(model)) < 0,
           glm::length(center - cameraPosition),
           first,
           lights};
    (translucent ? blended : opaque).push_back(d);
  };
  for (platform::Scene* s : scenes.loadedScenes()) {
    s->ForEachComponent<platform::MeshRenderer>([&](const platform::MeshRenderer& r) {
      if (!r.isActiveAndEnabled()) return;
      const auto* filter = r.gameObject()->GetComponent<platform::MeshFilter>();
      if (filter) add(*r.gameObject(), filter->mesh, r.material);
    });
    s->ForEachComponent<platform::SkinnedMeshRenderer>([&](const platform::SkinnedMeshRenderer& r) {
      if (r.isActiveAndEnabled()) add(*r.gameObject(), r.mesh, r.material);
    });
  }
  // Fewest state changes: program, texture, then material, then mesh. Blended ones back to
  // front.
  std::sort(opaque.begin(), opaque.end(), [](const Draw& a, const Draw& b) {
    if (a.program != b.program) return a.program < b.program;
    if (a.texture != b.texture) return a.texture < b.texture;
    if (a.material != b.material) return a.material < b.material;
    return a.mesh < b.mesh;
  });
  std::sort(blended.begin(), blended.end(),
            [](const Draw& a, const Draw& b) { return a.distance > b.distance; });

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glActiveTexture(GL_TEXTURE0);

  for (const MeshProgram& p : meshPrograms) {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(p.ambient, 1, glm::value_ptr(Rgb(look.ambient)));
    glUniform3fv(p.moonDirection, 1, glm::value_ptr(moonDirection));
    glUniform3fv(p.moonColor, 1, glm::value_ptr(moonColor));
    glUniform3fv(p.cameraPosition, 1, glm::value_ptr(cameraPosition));
    glUniform3fv(p.fogColor, 1, glm::value_ptr(Rgb(look.fogColor)));
    glUniform1f(p.fogDensity, look.fogDensity);
    glUniform1i(p.texture, 0);
  }
  DrawList(opaque);

  // The sky where nothing was drawn: last of the opaque work, so covered pixels cost nothing.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glUseProgram(skyProgram);
  const glm::mat4 inverse = glm::inverse(viewProjection);
  glUniformMatrix4fv(su.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(su.cameraPosition, 1, glm::value_ptr(cameraPosition));
  glUniform3fv(su.top, 1, glm::value_ptr(Rgb(look.skyTop)));
  glUniform3fv(su.horizon, 1, glm::value_ptr(Rgb(look.skyHorizon)));
  glBindVertexArray(skyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;

  if (!blended.empty()) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    DrawList(blended);
  }
  DrawWorldText(scenes, viewProjection, frustum, cameraPosition, look);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

int GlesRenderer::Impl::ChooseLights(glm::vec3 center, float radius) {
  nearest.clear();
  for (size_t i = 0; i < pointLights.size(); ++i) {
    const float distance = glm::length(pointLights[i].position - center);
    if (distance - radius < pointLights[i].range) nearest.push_back({distance, int(i)});
  }
  const size_t count = std::min<size_t>(nearest.size(), shaders::kMaxPointLights);
  std::partial_sort(nearest.begin(), nearest.begin() + long(count), nearest.end());
  for (size_t i = 0; i < count; ++i) chosenLights.push_back(nearest[i].second);
  return int(count);
}

void GlesRenderer::Impl::DrawList(const std::vector<Draw>& list) {
  const GpuMesh* lastMesh = nullptr;
  const platform::Material* lastMaterial = nullptr;
  GLuint lastTexture = ~0u;
  bool mirrored = false;
  mesh = nullptr;
  glFrontFace(GL_CCW);
  glm::vec4 positions[shaders::kMaxPointLights];
  glm::vec3 colors[shaders::kMaxPointLights];
  for (const Draw& d : list) {
    if (d.program != mesh) {
      glUseProgram(d.program->id);
      mesh = d.program;
      lastMaterial = nullptr;  // uniforms belong to the program
    }
    if (d.mesh != lastMesh) {
      glBindVertexArray(d.mesh->vao);
      lastMesh = d.mesh;
    }
    if (d.material != lastMaterial) {
      const platform::Material& mat = *d.material;
      glUniform4f(mesh->color, mat.color.r, mat.color.g, mat.color.b, mat.color.a);
      glUniform3f(mesh->emission, mat.emission.r, mat.emission.g, mat.emission.b);
      lastMaterial = d.material;
    }
    if (d.texture && d.texture != lastTexture) {
      glBindTexture(GL_TEXTURE_2D, d.texture);
      lastTexture = d.texture;
    }
    if (d.mirrored != mirrored) {
      // A mirroring scale turns the winding round with it.
      glFrontFace(d.mirrored ? GL_CW : GL_CCW);
      mirrored = d.mirrored;
    }
    glUniformMatrix4fv(mesh->model, 1, GL_FALSE, glm::value_ptr(d.model));
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(d.model));
    glUniformMatrix3fv(mesh->normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    if (mesh->pointLights > 0) {
      // The variant may hold more lights than this object has: the rest shine with no colour.
      for (int i = 0; i < mesh->pointLights; ++i) {
        if (i < d.lightCount) {
          const PointLight& l = pointLights[size_t(chosenLights[size_t(d.lightsFirst + i)])];
          positions[i] = glm::vec4(l.position, l.range);
          colors[i] = l.color;
        } else {
          positions[i] = glm::vec4(0, 0, 0, 1);
          colors[i] = glm::vec3(0);
        }
      }
      glUniform4fv(mesh->pointPosition, mesh->pointLights, glm::value_ptr(positions[0]));
      glUniform3fv(mesh->pointColor, mesh->pointLights, glm::value_ptr(colors[0]));
    }
    glDrawElements(GL_TRIANGLES, d.mesh->indexCount, d.mesh->indexType, nullptr);
    ++stats.drawCalls;
    ++stats.meshesDrawn;
  }
  glFrontFace(GL_CCW);
}

void GlesRenderer::Impl::DrawWorldText(const platform::SceneManager& scenes,
                                       const glm::mat4& viewProjection, const Frustum& frustum,
                                       glm::vec3 cameraPosition, const WorldLook& look) {
  for (platform::Scene* s : scenes.loadedScenes())
    s->ForEachComponent<platform::TextMesh>([&](const platform::TextMesh& t) {
      if (!t.isActiveAndEnabled() || t.text.empty() || t.characterSize <= 0) return;
      const FontAtlas::Layout layout =
          font->LayOut(t.text, t.characterSize * kTextMeshEmPerCharacterSize, 0);
      if (layout.quads.empty()) return;
      // Centred on its object, reading along +x with +y up, seen from the -z side.
      const size_t lines = layout.lineWidths.size();
      const float blockHeight =
          layout.ascent - layout.descent + float(lines - 1) * layout.lineHeight;
      const float firstBaseline = blockHeight * 0.5f - layout.ascent;
      float widest = 0;
      for (float w : layout.lineWidths) widest = std::max(widest, w);
      const glm::mat4 model = WorldMatrix(*t.transform());
      glm::vec3 center, extent;
      WorldBounds(model, {-widest * 0.5f, -blockHeight * 0.5f, 0},
                  {widest * 0.5f, blockHeight * 0.5f, 0}, &center, &extent);
      if (!frustum.Visible(center, extent)) return;
      QuadBatch::State state;
      state.texture = fontTexture;
      state.mode = QuadBatch::State::Mode::DistanceField;
      state.transform = viewProjection * model;
      state.fogColor = Rgb(look.fogColor);
      state.fog = 1.0f - std::exp(-look.fogDensity * glm::length(center - cameraPosition));
      worldText->SetState(state);
      for (size_t i = 0; i < layout.quads.size(); ++i) {
        const GlyphQuad& q = layout.quads[i];
        const int line = layout.quadLine[i];
        const float dx = -layout.lineWidths[size_t(line)] * 0.5f;
        const float dy = firstBaseline - float(line) * layout.lineHeight;
        worldText->Add({q.x0 + dx, q.y0 + dy}, {q.x1 + dx, q.y1 + dy}, {q.u0, q.v0}, {q.u1, q.v1},
                       t.color);
      }
    });
  if (worldText->empty()) return;
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  // Text is usually painted on a board: pull it in front of the surface it lies on.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -4.0f);
  stats.drawCalls += worldText->Draw(quads);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlesRenderer::Impl::WhiteQuad(glm::vec2 lo, glm::vec2 hi, Color color) {
  const glm::vec2 white(font->whiteU(), font->whiteV());
  ui->Add(lo, hi, white, white, color);
}

void GlesRenderer::Impl::DrawUi(const platform::SceneManager& scenes,
                                const platform::Screen& screen) {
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
  QuadBatch::State plain;
  plain.transform = glm::ortho(0.0f, float(screen.width), 0.0f, float(screen.height), -1.0f, 1.0f);
  QuadBatch::State glyphs = plain;
  glyphs.texture = fontTexture;
  glyphs.mode = QuadBatch::State::Mode::DistanceField;

  // The same walk as the event system's hit test: parents before children, later on top.
  auto walk = [&](auto&& self, const platform::GameObject* g, const platform::Canvas& canvas,
                  float scale) -> void {
    if (!g->activeInHierarchy()) return;
    if (g != canvas.gameObject() && g->GetComponent<platform::Canvas>()) return;  // its own
    if (const auto* rt = g->GetComponent<platform::RectTransform>()) {
      const platform::Rect r = rt->ScreenRect(screen);
      const glm::vec2 lo(r.x, r.y), hi(r.x + r.width, r.y + r.height);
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
          GLuint sprite = 0;
          if (image->sprite && image->sprite->texture)
            sprite = textures->Get(image->sprite->texture).id;
          if (sprite) {
            QuadBatch::State s = plain;
            s.texture = sprite;
            s.mode = QuadBatch::State::Mode::Sprite;
            ui->SetState(s);
            // Texture rows run top-down: the quad's bottom takes the picture's last row.
            ui->Add(lo, hi, {0, 1}, {1, 0}, color);
          } else {
            ui->SetState(plain);
            WhiteQuad(lo, hi, color);
          }
        }
      }
      const auto* slider = g->GetComponent<platform::Slider>();
      if (slider && slider->enabled()) {
        ui->SetState(plain);
        AddSlider(*slider, r);
      }
      const auto* text = g->GetComponent<platform::Text>();
      if (text && text->enabled() && !text->text.empty() && text->color.a > 0) {
        ui->SetState(glyphs);
        AddText(*text, r, scale);
      }
    }
    for (const platform::Transform* c : g->transform()->children())
      self(self, c->gameObject(), canvas, scale);
  };
  for (const platform::Canvas* c : canvases)
    walk(walk, c->gameObject(), *c, c->ScaleFactor(screen.width, screen.height));
  if (ui->empty()) return;

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  stats.uiDrawCalls = ui->Draw(quads);
  stats.drawCalls += stats.uiDrawCalls;
  glDepthMask(GL_TRUE);
}

void GlesRenderer::Impl::AddText(const platform::Text& text, const platform::Rect& r, float scale) {
  const float size = float(text.fontSize) * scale;
  if (size <= 0.5f) return;
  const FontAtlas::Layout layout = font->LayOut(text.text, size, r.width);
  const int lines = int(layout.lineWidths.size());
  // Lines that do not fit the rect's height are left out, as the editor's text does; the
  // first one always shows.
  auto blockHeight = [&](int n) {
    return layout.ascent - layout.descent + float(n - 1) * layout.lineHeight;
  };
  int shown = 1;
  while (shown < lines && blockHeight(shown + 1) <= r.height + 0.5f) ++shown;
  const float height = blockHeight(shown);
  float firstBaseline = 0;
  bool centred = false;
  switch (text.alignment) {
    case platform::TextAnchor::UpperLeft:
      firstBaseline = r.y + r.height - layout.ascent;
      break;
    case platform::TextAnchor::UpperCenter:
      firstBaseline = r.y + r.height - layout.ascent;
      centred = true;
      break;
    case platform::TextAnchor::MiddleLeft:
      firstBaseline = r.y + r.height * 0.5f + height * 0.5f - layout.ascent;
      break;
    case platform::TextAnchor::MiddleCenter:
      firstBaseline = r.y + r.height * 0.5f + height * 0.5f - layout.ascent;
      centred = true;
      break;
    case platform::TextAnchor::LowerCenter:
      firstBaseline = r.y - layout.descent + float(shown - 1) * layout.lineHeight;
      centred = true;
      break;
  }
  for (size_t i = 0; i < layout.quads.size(); ++i) {
    const int line = layout.quadLine[i];
    if (line >= shown) break;
    const GlyphQuad& q = layout.quads[i];
    // Whole pixels keep the glyphs sharp.
    const float x =
        std::round(centred ? r.x + (r.width - layout.lineWidths[size_t(line)]) * 0.5f : r.x);
    const float y = std::round(firstBaseline - float(line) * layout.lineHeight);
    ui->Add({q.x0 + x, q.y0 + y}, {q.x1 + x, q.y1 + y}, {q.u0, q.v0}, {q.u1, q.v1}, text.color);
  }
}

void GlesRenderer::Impl::AddSlider(const platform::Slider& slider, const platform::Rect& r) {
  if (r.width <= 0 || r.height <= 0) return;
  const float span = slider.maxValue - slider.minValue;
  const float t =
      span != 0 ? std::clamp((slider.value() - slider.minValue) / span, 0.0f, 1.0f) : 0.0f;
  const float cy = r.y + r.height * 0.5f;
  const float track = std::max(2.0f, r.height * 0.3f);
  const float fillEnd = r.x + r.width * t;
  WhiteQuad({r.x, cy - track * 0.5f}, {r.x + r.width, cy + track * 0.5f},
            Color{0.12f, 0.12f, 0.18f, 0.85f});
  if (fillEnd > r.x)
    WhiteQuad({r.x, cy - track * 0.5f}, {fillEnd, cy + track * 0.5f},
              Color{0.95f, 0.72f, 0.2f, 1.0f});
  const float handle = r.height * 0.9f;
  WhiteQuad({fillEnd - handle * 0.35f, cy - handle * 0.5f},
            {fillEnd + handle * 0.35f, cy + handle * 0.5f}, Color{1, 1, 1, 1});
}

}  // namespace engine::render
