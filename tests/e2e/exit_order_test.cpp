// The five exit steps in any order: the escape comes from whichever of them is done last.
#include <gtest/gtest.h>

#include <vector>

#include "game/interaction/inventory_manager.h"
#include "game/state/save_keys.h"
#include "scenes/level/level_builder.h"
#include "tests/support/stand_and_look.h"

namespace {

using escape_test::Move;
using game::InventoryManager;
using game::ItemKind;
namespace keys = game::keys;

struct ExitStep {
  const char* tag;  // the tool or key the step needs
  ItemKind kind;
  const char* pickPrompt;
  Move use;
};

enum ExitMove { Up, Down, Code, White, Escape };
const ExitStep kSteps[] = {
    {"Hammer",
     ItemKind::Hammer,
     "HammerPickHand",
     {"Hammer_Plank_Up", {0, 0, 17.5f}, "Hammer_Plak_Up_Hand"}},
    {"Hammer",
     ItemKind::Hammer,
     "HammerPickHand",
     {"Hammer_Plank_Down", {0, 0, 17.5f}, "Hammer_Plak_Down_Hand"}},
    {"DoorCode", ItemKind::Code, "CodePickHand", {"Code_Board", {-3, 0, 17.5f}, "CodePlaceHand"}},
    {"whitekey",
     ItemKind::WhiteKey,
     "WhiteKeyHand",
     {"White_Lock", {0.6f, 0, 17.5f}, "WhiteLockHand"}},
    {"Wrench",
     ItemKind::Wrench,
     "WrenchPickHand",
     {"Escape_Board", {3, 0, 17.5f}, "Escape_BoardHand"}},
};

struct Order {
  const char* label;
  std::vector<ExitMove> steps;
};

const Order kOrders[] = {
    {"WhitePadlockLast", {Up, Down, Code, Escape, White}},
    {"EscapeBoardLast", {White, Code, Up, Down, Escape}},
    {"CodeLast", {Down, White, Escape, Up, Code}},
    {"UpperPlankLast", {Escape, White, Code, Down, Up}},
    {"LowerPlankLast", {Code, Up, Escape, White, Down}},
};

class ExitOrderTest : public ::testing::TestWithParam<Order> {
 protected:
  void SetUp() override {
    testing_support::ResetProcessFlags();
    // Everything before the exit wall is done: every barrier open, the water gun and the mallet
    // placed, so that the code note and the hammer are out.
    for (const char* key :
         {keys::Opened_Green_Lock, keys::Opened_Red_Lock, keys::Opened_Blue_Lock,
          keys::Opened_Orange_Lock, keys::Opened_Green_Door, keys::Opened_Red_Door,
          keys::Opened_Blue_Door, keys::Opened_Orange_Door, keys::Opened_Yellow_Door,
          keys::Placed_Plank, keys::CircusScreenBoardRepaired, keys::WaterGunPlaced,
          keys::Placed_Mallet})
      runner.prefs().SetInt(key, 1);
    runner.prefs().Save();
    runner.Boot(scenes::level::kThirdPersonIndex);
    ASSERT_NE(runner.scene().physics(), nullptr) << "the focus ray needs the physics world";
  }
  bool Active(const char* name) {
    platform::GameObject* g = runner.FindAny(name);
    return g && g->activeInHierarchy();
  }
  app::Runner runner;
  escape_test::Walker walker{runner};
};

TEST_P(ExitOrderTest, TheLastStepDoneEndsTheLevel) {
  const Order& order = GetParam();
  for (size_t i = 0; i < order.steps.size(); ++i) {
    const ExitStep& step = kSteps[order.steps[i]];
    if (!InventoryManager::Carried(step.kind)) {
      ASSERT_TRUE(walker.Take(step.tag, step.pickPrompt));
    }
    ASSERT_TRUE(walker.Play(step.use));
    if (i + 1 < order.steps.size()) {
      ASSERT_FALSE(Active("WinCanvas")) << "won after " << step.use.target;
      ASSERT_FALSE(InventoryManager::gameover_dozara);
    }
  }
  EXPECT_TRUE(Active("WinCanvas"));
  EXPECT_FALSE(Active("Exitdoor1"));
  EXPECT_FALSE(Active("Dozara"));
  EXPECT_FALSE(Active("Vudi"));
  EXPECT_EQ(walker.store().size(), 0u);
  // Only the white padlock's own check also takes the player out of the scene.
  EXPECT_EQ(Active("Player"), order.steps.back() != White);
}

INSTANTIATE_TEST_SUITE_P(AnyOrder, ExitOrderTest, ::testing::ValuesIn(kOrders),
                         [](const auto& p) { return std::string(p.param.label); });

}  // namespace
