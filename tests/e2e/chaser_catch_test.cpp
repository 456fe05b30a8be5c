// A catch in the real level, from the chase on the navigation mesh to the restarted level.
#include <gtest/gtest.h>

#include "../support/level_session.h"
#include "game/chasers/look_at_target.h"
#include "game/chasers/ragdoll_activator.h"
#include "kit/walker_controller.h"
#include "platform/animator.h"
#include "platform/physics.h"
#include "scenes/level/level_layout.h"
#include "tests/support/process_flags.h"

namespace {

using game::InventoryManager;
using platform::GameObject;
using platform::Vec3;

// One chase: the level to boot, who hunts, and where the player waits. `flag` points at the static
// flag which that chaser's catch raises, so one test body can watch either.
struct Catch {
  int level;
  const char* chaser;
  Vec3 standAt;  // inside the chaser's room, so no shut door lies between them
  bool* flag;
  const char* name;
};
const Catch kCatches[] = {
    {scenes::level::kThirdPersonIndex,
     "Vudi",
     {15, 0, 4},
     &InventoryManager::gameover_vudi,
     "ThirdPersonByVudi"},
    {scenes::level::kFirstPersonIndex,
     "Dozara",
     {-15, 0, 4},
     &InventoryManager::gameover_dozara,
     "FirstPersonByDozara"},
};

class LevelCatch : public ::testing::TestWithParam<Catch> {
 protected:
  // The flags are static and outlive a test, so they are reset before the level is booted.
  // BotSpeed also goes into the store ahead of the boot.
  void SetUp() override {
    testing_support::ResetProcessFlags();
    s.runner.prefs().SetFloat("BotSpeed", 3.0f);
    s.Boot(GetParam().level);
  }
  level_test::LevelSession s;
};

// Follows a catch along its timeline: the chase, the dropped wrench and frozen player at once, the
// attack by 0.55 s, the view's own ending by 1.05 s, and the restarted level by 5.55 s. The waits
// add up, so changing one moves the later checks too.
TEST_P(LevelCatch, TheChaserRunsThePlayerDownAndTheLevelStartsAgainOneLifeShorter) {
  const Catch& c = GetParam();
  ASSERT_EQ(s.store().GetInt("Lifes"), 5);
  ASSERT_TRUE(s.Take("Wrench", "WrenchPickHand"));
  ASSERT_TRUE(InventoryManager::has_wrench);
  s.StandAt(c.standAt);
  GameObject* chaser = nullptr;
  // At most 3600 frames, a minute at 60 a second, so a chaser that gets stuck fails the test
  // instead of hanging it. The chaser is looked up until it is found, since it need not be there
  // on the first frame.
  for (int i = 0; i < 60 * 60 && !*c.flag; ++i) {
    s.runner.Frames(1);
    if (!chaser) chaser = s.runner.Find(c.chaser);
  }
  ASSERT_TRUE(*c.flag) << c.chaser << " never caught the player";
  ASSERT_NE(chaser, nullptr);
  // The name is wrapped in `std::string` because comparing two `const char*` would compare
  // addresses. More than 3 units from its post means the chaser walked, rather than the player
  // having been put within reach.
  EXPECT_GT(Distance(chaser->transform()->position(), c.chaser == std::string("Vudi")
                                                          ? scenes::level::VudiPost()
                                                          : scenes::level::DozaraPost()),
            3.0f)
      << "it walked to the player";

  // The carried wrench lies at the avatar's feet, and its place is saved.
  EXPECT_FALSE(InventoryManager::has_wrench);
  const Vec3 feet = s.Feet();
  // Read now, before the restart, and kept to compare with where the wrench lies in the new level.
  const Vec3 saved{s.store().GetFloat("wrench_key_x"), s.store().GetFloat("wrench_key_y"),
                   s.store().GetFloat("wrench_key_z")};
  EXPECT_NEAR(Distance(saved, feet), 0.0f, 0.05f);
  auto& walker = *s.runner.Get("Player").GetComponent<kit::WalkerController>();
  // Both speeds are zero from the moment of the catch, so the player can neither walk nor jump
  // away while the scene plays out.
  EXPECT_EQ(walker.movementSpeed, 0.0f);
  EXPECT_EQ(walker.jumpSpeed, 0.0f);

  auto* body = chaser->transform()->Find("model")->gameObject()->GetComponent<platform::Animator>();
  s.runner.Seconds(0.55f);
  EXPECT_EQ(body->TriggerCount("attack"), 1);
  s.runner.Seconds(0.5f);  // 1.05 s
  // The ending differs by view: in third person the avatar's body parts stop being kinematic and
  // fall under physics, while in first person a flag on the `LookAtTarget` is checked.
  if (c.level == scenes::level::kThirdPersonIndex) {
    auto& ragdoll = *s.runner.Get("Player").GetComponent<game::RagdollActivator>();
    ASSERT_FALSE(ragdoll.Ragdoll_Parts.empty());
    EXPECT_FALSE(ragdoll.Ragdoll_Parts[0]->GetComponent<platform::Rigidbody>()->isKinematic());
  } else {
    EXPECT_TRUE(s.One<game::LookAtTarget>().ok2);
  }
  s.runner.Seconds(4.5f);  // 5.55 s
  EXPECT_EQ(s.store().GetInt("Lifes"), 4);

  // The level again, with the wrench where it fell.
  EXPECT_FALSE(*c.flag);
  EXPECT_FALSE(InventoryManager::has_wrench);
  bool found = false;
  // Several objects may carry the tag, so the search accepts one that is active and within 0.05 of
  // the saved place.
  for (GameObject* w : s.Tagged("Wrench"))
    found =
        found || (w->activeInHierarchy() && Distance(w->transform()->position(), saved) < 0.05f);
  EXPECT_TRUE(found) << "the dropped wrench is back where it fell";
  EXPECT_EQ(s.runner.adverts().interstitials, 1);
}

INSTANTIATE_TEST_SUITE_P(BothLevels, LevelCatch, ::testing::ValuesIn(kCatches),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
