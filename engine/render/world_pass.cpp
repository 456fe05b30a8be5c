/*
 * Draws the 3D world into a target, and stretches a finished picture over another one.
 * WorldPass::Run clears, then draws opaque meshes, the sky, blended meshes and world text in that
 * order, since the later steps test against the depth the opaque ones wrote. Both mesh lists go
 * through DrawList, which remembers what is bound to skip repeated GL calls; text is culled,
 * batched and drawn at the end. When overdraw is counted, blending becomes additive and sky and
 * text are left out. CompositePass is separate and reads its source's colour texture.
 */
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/render_context.h"
#include "platform/surface_pattern.h"

namespace engine::render {

namespace {

glm::vec3 Rgb(platform::Color c) {
  return {c.r, c.g, c.b};
}
glm::vec4 Rgba(platform::Color c) {
  return {c.r, c.g, c.b, c.a};
}

// The six clip planes of a view-projection matrix, facing inwards: a point is inside when its
// plane sum is not negative. They are not normalised, which is enough because Visible uses only
// the sign.
struct Frustum {
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    glm::vec4 row[4];
    // glm indexes by column first, so a row is gathered across the four columns.
    for (int i = 0; i < 4; ++i) row[i] = glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
    for (int i = 0; i < 3; ++i) {
      // Clip space keeps -w <= x <= w, which gives the two planes w + x >= 0 and w - x >= 0; y and
      // z follow the same way.
      planes[i * 2] = row[3] + row[i];
      planes[i * 2 + 1] = row[3] - row[i];
    }
  }
  // Tests the box corner furthest along each plane's normal; extent holds half sizes. For normal
  // (1, 0, 0) and offset 5, a centre at x = -6 passes with extent 2 (sum 1) and fails with 0.5
  // (sum -0.5). A box outside near a frustum corner may still pass, which costs a draw but loses
  // nothing.
  bool Visible(glm::vec3 center, glm::vec3 extent) const {
    for (const glm::vec4& p : planes) {
      glm::vec3 n(p);
      if (glm::dot(n, center) + p.w + glm::dot(glm::abs(n), extent) < 0) return false;
    }
    return true;
  }
};

}  // namespace

void WorldPass::Run(const draw::FrameLists& lists, const RenderTarget& target, RenderContext& gpu) {
  target.Bind();
  // glClear obeys the scissor and the write masks, so whatever an earlier pass left must be undone
  // before it.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  // Counting starts from black so that the red channel holds nothing but the added steps.
  if (gpu.countOverdraw)
    glClearColor(0, 0, 0, 1);
  else
    glClearColor(lists.look.skyHorizon.r, lists.look.skyHorizon.g, lists.look.skyHorizon.b, 1);
  glClearDepthf(1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const glm::mat4 viewProjection = ToGlm(lists.camera.viewProjection);
  const glm::vec3 cameraPosition = ToGlm(lists.camera.position);
  const draw::WorldLook& look = lists.look;
  const glm::vec4 tint = Rgba(lists.worldTint);

  glEnable(GL_DEPTH_TEST);
  // The sky is drawn at depth 1, the very value the buffer is cleared to, so GL_LESS would reject
  // it everywhere.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glActiveTexture(GL_TEXTURE0);
  if (gpu.countOverdraw) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
  }

  DrawList(lists.opaque, lists, gpu);

  // If the sky program is not available, the horizon colour from the clear stays as the
  // background.
  if (!gpu.countOverdraw && gpu.Sky()) {
    // The sky where nothing was drawn: last of the opaque work, so covered pixels cost nothing.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(gpu.skyProgram);
    const glm::mat4 inverse = glm::inverse(viewProjection);
    glUniformMatrix4fv(gpu.sky.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(gpu.sky.cameraPosition, 1, glm::value_ptr(cameraPosition));
    glUniform3fv(gpu.sky.top, 1, glm::value_ptr(Rgb(look.skyTop)));
    glUniform3fv(gpu.sky.horizon, 1, glm::value_ptr(Rgb(look.skyHorizon)));
    glUniform4fv(gpu.sky.tint, 1, glm::value_ptr(tint));
    glBindVertexArray(gpu.emptyVao);
    // The vertex shader makes the corners (-1, -1), (3, -1) and (-1, 3) from the vertex number
    // alone: one triangle that covers the whole screen without a vertex buffer.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++gpu.stats.drawCalls;
  }

  if (!lists.blended.empty()) {
    glEnable(GL_BLEND);
    if (gpu.countOverdraw)
      glBlendFunc(GL_ONE, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    // Blended surfaces are still hidden by opaque ones but write no depth, so one cannot cut out
    // another drawn after it. Culling is turned on again above because the sky turned it off.
    glDepthMask(GL_FALSE);
    DrawList(lists.blended, lists, gpu);
  }
  if (!gpu.countOverdraw) DrawWorldText(lists, gpu);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

// Draws a list in its given order, changing program, mesh, material or texture only when it
// differs from the previous draw. The remembered state is local, so each call starts afresh and
// assumes nothing about what was bound before.
void WorldPass::DrawList(const std::vector<draw::MeshDraw>& list, const draw::FrameLists& lists,
                         RenderContext& gpu) {
  const glm::mat4 viewProjection = ToGlm(lists.camera.viewProjection);
  const glm::vec3 cameraPosition = ToGlm(lists.camera.position);
  const glm::vec4 tint = Rgba(lists.worldTint);
  const MeshProgram* program = nullptr;
  const GpuMesh* lastMesh = nullptr;
  const platform::Material* lastMaterial = nullptr;
  GLuint lastTexture = ~0u;
  bool mirrored = false;
  // The frame's uniforms go to each program once, when the list first meets it.
  bool set[2 * RenderContext::kLightVariants + 1] = {};
  glFrontFace(GL_CCW);
  // Sized for the largest light variant; a variant above kMaxPointLights would overrun both
  // arrays.
  glm::vec4 positions[shaders::kMaxPointLights];
  glm::vec3 colors[shaders::kMaxPointLights];
  for (const draw::MeshDraw& d : list) {
    const GpuMesh& mesh = gpu.meshes->Get(d.mesh);
    if (!mesh.drawable) continue;
    GLuint texture = 0;
    const bool patterned = d.surface.pattern != platform::SurfacePattern::None;
    if (d.surface.texture) texture = gpu.textures->Get(d.surface.texture, patterned).id;
    // Texture 0, whether none was asked for or none came back, selects the untextured variant.
    const MeshProgram* p = gpu.countOverdraw ? gpu.Count() : gpu.Mesh(texture != 0, d.lightCount);
    if (!p) continue;
    if (p != program) {
      glUseProgram(p->id);
      program = p;
      lastMaterial = nullptr;  // uniforms belong to the program
      ++gpu.stats.stateChanges;
      // A mesh program's slot is its index in gpu.meshPrograms, so Mesh must return pointers into
      // that array; the last slot is the counting program's.
      const size_t slot = gpu.countOverdraw ? std::size(set) - 1 : size_t(p - gpu.meshPrograms);
      if (!set[slot]) {
        set[slot] = true;
        const draw::WorldLook& look = lists.look;
        glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(p->ambient, 1, glm::value_ptr(Rgb(look.ambient)));
        glUniform3fv(p->moonDirection, 1, glm::value_ptr(ToGlm(lists.moonDirection)));
        glUniform3fv(p->moonColor, 1, glm::value_ptr(ToGlm(lists.moonColor)));
        glUniform3fv(p->cameraPosition, 1, glm::value_ptr(cameraPosition));
        glUniform3fv(p->fogColor, 1, glm::value_ptr(Rgb(look.fogColor)));
        glUniform1f(p->fogDensity, look.fogDensity);
        glUniform1i(p->texture, 0);
        glUniform4fv(p->tint, 1, glm::value_ptr(tint));
      }
    }
    if (&mesh != lastMesh) {
      glBindVertexArray(mesh.vao);
      lastMesh = &mesh;
      ++gpu.stats.stateChanges;
    }
    // Materials are compared by address, so neighbouring draws that share one must agree on
    // colour, emission and pattern.
    if (d.surface.material != lastMaterial) {
      const platform::Color c = d.surface.color, e = d.surface.emission;
      // A pattern's texels sit around half: the gain gives back the material's brightness.
      const float gain = patterned && texture ? platform::kSurfacePatternGain : 1.0f;
      // The gain leaves alpha alone, so a pattern does not change how the surface blends.
      glUniform4f(p->color, c.r * gain, c.g * gain, c.b * gain, c.a);
      glUniform3f(p->emission, e.r, e.g, e.b);
      if (patterned && texture) {
        // A tile size of 2 gives 0.5 repeats per unit, so coordinates from 0 to 4 show the pattern
        // twice.
        const float repeats = 1.0f / platform::SurfacePatternTile(d.surface.pattern);
        glUniform4f(p->uvTransform, repeats, repeats, 0, 0);
      } else if (texture) {
        glUniform4f(p->uvTransform, 1, -1, 0, 1);  // a picture's rows run down from its top
      }
      lastMaterial = d.surface.material;
      ++gpu.stats.stateChanges;
    }
    // The binding belongs to the texture unit, not the program, so lastTexture stays valid across
    // a program switch.
    if (texture && texture != lastTexture) {
      glBindTexture(GL_TEXTURE_2D, texture);
      lastTexture = texture;
      ++gpu.stats.stateChanges;
    }
    if (d.mirrored != mirrored) {
      // A mirroring scale turns the winding round with it.
      glFrontFace(d.mirrored ? GL_CW : GL_CCW);
      mirrored = d.mirrored;
    }
    const glm::mat4 model = ToGlm(d.world);
    glUniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(model));
    // Keeps normals perpendicular under uneven scale: scaling x by 2 turns the surface direction
    // (1, -1, 0) into (2, -1, 0) and the normal (1, 1, 0) into (0.5, 1, 0), whose dot product is
    // still 0.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(model));
    glUniformMatrix3fv(p->normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    if (p->pointLights > 0) {
      // The variant may hold more lights than this object has: the rest shine with no colour.
      for (int i = 0; i < p->pointLights; ++i) {
        if (i < d.lightCount) {
          // Light numbers are looked up through chosenLights: with lightsFirst 5 and three lights,
          // entries 5, 6 and 7 name them, and a four-light variant pads the last place.
          const draw::PointLight& l =
              lists.pointLights[size_t(lists.chosenLights[size_t(d.lightsFirst + i)])];
          positions[i] = glm::vec4(ToGlm(l.position), l.range);
          colors[i] = ToGlm(l.color);
        } else {
          // The range is 1, not 0, because the shader divides by its square, and an undefined
          // result would survive multiplying by black.
          positions[i] = glm::vec4(0, 0, 0, 1);
          colors[i] = glm::vec3(0);
        }
      }
      glUniform4fv(p->pointPosition, p->pointLights, glm::value_ptr(positions[0]));
      glUniform3fv(p->pointColor, p->pointLights, glm::value_ptr(colors[0]));
    }
    GLsizei count = mesh.indexCount;
    const void* first = nullptr;
    // A part that runs past the mesh's indices falls back to the whole mesh: 12 indices from 30 in
    // a mesh of 36 would end at 42, so all 36 are drawn.
    if (d.indexCount > 0 && d.firstIndex + d.indexCount <= unsigned(mesh.indexCount)) {
      count = GLsizei(d.indexCount);
      const size_t bytes = mesh.indexType == GL_UNSIGNED_SHORT ? 2 : 4;
      // With an element buffer bound this pointer is a byte offset: index 12 of 16-bit indices is
      // 24.
      first = reinterpret_cast<const void*>(size_t(d.firstIndex) * bytes);
    }
    glDrawElements(GL_TRIANGLES, count, mesh.indexType, first);
    ++gpu.stats.drawCalls;
    ++gpu.stats.meshesDrawn;
  }
  glFrontFace(GL_CCW);
}

void WorldPass::DrawWorldText(const draw::FrameLists& lists, RenderContext& gpu) {
  const glm::mat4 viewProjection = ToGlm(lists.camera.viewProjection);
  const Frustum frustum(viewProjection);
  for (const draw::WorldText& t : lists.worldText) {
    const FontAtlas::Layout layout = gpu.font->LayOut(t.text, t.emSize, 0);
    if (layout.quads.empty()) continue;
    // Centred on its object, reading along +x with +y up, seen from the -z side.
    const size_t lines = layout.lineWidths.size();
    const float blockHeight = layout.ascent - layout.descent + float(lines - 1) * layout.lineHeight;
    const float firstBaseline = blockHeight * 0.5f - layout.ascent;
    float widest = 0;
    for (float w : layout.lineWidths) widest = std::max(widest, w);
    const glm::mat4 model = ToGlm(t.world);
    const glm::vec3 center(model * glm::vec4(0, 0, 0, 1));
    const glm::mat3 a(model);
    // Half sizes of the world-space box round the flat text: its rotated and scaled x and y axes
    // add up by absolute value, and it has no depth of its own to add.
    const glm::vec3 extent = glm::abs(a[0]) * widest * 0.5f + glm::abs(a[1]) * blockHeight * 0.5f;
    if (!frustum.Visible(center, extent)) continue;
    QuadBatch::State state;
    state.texture = gpu.fontTexture;
    state.mode = QuadBatch::State::Mode::DistanceField;
    state.transform = viewProjection * model;
    state.fogColor = Rgb(lists.look.fogColor);
    state.fog = t.fog;
    state.tint = Rgba(lists.worldTint);
    gpu.worldText->SetState(state);
    for (size_t i = 0; i < layout.quads.size(); ++i) {
      const GlyphQuad& q = layout.quads[i];
      const int line = layout.quadLine[i];
      const float dx = -layout.lineWidths[size_t(line)] * 0.5f;
      const float dy = firstBaseline - float(line) * layout.lineHeight;
      gpu.worldText->Add({q.x0 + dx, q.y0 + dy}, {q.x1 + dx, q.y1 + dy}, {q.u0, q.v0}, {q.u1, q.v1},
                         t.color);
    }
  }
  if (gpu.worldText->empty()) return;
  // The blending state is set here again because an empty blended list skips that setup in Run.
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Without culling, text can be seen from behind too, where it reads mirrored.
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  // Text is usually painted on a board: pull it in front of the surface it lies on.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -4.0f);
  gpu.stats.drawCalls += gpu.worldText->Draw(gpu.quads);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void CompositePass::Run(const draw::FrameLists&, const RenderTarget& target, RenderContext& gpu) {
  // Without a source or a blit program the target is left as it was, not even bound. The source
  // must not be the target itself, as GL leaves sampling a texture while drawing into it
  // undefined.
  if (!source_ || !gpu.Blit()) return;
  target.Bind();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glUseProgram(gpu.blitProgram);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, source_->colorTexture());
  glUniform1i(gpu.blitTexture, 0);
  glBindVertexArray(gpu.emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  ++gpu.stats.drawCalls;
}

}  // namespace engine::render
