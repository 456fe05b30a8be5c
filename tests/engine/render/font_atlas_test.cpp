// Laying text out with the baked font: where lines break, and what a broken or foreign
// character becomes. No window needed: the atlas is plain memory until the renderer uploads it.
#include "engine/render/font_atlas.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/data_dir.h"

namespace {

using engine::render::FontAtlas;

// Loads the shipped font through the data folder. A gtest ASSERT can't be used in a function that
// returns a value, so a failed load is only recorded here, and each caller must ASSERT the pointer
// before using it.
std::unique_ptr<FontAtlas> Font() {
  std::string error;
  auto font = FontAtlas::Load(platform::DataPath("fonts/DejaVuSans.ttf"), &error);
  EXPECT_NE(font, nullptr) << error;
  return font;
}

int Lines(const FontAtlas::Layout& l) {
  return int(l.lineWidths.size());
}

TEST(FontAtlas, LinesBreakAtNewlinesAndBetweenWordsThatWouldRunPastTheWidth) {
  auto font = Font();
  ASSERT_NE(font, nullptr);
  const float size = 40;
  const FontAtlas::Layout one = font->LayOut("Pick up the key", size, 0);
  EXPECT_EQ(Lines(one), 1);
  // A width limit of 0 means no wrapping, so this is the text's natural width. The limits below
  // are derived from it rather than from fixed numbers tied to the font's metrics.
  const float width = one.lineWidths[0];
  EXPECT_EQ(Lines(font->LayOut("Pick up the key", size, width + 1)), 1) << "it just fits";

  // At 0.6 of its natural width the text can't fit on one line, since 1 / 0.6 is about 1.67 lines,
  // so it has to break between words.
  const FontAtlas::Layout wrapped = font->LayOut("Pick up the key", size, width * 0.6f);
  EXPECT_EQ(Lines(wrapped), 2);
  for (float w : wrapped.lineWidths) EXPECT_LE(w, width * 0.6f);

  const FontAtlas::Layout broken = font->LayOut("Pick up\nthe key", size, 0);
  ASSERT_EQ(Lines(broken), 2);
  // For size 40 this expects 46.4, give or take 2.
  EXPECT_NEAR(broken.lineHeight, size * 1.16f, size * 0.05f);
  // Each quad knows its line, and the second line sits one line height lower.
  float lowestFirst = 1e9f, highestSecond = -1e9f;
  // The y axis points up: y0 is a quad's bottom edge and y1 its top. The slack of 0.2 line
  // heights, about 9 units here, leaves room for the tails of letters such as p and y.
  for (size_t i = 0; i < broken.quads.size(); ++i) {
    if (broken.quadLine[i] == 0) lowestFirst = std::min(lowestFirst, broken.quads[i].y0);
    if (broken.quadLine[i] == 1) highestSecond = std::max(highestSecond, broken.quads[i].y1);
  }
  EXPECT_LT(highestSecond, lowestFirst + broken.lineHeight * 0.2f);

  // The limit equals the font size, 40, far less than twenty letters need, and there is no space
  // to break at.
  const FontAtlas::Layout longWord = font->LayOut("Supercalifragilistic", size, size);
  EXPECT_EQ(Lines(longWord), 1) << "a word wider than the rect stays whole";
}

TEST(FontAtlas, AccentsDrawAsThemselvesAndBrokenBytesAsAQuestionMark) {
  auto font = Font();
  ASSERT_NE(font, nullptr);
  const float size = 40;
  // Counts quads, one for each drawn character; spaces add none.
  auto glyphs = [&](const std::string& s) { return font->LayOut(s, size, 0).quads.size(); };
  EXPECT_EQ(glyphs("caf\xC3\xA9"), 4u) << "UTF-8 e acute is one glyph";
  // 0xC3 announces a two-byte character, but the string ends there, so the count is 'a' plus one
  // '?'.
  EXPECT_EQ(glyphs("a\xC3"), 2u) << "a cut-off sequence draws as '?'";
  // The literal is split because a hex escape takes in every hex digit after it, and 'b' is one.
  EXPECT_EQ(glyphs("a\xFF"
                   "b"),
            3u)
      << "a byte that starts nothing draws as '?'";
  // Three bytes forming one valid character must give a single '?', not one for each byte.
  EXPECT_EQ(glyphs("\xE4\xB8\xAD"), 1u) << "a character the font lacks draws as '?'";
  EXPECT_EQ(font->LayOut("a\tb", size, 0).quads.size(), 2u) << "a tab is a space";
  const FontAtlas::Layout spaced = font->LayOut("ab  ", size, 0);
  EXPECT_FLOAT_EQ(spaced.lineWidths[0], font->LayOut("ab", size, 0).lineWidths[0])
      << "trailing spaces do not push a centred line aside";
}

}  // namespace

namespace {

// Binary mode keeps the bytes exact, which the damaged copies made from them depend on.
std::vector<char> Bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void Write(const std::filesystem::path& p, const std::vector<char>& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

TEST(FontAtlas, TheBuildsBakedAtlasIsReadAndIsTheOneTheFontMakes) {
  const std::string path = platform::DataPath("fonts/DejaVuSans.ttf");
  std::string error;
  auto loaded = FontAtlas::Load(path, &error);
  ASSERT_NE(loaded, nullptr) << error;
  EXPECT_TRUE(loaded->fromBakedFile()) << "the build writes " << FontAtlas::AtlasPathFor(path);
  auto baked = FontAtlas::Bake(path, &error);
  ASSERT_NE(baked, nullptr) << error;
  EXPECT_FALSE(baked->fromBakedFile());
  // Equality must ignore where an atlas came from, since fromBakedFile() differs between these
  // two.
  EXPECT_TRUE(*loaded == *baked);
}

// A baked atlas that does not belong to the font beside it is baked afresh, never trusted.
TEST(FontAtlas, AnAtlasThatIsDamagedOrOfAnotherFontIsMadeAgainFromTheFont) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("carnival-atlas-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path font = dir / "DejaVuSans.ttf";
  fs::copy_file(platform::DataPath("fonts/DejaVuSans.ttf"), font,
                fs::copy_options::overwrite_existing);
  std::string error;
  auto good = FontAtlas::Bake(font.string(), &error);
  ASSERT_NE(good, nullptr) << error;
  // The atlas path follows from the font's path, so working on a copied font leaves the build's
  // own atlas untouched.
  const fs::path atlas = FontAtlas::AtlasPathFor(font.string());
  ASSERT_TRUE(good->Save(atlas.string(), &error)) << error;
  const std::vector<char> bytes = Bytes(atlas);
  // The game ships one font; the other comes from the same Debian package, which the build
  // copies the game's font from.
  auto other = FontAtlas::Bake("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", &error);
  ASSERT_NE(other, nullptr) << error;

  struct Case {
    const char* what;
    std::function<void()> spoil;
  } cases[] = {
      {"as it was saved", [&] { Write(atlas, bytes); }},
      {"cut short",
       [&] {
         Write(atlas, {bytes.begin(), bytes.end() - 100});
       }},
      {"not an atlas",
       [&] {
         Write(atlas, {'n', 'o', 't', ' ', 'a', 'n', ' ', 'a', 't'});
       }},
      {"of another font", [&] { ASSERT_TRUE(other->Save(atlas.string(), &error)); }},
      {"missing", [&] { fs::remove(atlas); }},
  };
  // Each step rewrites or removes the whole atlas file, so no case builds on the damage of the one
  // before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.spoil();
    auto loaded = FontAtlas::Load(font.string(), &error);
    ASSERT_NE(loaded, nullptr) << error;
    // Only the first case leaves a usable atlas, so it must stay first in the array; c is a
    // reference, which makes comparing addresses work.
    EXPECT_EQ(loaded->fromBakedFile(), &c == &cases[0]);
    EXPECT_TRUE(*loaded == *good) << "the same atlas either way";
  }
  fs::remove_all(dir);
}

}  // namespace
