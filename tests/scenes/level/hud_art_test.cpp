// Each carried item's inventory icon is that item's own picture: mostly its own colour, and for a
// key a fob with its colour's symbol, so no two keys' fobs look alike.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/runner/runner.h"
#include "game/state/item_catalogue.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/level/level_layout.h"

namespace {

bool Near(const unsigned char* px, platform::Color c, int tolerance) {
  return std::abs(px[0] - int(c.r * 255)) <= tolerance &&
         std::abs(px[1] - int(c.g * 255)) <= tolerance &&
         std::abs(px[2] - int(c.b * 255)) <= tolerance && px[3] > 200;
}

// The cream of the symbols, in the fob's corner of the picture (its lower left quarter).
std::vector<bool> FobSymbol(const platform::Texture& t) {
  std::vector<bool> mask;
  for (int y = t.height / 2; y < t.height; ++y)
    for (int x = 0; x < t.width / 2; ++x) {
      const unsigned char* px = &t.rgba[(size_t(y) * size_t(t.width) + size_t(x)) * 4];
      mask.push_back(Near(px, {1.0f, 0.93f, 0.75f}, 20));
    }
  return mask;
}

TEST(InventoryIcons, EachKindShowsItsOwnPictureAndEachKeyItsColoursSymbol) {
  app::Runner r;
  r.Boot(4);
  std::vector<std::pair<std::string, std::vector<bool>>> fobs;
  for (const scenes::level::ItemSpec& spec : scenes::level::Items()) {
    const game::ItemInfo& item = game::Info(spec.kind);
    SCOPED_TRACE(item.icon);
    auto* image = r.Get(item.icon).GetComponent<platform::Image>();
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->sprite && image->sprite->texture) << "a picture, not a flat square";
    EXPECT_EQ(image->color, (platform::Color{1, 1, 1, 1})) << "drawn in the picture's colours";
    const platform::Texture& t = *image->sprite->texture;
    int own = 0;
    for (size_t i = 0; i < t.rgba.size(); i += 4)
      if (Near(&t.rgba[i], spec.color, 30)) ++own;
    EXPECT_GT(own, t.width * t.height / 20) << "the item's own colour";
    if (std::string(item.icon).find("Key_") != std::string::npos) {
      std::vector<bool> mask = FobSymbol(t);
      int cream = 0;
      for (bool b : mask) cream += b;
      EXPECT_GT(cream, int(mask.size()) / 50) << "a symbol on the fob";
      for (const auto& [other, seen] : fobs) {
        int differ = 0;
        for (size_t i = 0; i < mask.size(); ++i) differ += mask[i] != seen[i];
        EXPECT_GT(differ, cream / 5) << "the same fob symbol as " << other;
      }
      fobs.emplace_back(item.icon, mask);
    }
  }
  EXPECT_EQ(fobs.size(), 6u);
}

}  // namespace
