#pragma once
// The game's font as a signed-distance atlas (one channel), so one texture draws crisp text at
// every size: a small prompt, a big title, the code board's display in the world. It also
// keeps a white block, so plain rectangles share its batches. The build bakes the atlas into
// the data folder beside the font ("<font>.atlas", see Save); the game reads that, and bakes
// it from the font at start-up only when it is missing or was made from another font file.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::render {

// A glyph's rectangle relative to the pen on the baseline (y up) and its atlas coordinates.
struct GlyphQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};

class FontAtlas {
 public:
  // Null with "missing font file: PATH" (or why the file is no font) in `error`.
  static std::unique_ptr<FontAtlas> Load(const std::string& path, std::string* error);
  // From the font file alone, ignoring any baked atlas.
  static std::unique_ptr<FontAtlas> Bake(const std::string& path, std::string* error);
  // The baked atlas of the font at `fontPath`, written to `atlasPath` (the build's step).
  bool Save(const std::string& atlasPath, std::string* error) const;
  // Where Load looks for the baked atlas of a font.
  static std::string AtlasPathFor(const std::string& fontPath) { return fontPath + ".atlas"; }
  bool operator==(const FontAtlas& o) const;
  // Whether the last Load read a baked atlas (rather than baking one).
  bool fromBakedFile() const { return fromFile_; }

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<unsigned char>& pixels() const { return pixels_; }
  // The middle of the white block: a rectangle sampled there is fully covered.
  float whiteU() const { return whiteU_; }
  float whiteV() const { return whiteV_; }

  struct Layout {
    std::vector<GlyphQuad> quads;
    std::vector<int> quadLine;      // which line each quad belongs to
    std::vector<float> lineWidths;  // from the pen's start to the last advance
    float ascent = 0, descent = 0;  // descent is negative
    float lineHeight = 0;
  };
  // Lays `utf8` out at an em size of `size` units, left-aligned, the first baseline at y = 0
  // and each further line one line height lower. Lines break at '\n' and, when maxWidth > 0,
  // between words that would run past it. Characters the font lacks draw as '?'.
  Layout LayOut(const std::string& utf8, float size, float maxWidth) const;

 private:
  struct Glyph {
    float advance = 0;                     // in em
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // in em, y up
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    bool visible = false;
    bool operator==(const Glyph&) const = default;
  };
  // Reads an atlas file; null when it is missing, damaged or made from other font bytes.
  static std::unique_ptr<FontAtlas> ReadBaked(const std::string& atlasPath, uint64_t fontHash);
  static std::unique_ptr<FontAtlas> BakeFrom(const std::vector<unsigned char>& font,
                                             const std::string& path, std::string* error);
  const Glyph* Find(uint32_t codepoint) const;
  float Kerning(uint32_t a, uint32_t b) const;

  int width_ = 0, height_ = 0;
  std::vector<unsigned char> pixels_;
  float whiteU_ = 0, whiteV_ = 0;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;  // in em
  std::unordered_map<uint32_t, Glyph> glyphs_;
  std::unordered_map<uint64_t, float> kerning_;  // in em, only the pairs that have any
  uint64_t fontHash_ = 0;  // of the font file's bytes: which font the atlas was baked from
  bool fromFile_ = false;
};

}  // namespace engine::render
