/*
 * Gathers the frame's UI rectangles, sprites and texts into one batch of quads and draws it over
 * the target in pixel coordinates, with y running up from the bottom left. Run walks the list in
 * order and sets the batch state for an entry before adding its quads. AddText relies on that: it
 * only places the laid-out lines in their rectangle and adds glyph quads under the distance-field
 * state Run has just set.
 */
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/render_context.h"

namespace engine::render {

void UiPass::Run(const draw::FrameLists& lists, const RenderTarget& target, RenderContext& gpu) {
  target.Bind();
  if (lists.ui.empty()) return;
  QuadBatch::State plain;
  plain.transform = glm::ortho(0.0f, float(lists.width), 0.0f, float(lists.height), -1.0f, 1.0f);
  QuadBatch::State glyphs = plain;
  glyphs.texture = gpu.fontTexture;
  glyphs.mode = QuadBatch::State::Mode::DistanceField;
  const glm::vec2 white(gpu.font->whiteU(), gpu.font->whiteV());
  for (const draw::UiDraw& d : lists.ui) {
    const glm::vec4 tint(d.tint.r, d.tint.g, d.tint.b, d.tint.a);
    plain.tint = glyphs.tint = tint;
    const glm::vec2 lo(d.rect.x, d.rect.y), hi(d.rect.x + d.rect.width, d.rect.y + d.rect.height);
    switch (d.kind) {
      case draw::UiDraw::Kind::Quad:
        gpu.ui->SetState(plain);
        gpu.ui->Add(lo, hi, white, white, d.color);
        break;
      case draw::UiDraw::Kind::Sprite: {
        // Copied after this entry's tint is set, so the sprite inherits the tint as well as the
        // projection.
        QuadBatch::State s = plain;
        s.texture = gpu.textures->Get(d.texture).id;
        if (!s.texture) {
          // With no texture to sample, the sprite shows as a plain rectangle in its colour.
          gpu.ui->SetState(plain);
          gpu.ui->Add(lo, hi, white, white, d.color);
          break;
        }
        s.mode = QuadBatch::State::Mode::Sprite;
        gpu.ui->SetState(s);
        // Texture rows run top-down: the quad's bottom takes the picture's last row.
        gpu.ui->Add(lo, hi, {0, 1}, {1, 0}, d.color);
        break;
      }
      case draw::UiDraw::Kind::Text:
        gpu.ui->SetState(glyphs);
        AddText(d, gpu);
        break;
    }
  }
  if (gpu.ui->empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha takes GL_ONE as its source factor so that an opaque target stays opaque: 0.5 over 1
  // gives 0.5 + 0.5 = 1, where GL_SRC_ALPHA would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  gpu.stats.uiDrawCalls = gpu.ui->Draw(gpu.quads);
  gpu.stats.drawCalls += gpu.stats.uiDrawCalls;
  glDepthMask(GL_TRUE);
}

void UiPass::AddText(const draw::UiDraw& text, RenderContext& gpu) {
  const platform::Rect& r = text.rect;
  const FontAtlas::Layout layout = gpu.font->LayOut(text.text, text.fontSize, r.width);
  const int lines = int(layout.lineWidths.size());
  // Lines that do not fit the rect's height are left out rather than drawn over what lies
  // below it; the first one always shows.
  auto blockHeight = [&](int n) {
    // With ascent 15, descent -5 and line height 24, two lines take 20 + 24 = 44; the half-pixel
    // allowance below still fits them into a height of 43.6.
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
      // The block's top lies half its height above the middle, and the baseline one ascent lower:
      // middle 130, block 44 and ascent 15 give 137.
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
    // Stopping at the first hidden line relies on the quads coming in line order.
    if (line >= shown) break;
    const GlyphQuad& q = layout.quads[i];
    // Whole pixels keep the glyphs sharp.
    const float x =
        std::round(centred ? r.x + (r.width - layout.lineWidths[size_t(line)]) * 0.5f : r.x);
    const float y = std::round(firstBaseline - float(line) * layout.lineHeight);
    gpu.ui->Add({q.x0 + x, q.y0 + y}, {q.x1 + x, q.y1 + y}, {q.u0, q.v0}, {q.u1, q.v1}, text.color);
  }
}

}  // namespace engine::render
