// What the carnival is made of, as the frame's draw lists record it: the ground is gravel, the
// booths and fences wood, the big tops canvas, the lamp posts and padlocks painted metal, and
// what glows or is plain paint takes no pattern.
#include <gtest/gtest.h>

#include <string>

#include "app/runner/runner.h"
#include "engine/draw/null_renderer.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/surface_pattern.h"
#include "tests/support/scene_probe.h"

namespace {

using platform::SurfacePattern;
using platform::Vec3;

// An empty prefix matches every name, and a name shorter than the prefix compares unequal.
bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}
// The size check has to come first: with a shorter name the unsigned subtraction would wrap round
// and compare would throw.
bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

class CarnivalSurfaces : public testing::TestWithParam<int> {};

TEST_P(CarnivalSurfaces, EachDrawTakesThePatternOfWhatItIsMadeOf) {
  app::Runner runner;
  runner.Boot(GetParam());
  // The camera is moved before the frame is run, because the lists read below record what that
  // frame drew.
  testing_support::LookDownOnTheYard(runner.scene());
  runner.Frames(1);
  const engine::draw::FrameLists& lists = runner.drawn().last();
  ASSERT_TRUE(lists.hasWorld);

  // An empty prefix or suffix leaves that end of the name open, so the "_Metal" row covers every
  // object whose name ends that way, wherever it stands. A row applies to all the draws it
  // matches, not just the first.
  const struct {
    const char* what;
    std::string prefix, suffix;
    SurfacePattern pattern;
  } cases[] = {
      {"the hub's ground", "Hub", "_Ground", SurfacePattern::Gravel},
      {"the hub's booths and fences", "Hub", "_Wood", SurfacePattern::Wood},
      {"the big tops", "Outside", "_Canvas", SurfacePattern::Canvas},
      {"the booths' awnings", "Hub", "_Canvas", SurfacePattern::Canvas},
      {"the lamp posts", "", "_Metal", SurfacePattern::PaintedMetal},
      {"a door", "GREEN_DOOR", "", SurfacePattern::Wood},
      {"a padlock", "Green_Lock", "", SurfacePattern::PaintedMetal},
      {"the bulbs", "", "_GlowWarm", SurfacePattern::None},
      {"the prizes and wires", "", "_Paint", SurfacePattern::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int found = 0;
    for (const auto* list : {&lists.opaque, &lists.blended})
      for (const engine::draw::MeshDraw& d : *list) {
        // Draws are identified by their source object's name, so one without a source can't be
        // matched to a row.
        if (!d.source) continue;
        const std::string& name = d.source->name;
        if (!StartsWith(name, c.prefix) || !EndsWith(name, c.suffix)) continue;
        ++found;
        EXPECT_EQ(d.surface.pattern, c.pattern) << name;
        // The texture is checked as well as the pattern, since a draw could name the right pattern
        // and still carry another texture.
        EXPECT_EQ(d.surface.texture, platform::SurfacePatternTexture(c.pattern)) << name;
      }
    // Without this count, a row whose objects were renamed or out of view would pass with nothing
    // checked.
    EXPECT_GT(found, 0) << "drawn in this frame";
  }
}

INSTANTIATE_TEST_SUITE_P(BothLevels, CarnivalSurfaces, testing::Values(4, 5));

}  // namespace
