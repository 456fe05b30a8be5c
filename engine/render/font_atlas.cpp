/*
 * Turns a TrueType font into a texture of distance fields plus glyph metrics and kerning, and uses
 * those tables to lay out UTF-8 text as textured quads. Loading reads the font, hashes its bytes
 * and takes the saved atlas if its header carries the same hash; otherwise the glyphs are baked
 * from the font. Saving and reading back share one binary layout, field by field, so the two must
 * change together, along with the version number. Metrics are kept in em units, so layout
 * multiplies them by the wanted size and one atlas serves different sizes.
 */
#include "engine/render/font_atlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace engine::render {

namespace {

// Glyphs are baked at this em size; the distance field carries them to any other.
constexpr float kBakeEm = 48.0f;
constexpr int kPadding = 5;
constexpr unsigned char kOnEdge = 128;
// Distance values drop by 128 / 5 = 25.6 per pixel going outwards, so they reach 0 five pixels
// from the outline, just where the padding ends. Changing the padding changes this slope too.
constexpr float kDistanceScale = float(kOnEdge) / float(kPadding);
constexpr int kAtlasWidth = 1024;
constexpr int kWhiteSize = 4;

// What the game's texts use: ASCII, Latin-1 and the usual typographic marks.
std::vector<uint32_t> Repertoire() {
  // The gap from 127 to 159 leaves out DEL and the C1 control codes, which have no shape to draw.
  std::vector<uint32_t> cps;
  for (uint32_t c = 32; c < 127; ++c) cps.push_back(c);
  for (uint32_t c = 160; c < 256; ++c) cps.push_back(c);
  for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u,
                     0x20ACu, 0x2190u, 0x2191u, 0x2192u, 0x2193u})
    cps.push_back(c);
  return cps;
}

// Decodes UTF-8; a broken sequence yields U+FFFD for its first byte and decoding goes on.
std::vector<uint32_t> Decode(const std::string& s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  const size_t n = s.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    size_t extra = 0;
    uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    }
    // i + extra is the index of the last continuation byte, so a sequence cut off by the end of
    // the string fails here before s[i + k] is read. A stray continuation byte matches none of the
    // cases above, keeps extra at 0 and fails too.
    bool ok = extra > 0 && i + extra < n;
    for (size_t k = 1; ok && k <= extra; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      ok = (d & 0xC0) == 0x80;
      // Each continuation byte adds six bits: C3 A9 starts with 3, then (3 << 6) | 0x29 gives
      // U+00E9.
      cp = (cp << 6) | (d & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Stepping one byte, not the announced length, keeps a good character that follows a broken
      // lead: E2 41 gives U+FFFD and then 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

// The left character sits in the high half, so (A, V) and (V, A) are different keys. These keys
// are also written to the atlas file.
uint64_t PairKey(uint32_t a, uint32_t b) {
  return (uint64_t(a) << 32) | b;
}

}  // namespace

namespace {

// "CEFA", then the format's version: a file of another version is baked afresh.
constexpr uint32_t kAtlasMagic = 0x41464543, kAtlasVersion = 1;

// The result is stored in atlas files to tie them to the font's bytes; computing it differently
// makes ReadBaked refuse the files already saved.
uint64_t Fnv1a(const std::vector<unsigned char>& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

// Replaces what `out` held. An empty file counts as read, so callers must cope with an empty
// vector.
bool ReadFile(const std::string& path, std::vector<unsigned char>* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Appends the raw bytes of a value in the machine's own byte order. The size of T decides how many
// bytes go out, which is why Save casts its integers to fixed-width types.
class Writer {
 public:
  template <class T>
  void Put(const T& v) {
    const auto* p = reinterpret_cast<const unsigned char*>(&v);
    bytes.insert(bytes.end(), p, p + sizeof(T));
  }
  std::vector<unsigned char> bytes;
};

// Reads back what Writer wrote, given the same types in the same order. It keeps a reference to
// the vector, which must outlive it.
class Reader {
 public:
  explicit Reader(const std::vector<unsigned char>& b) : bytes_(b) {}
  template <class T>
  bool Get(T* v) {
    // A failed Get leaves the position and *v untouched. As at_ moves here only after this test,
    // the subtraction does not wrap below zero.
    if (bytes_.size() - at_ < sizeof(T)) return false;
    std::copy_n(bytes_.begin() + long(at_), sizeof(T), reinterpret_cast<unsigned char*>(v));
    at_ += sizeof(T);
    return true;
  }
  size_t left() const { return bytes_.size() - at_; }
  const unsigned char* here() const { return bytes_.data() + at_; }
  void Skip(size_t n) { at_ += n; }

 private:
  const std::vector<unsigned char>& bytes_;
  size_t at_ = 0;
};

}  // namespace

// The font is needed even when a baked atlas exists, since its hash decides whether that atlas
// still matches. A refused atlas is not an error: the font is baked instead, and the result is not
// written to disk here.
std::unique_ptr<FontAtlas> FontAtlas::Load(const std::string& path, std::string* error) {
  std::vector<unsigned char> font;
  if (!ReadFile(path, &font)) {
    if (error) *error = "missing font file: " + path;
    return nullptr;
  }
  if (auto baked = ReadBaked(AtlasPathFor(path), Fnv1a(font))) return baked;
  return BakeFrom(font, path, error);
}

// Bakes from the font without looking for a saved atlas.
std::unique_ptr<FontAtlas> FontAtlas::Bake(const std::string& path, std::string* error) {
  std::vector<unsigned char> font;
  if (!ReadFile(path, &font)) {
    if (error) *error = "missing font file: " + path;
    return nullptr;
  }
  return BakeFrom(font, path, error);
}

// fromFile_ is left out on purpose of the comparison, so an atlas read from a file can equal a
// freshly baked one. Floats are compared exactly, which works because Save stores their raw bits.
bool FontAtlas::operator==(const FontAtlas& o) const {
  return width_ == o.width_ && height_ == o.height_ && pixels_ == o.pixels_ &&
         whiteU_ == o.whiteU_ && whiteV_ == o.whiteV_ && ascent_ == o.ascent_ &&
         descent_ == o.descent_ && lineGap_ == o.lineGap_ && glyphs_ == o.glyphs_ &&
         kerning_ == o.kerning_ && fontHash_ == o.fontHash_;
}

// Glyphs and kerning pairs are preceded by their counts; the pixels come last without one, as
// width times height gives their length.
bool FontAtlas::Save(const std::string& atlasPath, std::string* error) const {
  Writer w;
  w.Put(kAtlasMagic);
  w.Put(kAtlasVersion);
  w.Put(fontHash_);
  w.Put(int32_t(width_));
  w.Put(int32_t(height_));
  for (float f : {whiteU_, whiteV_, ascent_, descent_, lineGap_}) w.Put(f);
  w.Put(uint32_t(glyphs_.size()));
  for (const auto& [cp, g] : glyphs_) {
    w.Put(cp);
    for (float f : {g.advance, g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1}) w.Put(f);
    w.Put(uint8_t(g.visible ? 1 : 0));
  }
  w.Put(uint32_t(kerning_.size()));
  for (const auto& [pair, k] : kerning_) {
    w.Put(pair);
    w.Put(k);
  }
  w.bytes.insert(w.bytes.end(), pixels_.begin(), pixels_.end());
  std::ofstream out(atlasPath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(w.bytes.data()), std::streamsize(w.bytes.size()));
  // Closing flushes the buffered bytes, so a write that fails only at that point still shows in
  // the test below.
  out.close();
  if (!out) {
    if (error) *error = "cannot write the font atlas: " + atlasPath;
    return false;
  }
  return true;
}

// Returns null for a file that is missing, of another version, baked from other font bytes or of
// the wrong length; Load then bakes afresh.
std::unique_ptr<FontAtlas> FontAtlas::ReadBaked(const std::string& atlasPath, uint64_t fontHash) {
  std::vector<unsigned char> bytes;
  if (!ReadFile(atlasPath, &bytes)) return nullptr;
  Reader r(bytes);
  uint32_t magic = 0, version = 0;
  uint64_t hash = 0;
  int32_t width = 0, height = 0;
  // The values are compared only after their Get succeeded, thanks to the short-circuit order. The
  // 8192 limit keeps width times height at or below 67,108,864 bytes.
  if (!r.Get(&magic) || !r.Get(&version) || !r.Get(&hash) || magic != kAtlasMagic ||
      version != kAtlasVersion || hash != fontHash || !r.Get(&width) || !r.Get(&height) ||
      width <= 0 || height <= 0 || width > 8192 || height > 8192)
    return nullptr;
  auto atlas = std::unique_ptr<FontAtlas>(new FontAtlas());
  atlas->fontHash_ = hash;
  atlas->width_ = width;
  atlas->height_ = height;
  for (float* f :
       {&atlas->whiteU_, &atlas->whiteV_, &atlas->ascent_, &atlas->descent_, &atlas->lineGap_})
    if (!r.Get(f)) return nullptr;
  uint32_t glyphs = 0;
  if (!r.Get(&glyphs)) return nullptr;
  // A count larger than the file can hold ends at the first Get that runs out of bytes, so nothing
  // is reserved from it beforehand.
  for (uint32_t i = 0; i < glyphs; ++i) {
    uint32_t cp = 0;
    Glyph g;
    uint8_t visible = 0;
    if (!r.Get(&cp)) return nullptr;
    for (float* f : {&g.advance, &g.x0, &g.y0, &g.x1, &g.y1, &g.u0, &g.v0, &g.u1, &g.v1})
      if (!r.Get(f)) return nullptr;
    if (!r.Get(&visible)) return nullptr;
    g.visible = visible != 0;
    atlas->glyphs_[cp] = g;
  }
  uint32_t pairs = 0;
  if (!r.Get(&pairs)) return nullptr;
  for (uint32_t i = 0; i < pairs; ++i) {
    uint64_t pair = 0;
    float k = 0;
    if (!r.Get(&pair) || !r.Get(&k)) return nullptr;
    atlas->kerning_[pair] = k;
  }
  const size_t pixels = size_t(width) * size_t(height);
  if (r.left() != pixels) return nullptr;  // cut short, or something after it
  atlas->pixels_.assign(r.here(), r.here() + pixels);
  atlas->fromFile_ = true;
  return atlas;
}

// Works in two passes: the first renders the glyphs and gives them places, the second copies them
// once the texture's height is known. Texture coordinates in v depend on that height, so they
// can't be set earlier.
std::unique_ptr<FontAtlas> FontAtlas::BakeFrom(const std::vector<unsigned char>& data,
                                               const std::string& path, std::string* error) {
  auto fail = [&](const std::string& message) {
    if (error) *error = message;
    return std::unique_ptr<FontAtlas>();
  };
  stbtt_fontinfo info;
  // The empty test must come first, because the stb_truetype calls read from the data. For a font
  // collection, the first font is used.
  if (data.empty() || stbtt_GetNumberOfFonts(data.data()) < 1 ||
      !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)))
    return fail("not a font file: " + path);

  auto atlas = std::unique_ptr<FontAtlas>(new FontAtlas());
  atlas->fontHash_ = Fnv1a(data);
  // Scale turns font units into pixels at the bake size, and dividing by kBakeEm then gives ems.
  // With 2048 units per em, an advance of 1024 becomes 24 pixels, or 0.5 em, which is 16 at size
  // 32.
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, kBakeEm);
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  atlas->ascent_ = float(ascent) * scale / kBakeEm;
  atlas->descent_ = float(descent) * scale / kBakeEm;
  atlas->lineGap_ = float(lineGap) * scale / kBakeEm;

  // Shelf packing, top-down; the white block goes first.
  struct Placed {
    uint32_t cp;
    int x, y, w, h;
    unsigned char* bitmap;
    int xoff, yoff;
  };
  std::vector<Placed> placed;
  // The first shelf starts right of the white block and is at least 6 high, so the next shelf
  // can't run into the block.
  int penX = kWhiteSize + 2, penY = 0, shelf = kWhiteSize + 2;
  for (uint32_t cp : Repertoire()) {
    // Index 0 means the font lacks the character. It gets no entry, and Find answers with '?' in
    // its place.
    if (stbtt_FindGlyphIndex(&info, int(cp)) == 0) continue;
    Glyph g;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info, int(cp), &advance, &bearing);
    g.advance = float(advance) * scale / kBakeEm;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // The bitmap includes the padding around the outline, so the quad built from its size and
    // offsets is larger than the ink by 5 / 48 em on each side.
    unsigned char* bitmap = stbtt_GetCodepointSDF(&info, scale, int(cp), kPadding, kOnEdge,
                                                  kDistanceScale, &w, &h, &xoff, &yoff);
    if (bitmap && w > 0 && h > 0) {
      // One column is kept free after each glyph: at penX 1000 a width of 23 still fits, while 24
      // opens a new shelf.
      if (penX + w + 1 > kAtlasWidth) {
        penX = 0;
        penY += shelf + 1;
        shelf = 0;
      }
      placed.push_back({cp, penX, penY, w, h, bitmap, xoff, yoff});
      penX += w + 1;
      shelf = std::max(shelf, h);
      g.visible = true;
      g.x0 = float(xoff) / kBakeEm;
      g.x1 = float(xoff + w) / kBakeEm;
      // Offsets from stb_truetype grow downwards from the baseline, while y in the quads grows
      // upwards. With yoff -40 and h 50, y1 is 40 / 48 and y0 is -10 / 48.
      g.y1 = float(-yoff) / kBakeEm;
      g.y0 = float(-(yoff + h)) / kBakeEm;
    } else if (bitmap) {
      stbtt_FreeSDF(bitmap, nullptr);
    }
    // Stored even without a bitmap, as for the space, because layout still needs the advance.
    atlas->glyphs_[cp] = g;
  }
  // Doubles from 64 until the last shelf and its spare row fit, so 300 used rows give a height of
  // 512.
  int height = 64;
  while (height < penY + shelf + 1) height *= 2;
  atlas->width_ = kAtlasWidth;
  atlas->height_ = height;
  atlas->pixels_.assign(size_t(kAtlasWidth) * size_t(height), 0);
  for (int y = 0; y < kWhiteSize; ++y)
    for (int x = 0; x < kWhiteSize; ++x) atlas->pixels_[size_t(y) * kAtlasWidth + size_t(x)] = 255;
  // Points at the middle of the white block, two texels from its edges, so filtering there blends
  // only texels of 255.
  atlas->whiteU_ = float(kWhiteSize) * 0.5f / float(kAtlasWidth);
  atlas->whiteV_ = float(kWhiteSize) * 0.5f / float(height);
  for (const Placed& p : placed) {
    for (int y = 0; y < p.h; ++y)
      std::copy_n(p.bitmap + y * p.w, p.w,
                  atlas->pixels_.begin() + (long(p.y + y) * kAtlasWidth + p.x));
    // The bitmaps are owned by `placed` until this point; a return added between the two passes
    // would have to free them.
    stbtt_FreeSDF(p.bitmap, nullptr);
    Glyph& g = atlas->glyphs_[p.cp];
    g.u0 = float(p.x) / float(kAtlasWidth);
    g.u1 = float(p.x + p.w) / float(kAtlasWidth);
    g.v0 = float(p.y + p.h) / float(height);  // the glyph's bottom edge
    g.v1 = float(p.y) / float(height);        // its top edge
  }
  // Kerning of the ASCII pairs: all the game's own texts need.
  for (uint32_t a = 32; a < 127; ++a)
    for (uint32_t b = 32; b < 127; ++b) {
      // Only pairs with a non-zero value are stored, and Kerning reads a missing pair as 0.
      int k = stbtt_GetCodepointKernAdvance(&info, int(a), int(b));
      if (k != 0) atlas->kerning_[PairKey(a, b)] = float(k) * scale / kBakeEm;
    }
  return atlas;
}

// Returns null only if neither the character nor '?' is in the atlas, so callers must check.
const FontAtlas::Glyph* FontAtlas::Find(uint32_t codepoint) const {
  auto it = glyphs_.find(codepoint);
  if (it != glyphs_.end()) return &it->second;
  it = glyphs_.find('?');
  return it == glyphs_.end() ? nullptr : &it->second;
}

float FontAtlas::Kerning(uint32_t a, uint32_t b) const {
  if (kerning_.empty()) return 0;
  auto it = kerning_.find(PairKey(a, b));
  return it == kerning_.end() ? 0.0f : it->second;
}

// The first baseline lies at y 0 and later lines go below it. A maxWidth of 0 or less turns
// wrapping off, and empty text still gives one line of width 0.
FontAtlas::Layout FontAtlas::LayOut(const std::string& utf8, float size, float maxWidth) const {
  Layout out;
  out.ascent = ascent_ * size;
  out.descent = descent_ * size;
  out.lineHeight = (ascent_ - descent_ + lineGap_) * size;
  std::vector<uint32_t> text = Decode(utf8);
  for (uint32_t& cp : text)
    if (cp == '\t') cp = ' ';  // the atlas has no tab stops

  // Adds up the same advance and kerning as the placing loop below, so that the measured width
  // agrees with where glyphs land. A previous of 0 marks the start of a line.
  auto advanceOf = [&](uint32_t cp, uint32_t previous) {
    const Glyph* g = Find(cp);
    return ((g ? g->advance : 0.0f) + (previous ? Kerning(previous, cp) : 0.0f)) * size;
  };
  // Break into lines of codepoints first, then place them.
  std::vector<std::vector<uint32_t>> lines(1);
  std::vector<float> widths(1, 0.0f);
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\n') {
      lines.emplace_back();
      widths.push_back(0.0f);
      ++i;
      continue;
    }
    if (text[i] == '\r') {
      ++i;
      continue;
    }
    // The next word and the spaces before it.
    size_t start = i;
    while (i < text.size() && text[i] == ' ') ++i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\n') ++i;
    // This reference points into `lines`, so it must not be used after the emplace_back in the
    // wrapping branch.
    std::vector<uint32_t>& line = lines.back();
    float w = 0;
    // Starting from the line's last character counts the kerning across the join.
    uint32_t prev = line.empty() ? 0 : line.back();
    for (size_t k = start; k < i; ++k) {
      w += advanceOf(text[k], prev);
      prev = text[k];
    }
    // With a limit of 100, a line of 70 and a word of 35 with its space, 105 breaks the line. The
    // empty-line test lets a word wider than the limit stand whole on its own line instead of
    // being moved on again.
    if (maxWidth > 0 && !line.empty() && widths.back() + w > maxWidth) {
      // The word goes to a new line without the spaces that led to it.
      size_t wordStart = start;
      while (wordStart < i && text[wordStart] == ' ') ++wordStart;
      lines.emplace_back(text.begin() + long(wordStart), text.begin() + long(i));
      // Measured again, since the dropped spaces and the kerning with the previous line no longer
      // count.
      float nw = 0;
      uint32_t p = 0;
      for (uint32_t cp : lines.back()) {
        nw += advanceOf(cp, p);
        p = cp;
      }
      widths.push_back(nw);
    } else {
      line.insert(line.end(), text.begin() + long(start), text.begin() + long(i));
      widths.back() += w;
    }
  }
  for (size_t l = 0; l < lines.size(); ++l) {
    float penX = 0;
    const float baseline = -float(l) * out.lineHeight;
    uint32_t prev = 0;
    float visibleWidth = 0;
    for (uint32_t cp : lines[l]) {
      const Glyph* g = Find(cp);
      if (prev) penX += Kerning(prev, cp) * size;
      prev = cp;
      if (!g) continue;
      if (g->visible) {
        out.quads.push_back({penX + g->x0 * size, baseline + g->y0 * size, penX + g->x1 * size,
                             baseline + g->y1 * size, g->u0, g->v0, g->u1, g->v1});
        // Runs parallel to `quads`, so a caller can find a quad's line and shift it by that line's
        // entry in lineWidths.
        out.quadLine.push_back(int(l));
      }
      penX += g->advance * size;
      if (cp != ' ') visibleWidth = penX;
    }
    // Trailing spaces do not count towards a line's width for its alignment.
    out.lineWidths.push_back(visibleWidth);
  }
  return out;
}

}  // namespace engine::render
