/*
 * Turns one frame's lists into GL calls: the world is drawn either straight to the screen or into
 * an offscreen target that a composite step copies over, and the UI goes on top last. Draw makes
 * that choice from the render scale and from whether the world equals an earlier frame's, and it
 * keeps the flags that say which saved picture is still good. Mesh, sky and composite programs are
 * built on demand or started early, and a failed one is not tried again until the context is
 * replaced. Losing the context resets every GL name to zero, and nothing is drawn until the
 * restore has rebuilt the basics.
 */
#include "engine/render/gles_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/draw/render_scale.h"
#include "engine/render/render_context.h"
#include "engine/render/shader.h"

namespace engine::render {

namespace {

// Cache entries of meshes and textures nobody holds are freed this often (frames).
constexpr int kSweepPeriod = 120;

// GLSL ES 3.00 wants the version line first, so this goes in front of the shared shader bodies.
// VariantHeader(true, 4) gives the version line, then TEXTURED as 1, then POINT_LIGHTS as 4.
std::string VariantHeader(bool textured, int lights) {
  return std::string("#version 300 es\n") + (textured ? "#define TEXTURED 1\n" : "") +
         "#define POINT_LIGHTS " + std::to_string(lights) + "\n";
}

// One list serves every variant: a uniform that a variant lacks or never uses gets location -1,
// and GL silently ignores values set there.
void Locate(MeshProgram& p) {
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
  p.tint = at("uTint");
  p.uvTransform = at("uUvTransform");
}

}  // namespace

// make_mat4 reads sixteen consecutive values column by column, so m.m has to be in that order;
// nothing is transposed here.
glm::mat4 ToGlm(const draw::Mat4& m) {
  return glm::make_mat4(m.m);
}

// Picks the smallest variant with room for `lights`, which relies on the variant table ascending.
// If the table were 0, 2, 4, a request for 3 would give the last entry, and so would a request for
// 9. Returns null once the chosen program has failed.
const MeshProgram* RenderContext::Mesh(bool textured, int lights) {
  int variant = 0;
  while (variant + 1 < kLightVariants && shaders::kPointLightVariants[variant] < lights) ++variant;
  // The array holds the untextured variants first and the textured ones after them, in the same
  // light order.
  if (textured) variant += kLightVariants;
  MeshProgram& p = meshPrograms[variant];
  if (p.id) return &p;
  if (p.failed) return nullptr;
  if (p.build.started() && !ProgramDone(p.build, parallelCompile)) {
    // Still compiling: a variant with room for more lights draws the same picture (the lights it
    // has over stay dark) until this one is done.
    const int end = (textured ? kLightVariants : 0) + kLightVariants;
    for (int v = variant + 1; v < end; ++v) {
      MeshProgram& q = meshPrograms[v];
      // If finishing this one fails, its id stays 0 and the search goes on to the next larger
      // variant.
      if (!q.id && !q.failed && q.build.started() && ProgramDone(q.build, parallelCompile))
        FinishMesh(v);
      if (q.id) return &q;
    }
  }
  return FinishMesh(variant) ? &p : nullptr;
}

// StartMesh does nothing for a build already begun, so this works for programs started early and
// for those first needed now. A failure is remembered in `failed`, so the same error isn't
// compiled and printed every frame.
bool RenderContext::FinishMesh(int variant) {
  MeshProgram& p = meshPrograms[variant];
  StartMesh(variant);
  std::string error;
  p.id = FinishProgram(p.build, &error);
  if (!p.id) {
    p.failed = true;
    lateError = error;
    std::fprintf(stderr, "[render] %s\n", error.c_str());
    return false;
  }
  // The variant's capacity, not the number of lights asked for: Mesh may hand out a program with
  // room for more.
  p.pointLights = shaders::kPointLightVariants[variant % kLightVariants];
  Locate(p);
  return true;
}

void RenderContext::StartMesh(int variant) {
  MeshProgram& p = meshPrograms[variant];
  if (p.build.started()) return;
  const bool textured = variant >= kLightVariants;
  const int count = shaders::kPointLightVariants[variant % kLightVariants];
  const std::string header = VariantHeader(textured, count);
  p.build = StartProgram(
      (textured ? "textured mesh, " : "mesh, ") + std::to_string(count) + " lights",
      (header + shaders::kMeshVertex).c_str(), (header + shaders::kMeshFragment).c_str());
}

void RenderContext::StartSky() {
  if (!skyBuild.started())
    skyBuild = StartProgram("sky", shaders::kSkyVertex, shaders::kSkyFragment);
}

void RenderContext::StartBlit() {
  if (!blitBuild.started())
    blitBuild = StartProgram("composite", shaders::kBlitVertex, shaders::kBlitFragment);
}

// Begins both halves of the variant array plus sky and composite, skipping what is ready or has
// failed. Without the extension it does nothing, and each program is built at its first use.
void RenderContext::StartPrograms() {
  if (!parallelCompile) return;
  for (int v = 0; v < 2 * kLightVariants; ++v)
    if (!meshPrograms[v].id && !meshPrograms[v].failed) StartMesh(v);
  if (!skyProgram && !skyFailed) StartSky();
  if (!blitProgram && !blitFailed) StartBlit();
}

// Uses the mesh vertex shader with no texture and no lights, so geometry lands where the normal
// pass puts it while another fragment shader does the counting. It is compiled at the first
// measurement, not by StartPrograms.
const MeshProgram* RenderContext::Count() {
  MeshProgram& p = countProgram;
  if (p.id || p.failed) return p.id ? &p : nullptr;
  const std::string header = VariantHeader(false, 0);
  std::string error;
  p.id = CompileProgram("overdraw count", (header + shaders::kMeshVertex).c_str(),
                        (header + shaders::kCountFragment).c_str(), &error);
  if (!p.id) {
    p.failed = true;
    lateError = error;
    return nullptr;
  }
  Locate(p);
  return &p;
}

bool RenderContext::Sky() {
  if (skyProgram || skyFailed) return skyProgram != 0;
  std::string error;
  StartSky();
  skyProgram = FinishProgram(skyBuild, &error);
  if (!skyProgram) {
    skyFailed = true;
    lateError = error;
    std::fprintf(stderr, "[render] %s\n", error.c_str());
    return false;
  }
  auto at = [&](const char* name) { return glGetUniformLocation(skyProgram, name); };
  // Filled by position, so the order must match the members of `sky`.
  sky = {at("uInverseViewProjection"), at("uCameraPosition"), at("uSkyTop"), at("uSkyHorizon"),
         at("uTint")};
  return true;
}

bool RenderContext::Blit() {
  if (blitProgram || blitFailed) return blitProgram != 0;
  std::string error;
  StartBlit();
  blitProgram = FinishProgram(blitBuild, &error);
  if (!blitProgram) {
    blitFailed = true;
    lateError = error;
    std::fprintf(stderr, "[render] %s\n", error.c_str());
    return false;
  }
  blitTexture = glGetUniformLocation(blitProgram, "uTexture");
  return true;
}

struct GlesRenderer::Impl {
  RenderContext gpu;
  WorldPass world;
  CompositePass composite;
  UiPass ui;
  RenderTarget worldTarget;
  // The lists the world target's picture was drawn from, and last frame's.
  draw::FrameLists targetLists, previous;
  // targetValid says that targetLists describes what worldTarget holds; previousValid says the
  // same of `previous` and the last world drawn.
  bool targetValid = false, previousValid = false;
  draw::RenderScale scale;
  std::chrono::steady_clock::time_point lastFrame{};
  // Until the first frame lastFrame has no meaning, and the elapsed time counts as 0.
  bool anyFrame = false;
  // Between a lost context and its restoring nothing is drawn: a program compiled then would
  // fail and be given up for good.
  bool lost = false;
  int frame = 0;
  // Written only in debug builds; it keeps the latest error and is not cleared by later frames.
  std::string passError;

  // Names of 0 are skipped, so this also works after a Create that stopped halfway and after a
  // lost context, when ForgetContext has zeroed them. The context must still be current for the
  // deletes to reach it.
  ~Impl() {
    worldTarget = RenderTarget();
    gpu.meshes.reset();
    gpu.textures.reset();
    gpu.worldText.reset();
    gpu.ui.reset();
    if (gpu.fontTexture) glDeleteTextures(1, &gpu.fontTexture);
    if (gpu.emptyVao) glDeleteVertexArrays(1, &gpu.emptyVao);
    for (MeshProgram& p : gpu.meshPrograms) {
      if (p.id) glDeleteProgram(p.id);
      DropProgram(p.build, true);
    }
    DropProgram(gpu.skyBuild, true);
    DropProgram(gpu.blitBuild, true);
    for (GLuint p : {gpu.countProgram.id, gpu.skyProgram, gpu.blitProgram, gpu.quads[0].id,
                     gpu.quads[1].id, gpu.quads[2].id})
      if (p) glDeleteProgram(p);
  }

  // What every frame needs from the context, made at start and again after a lost one.
  bool MakeContextObjects(std::string* error) {
    // Only the UI's programs now: every screen has a UI, and the world's variants are compiled
    // the first time a frame draws with them (the menu needs none of them).
    const struct {
      const char* name;
      const char* fragment;
    } quadKinds[3] = {{"quad", shaders::kQuadFragmentPlain},
                      {"glyphs", shaders::kQuadFragmentGlyphs},
                      {"sprite", shaders::kQuadFragmentSprite}};
    for (int i = 0; i < 3; ++i) {
      QuadBatch::Program& p = gpu.quads[i];
      // The id is stored before the check, so when a later program fails the earlier ones are
      // still found and deleted by the destructor.
      p.id = CompileProgram(quadKinds[i].name, shaders::kQuadVertex, quadKinds[i].fragment, error);
      if (!p.id) return false;
      p.transform = glGetUniformLocation(p.id, "uTransform");
      p.texture = glGetUniformLocation(p.id, "uTexture");
      p.fogColor = glGetUniformLocation(p.id, "uFogColor");
      p.fog = glGetUniformLocation(p.id, "uFog");
      p.tint = glGetUniformLocation(p.id, "uTint");
    }

    glGenTextures(1, &gpu.fontTexture);
    glBindTexture(GL_TEXTURE_2D, gpu.fontTexture);
    // Atlas rows are packed one byte per texel. With GL's default alignment of 4, a 510-wide atlas
    // would be read as 512 bytes per row and come out slanted.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, gpu.font->width(), gpu.font->height(), 0, GL_RED,
                 GL_UNSIGNED_BYTE, gpu.font->pixels().data());
    // Only level 0 is uploaded; the default minifying filter expects mipmaps and would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &gpu.emptyVao);
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // A substring search matches the name with or without its GL_ prefix; the string is tested for
    // null first.
    gpu.parallelCompile =
        extensions &&
        std::string(extensions).find("KHR_parallel_shader_compile") != std::string::npos;
#ifdef __EMSCRIPTEN__
    // The browser compiles in its GPU process, beside the page: the world's variants can be on
    // their way while the menu shows. (A desktop driver that offers the extension may still do
    // the work when asked; there each variant waits for its first use.)
    gpu.StartPrograms();
#endif
    gpu.meshes = std::make_unique<MeshCache>();
    gpu.textures = std::make_unique<TextureCache>();
    gpu.worldText = std::make_unique<QuadBatch>();
    gpu.ui = std::make_unique<QuadBatch>();
    return true;
  }

  // Zeroes names without deleting them: they died with the context, and the new one may give the
  // same numbers to other objects. Clearing the failed flags gives each program a fresh try. The
  // caches must exist, so MakeContextObjects has to have succeeded once.
  void ForgetContext() {
    for (MeshProgram& p : gpu.meshPrograms) p = MeshProgram{};
    gpu.countProgram = MeshProgram{};
    gpu.skyProgram = gpu.blitProgram = 0;
    gpu.skyFailed = gpu.blitFailed = false;
    DropProgram(gpu.skyBuild, false);  // went with the context
    DropProgram(gpu.blitBuild, false);
    for (QuadBatch::Program& p : gpu.quads) p = QuadBatch::Program{};
    gpu.fontTexture = 0;
    gpu.emptyVao = 0;
    gpu.meshes->Forget();
    gpu.textures->Forget();
    gpu.worldText->Forget();
    gpu.ui->Forget();
    worldTarget.Forget();
    targetValid = previousValid = false;
  }

  void Run(Pass& pass, const draw::FrameLists& lists, const RenderTarget& target) {
    pass.Run(lists, target, gpu);
#ifndef NDEBUG
    // An error left over from before the pass would be blamed on it as well, so the loop below
    // empties the queue for the next pass.
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
      char code[16];
      std::snprintf(code, sizeof code, "0x%04x", unsigned(e));
      passError = std::string("GL error ") + code + " after the " + pass.name() + " pass";
      std::fprintf(stderr, "[render] %s\n", passError.c_str());
      while (glGetError() != GL_NO_ERROR) {
      }
    }
#endif
  }
};

GlesRenderer::GlesRenderer() : impl_(std::make_unique<Impl>()) {}
// Defaulted here because unique_ptr needs the complete Impl to destroy it.
GlesRenderer::~GlesRenderer() = default;

std::unique_ptr<GlesRenderer> GlesRenderer::Create(const std::string& dataDir, std::string* error) {
  std::unique_ptr<GlesRenderer> r(new GlesRenderer());
  RenderContext& m = r->impl_->gpu;
  // The font comes before any GL work, since its pixels become a texture in MakeContextObjects; a
  // bad font file ends here with no GL objects made.
  m.font = FontAtlas::Load(dataDir + "/fonts/DejaVuSans.ttf", error);
  if (!m.font) return nullptr;

  if (!r->impl_->MakeContextObjects(error)) return nullptr;
  return r;
}

void GlesRenderer::ContextLost() {
  impl_->ForgetContext();
  impl_->lost = true;
}

bool GlesRenderer::ContextRestored(std::string* error) {
  impl_->ForgetContext();  // a restore without a loss reported first (a desktop driver's reset)
  if (!impl_->MakeContextObjects(error)) return false;
  // Cleared only on success, so after a reported loss a failed restore leaves Draw idle.
  impl_->lost = false;
  return true;
}

void GlesRenderer::SetRenderScale(float scale) {
  impl_->scale.Fix(scale);
}
void GlesRenderer::SetFrameBudget(double seconds) {
  impl_->scale.SetFrameBudget(seconds);
}
int GlesRenderer::lastDrawCalls() const {
  return impl_->gpu.stats.drawCalls;
}
const GlesRenderer::FrameStats& GlesRenderer::lastFrame() const {
  return impl_->gpu.stats;
}
int GlesRenderer::meshUploads() const {
  return impl_->gpu.meshes->uploads();
}
const std::string& GlesRenderer::passError() const {
  return impl_->passError;
}

void GlesRenderer::Draw(const draw::FrameLists& lists) {
  Impl& m = *impl_;
  RenderContext& gpu = m.gpu;
  // Reset before the early returns, so a skipped frame doesn't report the previous one's counts.
  gpu.stats = {};
  if (m.lost) return;
  gpu.stats.meshesCulled = lists.meshesCulled;
  const auto now = std::chrono::steady_clock::now();
  const double sinceLast =
      m.anyFrame ? std::chrono::duration<double>(now - m.lastFrame).count() : 0.0;
  // Stored before the minimised-window return, so time spent minimised doesn't show up later as
  // one very long frame.
  m.lastFrame = now;
  m.anyFrame = true;

  const RenderTarget screen = RenderTarget::Screen(lists.width, lists.height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (lists.width <= 0 || lists.height <= 0) return;  // a minimised window: nothing to see
  const float scale = m.scale.Update(lists.width, lists.height, sinceLast);
  gpu.stats.renderScale = scale;

  if (!lists.hasWorld) {
    screen.Bind();
    // Scissor and write masks also limit glClear, so they are opened first.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m.targetValid = m.previousValid = false;
  } else {
    // Rounded, and at least one pixel: 1281 at 0.75 is 960.75 and becomes 961, while 1 at 0.25
    // would round to 0 and becomes 1.
    const int w = std::max(1, int(std::lround(float(lists.width) * scale)));
    const int h = std::max(1, int(std::lround(float(lists.height) * scale)));
    const bool sameAsTarget = m.targetValid && m.worldTarget.width() == w &&
                              m.worldTarget.height() == h && draw::SameWorld(lists, m.targetLists);
    // A world that stands still goes into the target (even at full scale) so that the next
    // frame can show it again without drawing it.
    const bool still = sameAsTarget || (m.previousValid && draw::SameWorld(lists, m.previous));
    const bool scaled = w != lists.width || h != lists.height;
    // If the target can't be made, the world is drawn straight to the screen at full size, even
    // when a smaller scale was asked for. Reuse relies on EnsureOffscreen keeping the picture when
    // the size hasn't changed.
    if ((scaled || still) && m.worldTarget.EnsureOffscreen(w, h)) {
      if (sameAsTarget) {
        gpu.stats.worldReused = true;
      } else {
        m.Run(m.world, lists, m.worldTarget);
        m.targetLists = lists;
        m.targetValid = true;
      }
      // Needed on reused frames too, since the screen's own contents don't carry over from frame
      // to frame.
      m.composite.SetSource(&m.worldTarget);
      m.Run(m.composite, lists, screen);
      gpu.stats.worldWidth = w;
      gpu.stats.worldHeight = h;
    } else {
      m.Run(m.world, lists, screen);
      m.targetValid = false;
      gpu.stats.worldWidth = lists.width;
      gpu.stats.worldHeight = lists.height;
    }
    // When the picture was reused, `previous` already holds the same world, as it was stored in
    // the frame that filled the target; skipping saves copying the lists.
    if (!sameAsTarget) {
      m.previous = lists;
      m.previousValid = true;
    }
  }
  m.Run(m.ui, lists, screen);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Comes after the passes, so nothing this frame draws with is freed under it. Frames that
  // returned early don't count towards the period.
  if (++m.frame % kSweepPeriod == 0) {
    gpu.meshes->Sweep();
    gpu.textures->Sweep();
  }
}

// Draws the world once at full size into a target of its own and averages the counts read back.
// With no world, an empty size or no target it returns the default result.
GlesRenderer::Overdraw GlesRenderer::MeasureOverdraw(const draw::FrameLists& lists) {
  Impl& m = *impl_;
  Overdraw result;
  if (!lists.hasWorld || lists.width <= 0 || lists.height <= 0) return result;
  RenderTarget target;
  if (!target.EnsureOffscreen(lists.width, lists.height)) return result;
  // The world pass writes into the shared stats, so the last real frame's numbers are put back
  // afterwards.
  const FrameStats kept = m.gpu.stats;
  m.gpu.countOverdraw = true;
  m.Run(m.world, lists, target);
  m.gpu.countOverdraw = false;
  m.gpu.stats = kept;
  std::vector<unsigned char> pixels(size_t(lists.width) * size_t(lists.height) * 4);
  target.Bind();
  glReadPixels(0, 0, lists.width, lists.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  double fragments = 0, covered = 0;
  for (size_t i = 0; i < pixels.size(); i += 4) {
    // The red byte is taken as the number of fragments at that pixel, so a pixel counts for 255 at
    // most.
    fragments += pixels[i];
    if (pixels[i]) ++covered;
  }
  // Four pixels with counts 2, 0, 3 and 1 give 6 / 4 = 1.5 per pixel and 6 / 3 = 2 per covered
  // pixel.
  result.perPixel = fragments / double(lists.width * lists.height);
  result.perCovered = covered > 0 ? fragments / covered : 0;
  // Makes the next Draw render the world again rather than reuse its saved picture.
  m.targetValid = false;
  return result;
}

}  // namespace engine::render
