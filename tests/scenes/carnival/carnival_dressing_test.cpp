// The carnival's dressing over the level: what it adds never stands in the way of the rules'
// rays, each colour carries one symbol of its own, each item shows its colour, and the sounds
// are bound to the operations that play them.
#include "scenes/carnival/carnival_dressing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/chasers/dozara.h"
#include "game/chasers/ragdoll_activator.h"
#include "game/control/crouching_input.h"
#include "game/interaction/door.h"
#include "kit/movement_audio.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "scenes/carnival/carnival_layout.h"
#include "scenes/carnival/carnival_sounds.h"
#include "scenes/carnival/decor_kit.h"
#include "scenes/carnival/night_mood.h"
#include "scenes/carnival/ride_motion.h"
#include "scenes/gen/synth.h"
#include "scenes/level/level_layout.h"
#include "tests/support/level_session.h"
#include "tests/support/stand_and_look.h"

namespace {

using game::InventoryManager;
using level_test::LevelSession;
using platform::GameObject;
using platform::Vec3;

// The test parameter is the index of the level to boot. The suite is instantiated at the end of
// the file with the third-person and the first-person level, so a TEST_P here runs once in each
// and has to hold for both cameras.
class CarnivalTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // Flags such as InventoryManager::gameover_vudi are static and outlive the session that set
    // them. The reset comes before Boot so that a level does not start with a catch left over from
    // an earlier test.
    testing_support::ResetProcessFlags();
    s.Boot(GetParam());
  }
  // Names are not unique in a scene, so this returns all the matches, or an empty vector when
  // there are none. The scene keeps ownership, and the pointers must not be used after the scene
  // is reloaded.
  std::vector<GameObject*> Named(const std::string& name) {
    std::vector<GameObject*> out;
    for (auto& o : s.runner.scene().objects())
      if (o->name == name) out.push_back(o.get());
    return out;
  }
  // The symbol objects under `g` (itself included).
  static void Symbols(const GameObject& g, std::vector<const GameObject*>& out) {
    // rfind with start position 0 can match only at the beginning, so this is a prefix test:
    // "Symbol_X" counts, "My_Symbol_X" does not.
    if (g.name.rfind("Symbol_", 0) == 0) out.push_back(&g);
    // The walk goes depth first and appends to `out` without clearing it, so callers pass in an
    // empty vector. It also goes on below an object that is itself a symbol.
    for (platform::Transform* c : g.transform()->children()) Symbols(*c->gameObject(), out);
  }
  // GoogleTest makes a new fixture object for each test, so no scene, inventory or sound log is
  // carried from one test to the next.
  LevelSession s;
};

// ---- Rays ----

// Each thing the rules let the player act on, with a place the player may stand on the way to
// it: the focus ray from there shows its prompt.
const escape_test::Move kApproaches[] = {
    {"GreenKey", {-4, 0, -17.2f}, "GreenKeyHand"},
    {"Green_Lock", {-12.4f, 0, -5.8f}, "GreenLockHand"},
    {"GREEN_DOOR", {-13, 0, -6}, "GreenDoorHand", 0.8f},
    {"Plank", {-17, 0, -1.2f}, "PlankPickHand"},
    {"Plank_transparent", {-13.5f, 0, 3.8f}, "PlankPlaceHand"},
    {"RedKey", {-15, 0, 0.8f}, "RedKeyHand"},
    {"Mallet", {-11, 0, 9.8f}, "MalletPickHand"},
    {"Red_Lock", {-8.8f, 0, 2.6f}, "RedLockHand"},
    {"RED_DOOR", {-9, 0, 2}, "RedDoorHand", 0.8f},
    {"BlueKey", {0, 0, 1.8f}, "BlueKeyHand"},
    {"Mallet_Receiver", {3, 0, 6.3f}, "Mallet_Receiver_Hand"},
    {"Blue_Lock", {5.2f, 0, 2.6f}, "BlueLockHand"},
    {"BLUE_DOOR", {5, 0, 2}, "BlueDoorHand", 0.8f},
    {"Wrench", {16, 0, -0.2f}, "WrenchPickHand"},
    {"OrangeKey", {15, 0, -1.2f}, "OrangeKeyHand"},
    {"Circus_Board", {18, 0, 4}, "Circus_BoardHand"},
    {"WaterGun", {12, 0, 6.8f}, "WaterGunPickHand"},
    {"WaterGun_Stand_Detector", {16, 0, 12.3f}, "WaterGunPlaceHand"},
    {"Orange_Lock", {8.8f, 0, 14.6f}, "OrangeLockHand"},
    {"ORANGE_DOOR", {9, 0, 14}, "OrangeDoorHand", 0.8f},
    {"YellowKey", {4, 0, 14.8f}, "YellowKeyHand"},
    {"Escape_Board", {3, 0, 17.5f}, "Escape_BoardHand"},
    {"Code_Board", {-3, 0, 17.5f}, "CodePlaceHand"},
    {"Hammer_Plank_Up", {0, 0, 17.5f}, "Hammer_Plak_Up_Hand"},
    {"Hammer_Plank_Down", {0, 0, 17.5f}, "Hammer_Plak_Down_Hand"},
    {"White_Lock", {0.6f, 0, 17.5f}, "WhiteLockHand"},
    {"YELLOW_DOOR", {-5.5f, 0, 17}, "YellowDoorHand", 0.5f},
    {"WhiteKey", {-12, 0, 15.8f}, "WhiteKeyHand"},
};

// This test only turns the player to the target and reads the prompt. It taps nothing, so the
// table needs no order of play: the lock prompts are expected although no key has been picked up.
TEST_P(CarnivalTest, EveryThingTheRulesActOnGetsItsPromptFromItsApproach) {
  escape_test::Walker walker(s.runner);
  for (const escape_test::Move& m : kApproaches) {
    SCOPED_TRACE(m.target);
    GameObject* target = s.runner.Find(m.target);
    ASSERT_NE(target, nullptr);
    // The aim is the target's centre raised by the move's last number. The tall doors use it:
    // GREEN_DOOR is aimed at 0.8 above its centre.
    walker.Face(m.feet, testing_support::CentreOf(*target) + Vec3{0, m.aimUp, 0});
    EXPECT_TRUE(s.Active(m.prompt)) << m.prompt;
  }
}

// Everything the dressing added: on the decor layer, or under the carnival's root.
bool IsDecor(const GameObject& g) {
  // The walk starts at the object itself and climbs to the root, and one match on the way is
  // enough. A child left on another layer therefore still counts as decor when an ancestor is on
  // the decor layer or is named "Carnival".
  for (const platform::Transform* t = g.transform(); t; t = t->parent())
    if (t->gameObject()->layer == scenes::carnival::kDecorLayer ||
        t->gameObject()->name == "Carnival")
      return true;
  return false;
}

TEST_P(CarnivalTest, DecorHasNoCollidersAndTheFocusRayLooksThroughItsLayer) {
  int decor = 0;
  for (auto& o : s.runner.scene().objects()) {
    if (!IsDecor(*o)) continue;
    ++decor;
    EXPECT_TRUE(o->GetComponents<platform::Collider>().empty()) << o->name;
  }
  // Without this floor the loop above would pass on a scene in which nothing was recognised as
  // decor.
  EXPECT_GT(decor, 50);
  // The two masks read in opposite senses. The focus component's layerMask lists the layers its
  // ray skips, so the decor bit must be set. kHeadRoomMask goes straight to Raycast as the layers
  // to hit, so there the bit must be clear.
  EXPECT_NE(s.focus().layerMask & (1u << scenes::carnival::kDecorLayer), 0u);
  // A ray on the head-room probe's layers never reaches the decor layer either.
  EXPECT_EQ(game::kHeadRoomMask & (1u << scenes::carnival::kDecorLayer), 0u);
}

TEST_P(CarnivalTest, TheHeadRoomProbeFindsNoCeilingAnywhereInTheYard) {
  // There is no low ceiling in the level: a crouching player can stand up wherever he is.
  const Vec3 head{0, 1.4f, 0};
  // The grid runs from -19.5 to 19.5 in steps of 1 on both axes, which makes 40 x 40 = 1600 upward
  // rays. These values are exact in a float, so the last row and column are not lost to rounding.
  for (float x = -19.5f; x <= 19.5f; x += 1.0f)
    for (float z = -19.5f; z <= 19.5f; z += 1.0f) {
      // The hit is declared inside the loop so that a ray that meets nothing cannot show the
      // object found by the ray before it.
      platform::RaycastHit hit;
      const bool blocked =
          platform::physics::Raycast(s.runner.scene(), Vec3{x, 0, z} + head, {0, 1, 0}, &hit,
                                     game::kHeadRoom, game::kHeadRoomMask);
      // The streamed message is evaluated only when the expectation fails, and it can fail only
      // with a non-null hit object. That is why the name can be read there without a check of its
      // own.
      EXPECT_FALSE(blocked && hit.gameObject() && IsDecor(*hit.gameObject()))
          << x << ", " << z << ": " << hit.gameObject()->name;
      // The height compared is that of the object's own position, not of the point hit. An object
      // placed at 2 or lower is not reported by this line even if the ray meets it.
      EXPECT_FALSE(blocked && hit.gameObject() && hit.gameObject()->transform()->position().y > 2)
          << x << ", " << z << ": " << hit.gameObject()->name;
    }
}

// ---- Colours and symbols ----

struct Family {
  const char* colour;
  const char* key;                  // the key item's name
  std::vector<const char*> barred;  // its padlocks and door (or the yellow door's lock)
};
// White and Yellow list a lock but no door, which is why the count of things below leaves them
// out. A new row needs a symbol that no other row uses, since the number of distinct symbols is
// compared with the number of rows.
const Family kFamilies[] = {
    {"Green", "GreenKey", {"Green_Lock", "GREEN_DOOR"}},
    {"Red", "RedKey", {"Red_Lock", "RED_DOOR"}},
    {"Blue", "BlueKey", {"Blue_Lock", "BLUE_DOOR"}},
    {"Orange", "OrangeKey", {"Orange_Lock", "ORANGE_DOOR"}},
    {"White", "WhiteKey", {"White_Lock"}},
    {"Yellow", "YellowKey", {"YellowLock"}},
};

// Measures the mesh's own bounding box, without the transform's scale, and returns the middle one
// of its three sides. A plate of 0.2 x 0.01 x 0.15 sorts to 0.01, 0.15, 0.2 and gives 0.15, the
// shorter side of its face. An object with no mesh or no vertices gives 0 and so fails a minimum
// size.
float Extent(const GameObject& g) {
  auto* f = g.GetComponent<platform::MeshFilter>();
  if (!f || !f->mesh || f->mesh->vertices.empty()) return 0;
  // Both corners start at the first vertex, not at zero, so a mesh modelled away from its origin
  // is not measured as if it reached back to it.
  Vec3 lo = f->mesh->vertices[0], hi = lo;
  for (const Vec3& v : f->mesh->vertices) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  const Vec3 d = hi - lo;
  // The face of a plate: its two larger sides.
  float sides[] = {d.x, d.y, d.z};
  std::sort(std::begin(sides), std::end(sides));
  return sides[1];
}

TEST_P(CarnivalTest, EachColourCarriesOneSymbolOfItsOwnOnItsKeyPadlocksAndDoor) {
  std::map<std::string, std::string> symbolOf;  // colour -> symbol
  // Read from where the third-person camera may offer the prompt: a degree of view at least.
  const float readable = scenes::level::InteractDistance(false) * std::tan(platform::kDeg2Rad);
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(f.colour);
    // Gathers what must share the colour's symbol: the key in the world, the template it is copied
    // from, and the objects bearing the names of its locks and door.
    std::vector<GameObject*> things = Named(f.key);
    things.push_back(&s.Get(std::string(f.key) + "_Template"));
    for (const char* name : f.barred)
      for (GameObject* g : Named(name)) things.push_back(g);
    if (std::string(f.colour) != "White" && std::string(f.colour) != "Yellow") {
      // Four is one key, one template, one padlock and one door. A name that matched nothing would
      // otherwise drop out of the list unnoticed, since Named returns an empty vector for it.
      EXPECT_GE(things.size(), 4u);
    }
    for (GameObject* g : things) {
      std::vector<const GameObject*> marks;
      Symbols(*g, marks);
      ASSERT_FALSE(marks.empty()) << g->name << " carries no symbol";
      for (const GameObject* m : marks) {
        // The first symbol met for a colour becomes the expected one, and the later ones are
        // compared with it. No table of symbols is kept here, so changing a symbol consistently
        // needs no change to the test.
        if (symbolOf[f.colour].empty()) symbolOf[f.colour] = m->name;
        EXPECT_EQ(m->name, symbolOf[f.colour]) << g->name;
        EXPECT_GE(Extent(*m), readable) << g->name;
        auto* r = m->GetComponent<platform::MeshRenderer>();
        ASSERT_NE(r, nullptr);
        // An object that is inactive in the hierarchy is excused, because its symbol cannot be
        // active while the object is not. On an active object the symbol has to be drawn.
        EXPECT_TRUE(r->isActiveAndEnabled() || !g->activeInHierarchy()) << g->name;
      }
    }
  }
  std::set<std::string> distinct;
  for (auto& [colour, symbol] : symbolOf) distinct.insert(symbol);
  // Two colours sharing a symbol would collapse into one entry of the set, giving five instead of
  // six.
  EXPECT_EQ(distinct.size(), std::size(kFamilies));
}

TEST_P(CarnivalTest, ADoorsSymbolsGoWithTheDoorWhenItOpens) {
  // A padlock whose body is no longer kinematic is what lets the door open, so the test sets that
  // directly instead of fetching the key and using it on the lock.
  s.Get("Green_Lock").GetComponent<platform::Rigidbody>()->SetKinematic(false);
  escape_test::Walker walker(s.runner);
  walker.Face({-13, 0, -6}, testing_support::CentreOf(s.Get("GREEN_DOOR")) + Vec3{0, 0.8f, 0});
  ASSERT_TRUE(s.runner.Tap("GreenDoorHand"));
  std::vector<const GameObject*> marks;
  Symbols(s.Get("GREEN_DOOR"), marks);
  ASSERT_EQ(marks.size(), 2u);
  // The symbols are still found under the door after it opens, so the check is on the renderer's
  // own enabled flag. Merely deactivating the door object would leave that flag set and fail here.
  for (const GameObject* m : marks)
    EXPECT_FALSE(m->GetComponent<platform::MeshRenderer>()->enabled()) << "still drawn";
}

TEST_P(CarnivalTest, EveryItemIsModelledAndItsOwnRendererCarriesItsColour) {
  for (const scenes::level::ItemSpec& spec : scenes::level::Items()) {
    const auto o = s.inventory().ObjectsOf(spec.kind);
    SCOPED_TRACE(o.templ->name);
    // Cuts the nine characters of "_Template" to get the world object's name: "Mallet_Template"
    // becomes "Mallet". Each item's template has to keep that suffix, or the lookup below asks for
    // the wrong name.
    const std::string name = o.templ->name.substr(0, o.templ->name.size() - 9);
    // An item exists as three objects: the one lying in the world, the template and the one in the
    // hand. They are checked separately, so dressing only one of them is not enough.
    for (GameObject* g : {&s.Get(name), o.templ, o.hand}) {
      auto* r = g->GetComponent<platform::MeshRenderer>();
      auto* f = g->GetComponent<platform::MeshFilter>();
      ASSERT_NE(r, nullptr) << g->name;
      ASSERT_NE(f, nullptr) << g->name;
      EXPECT_EQ(r->material->color, spec.color) << g->name;
      EXPECT_NE(f->mesh->name, "Box") << g->name << " is still a block";
      EXPECT_GT(f->mesh->vertices.size(), 24u) << g->name;
    }
  }
}

// ---- Sounds ----

TEST_P(CarnivalTest, ALockedDoorRattlesAnOpenedPadlockDropsAndTheDoorThenOpens) {
  auto& audio = s.runner.audio();
  escape_test::Walker walker(s.runner);
  // The order of the moves is the point of the test. The key is taken first so that the lock can
  // be opened later, and the door is tried while the padlock still holds, so the same move on the
  // door first rattles it and afterwards opens it.
  ASSERT_TRUE(walker.Play({"GreenKey", {-4, 0, -17.2f}, "GreenKeyHand"}));
  EXPECT_EQ(audio.PlayCount("PickKeys"), 1);
  ASSERT_TRUE(walker.Play({"GREEN_DOOR", {-13, 0, -6}, "GreenDoorHand", 0.8f}));
  EXPECT_EQ(audio.PlayCount("DoorLocked"), 1);
  EXPECT_EQ(audio.PlayCount("DoorOpen"), 0);
  ASSERT_TRUE(walker.Play({"Green_Lock", {-12.4f, 0, -5.8f}, "GreenLockHand"}));
  EXPECT_EQ(audio.PlayCount("PadlockDrop"), 1);
  ASSERT_TRUE(walker.Play({"GREEN_DOOR", {-13, 0, -6}, "GreenDoorHand", 0.8f}));
  EXPECT_EQ(audio.PlayCount("DoorOpen"), 1);
  // PlayCount is a running total, so DoorLocked staying at 1 shows that the successful try did not
  // rattle as well.
  EXPECT_EQ(audio.PlayCount("DoorLocked"), 1);
}

TEST_P(CarnivalTest, APickSoundsButADropARestoreAndACatchsDropSoundNothing) {
  auto& audio = s.runner.audio();
  // Stood next to things and turned to them through the camera rig, as a player would.
  escape_test::Walker walker(s.runner);
  ASSERT_TRUE(walker.Take("Plank", "PlankPickHand"));
  EXPECT_EQ(audio.PlayCount("PickPlank"), 1);
  // The length of the whole log is compared, not the count of one clip, so a sound of any name
  // played by the drop would be noticed.
  const size_t afterPick = audio.played.size();
  ASSERT_TRUE(s.runner.Tap("Plank_DropHand"));
  s.runner.Frames(2);
  EXPECT_EQ(audio.played.size(), afterPick) << audio.played.back().clip;

  // Carried into a catch: DropEverything copies it to the feet, silently.
  ASSERT_TRUE(walker.Take("Plank", "PlankPickHand"));
  // Taken after the second pickup, so that pickup's own sound is already in the log and only what
  // DropEverything adds would change the length.
  const size_t beforeDrop = audio.played.size();
  s.inventory().DropEverything();
  s.runner.Frames(1);
  EXPECT_EQ(audio.played.size(), beforeDrop);

  // The level rebuilt from the store puts the plank back without a sound of the pickup kind.
  s.runner.engine().scenes().LoadScene(GetParam());
  s.runner.Frames(3);
  // The log carries on across the reload. The plank was taken twice above, so its total must still
  // be 2; a third would mean that restoring it played the pickup sound. Keys and tools were not
  // picked up in this test and stay at 0.
  for (const char* pick : {"PickKeys", "PickPlank", "PickWrench"})
    EXPECT_EQ(audio.PlayCount(pick), pick == std::string("PickPlank") ? 2 : 0) << pick;
}

TEST_P(CarnivalTest, EveryUseOperationsSourceCarriesTheCarnivalsClipForIt) {
  InventoryManager& im = s.inventory();
  const scenes::carnival::CarnivalSounds& c = scenes::carnival::Sounds();
  struct Bound {
    const char* what;
    platform::AudioSource* source;
    scenes::carnival::Clip clip;
  };
  const Bound bound[] = {
      {"pick a key", im.PickKeys, c.pickKeys},
      {"pick the plank", im.PickPlank, c.pickPlank},
      {"pick a tool", im.PickWrench, c.pickTool},
      {"place the plank", im.PlacePlank, c.placePlank},
      {"repair a board", im.RepairBoard, c.repairBoard},
      {"place the water gun", im.WaterGun_Win, c.waterGunPlaced},
      {"enter the code", im.DoorCodeOpen, c.codeAccepted},
      {"ring the striker", im.Mallet_Win, c.malletBell},
      {"break a nailed plank", im.HammerSound, c.plankBreak},
      {"escape", im.WinMusic, c.winFanfare},
      {"a catch", s.Get("Jumpscare").GetComponent<platform::AudioSource>(), c.catchSting},
  };
  for (const Bound& b : bound) {
    ASSERT_NE(b.source, nullptr) << b.what;
    // Clips are held by shared pointer, so equality means the very same clip object; another clip
    // with the same name or samples would not pass.
    EXPECT_EQ(b.source->clip, b.clip) << b.what;
  }
  // Doors keep their two clips in fields of their own and not on an AudioSource, so they cannot be
  // rows of the table above.
  s.runner.scene().ForEachComponent<game::Door>([&](game::Door& d) {
    EXPECT_EQ(d.locked_Sfx, c.doorLocked) << d.gameObject()->name;
    EXPECT_EQ(d.open_Sfx, c.doorOpen) << d.gameObject()->name;
  });
}

TEST_P(CarnivalTest, DozarasArrivalStingsOnceAndTurnsTheNightColder) {
  auto& audio = s.runner.audio();
  auto* settings = s.runner.scene().FindComponent<platform::RenderSettings>();
  ASSERT_NE(settings, nullptr);
  // The ambient colour is copied by value before Dozara is activated, because `settings` is the
  // live object whose values change during the test.
  const platform::Color calm = settings->ambient;
  EXPECT_EQ(calm, scenes::carnival::CalmNight().ambient);
  s.runner.Frames(10);
  EXPECT_EQ(audio.PlayCount("DozaraArrival"), 0);
  s.Get("Dozara").SetActive(true);
  s.runner.Frames(1);
  EXPECT_EQ(audio.PlayCount("DozaraArrival"), 1);
  // The fog closes in over a few seconds, not at a stroke: half way it stands between the two.
  const float calmFog = scenes::carnival::CalmNight().fogDensity;
  const float thickFog = scenes::carnival::DozaraNight().fogDensity;
  EXPECT_GT(thickFog, calmFog * 1.5f) << "the fog thickens visibly once Dozara is out";
  // The runner steps 60 frames a second, so this is about 1.5 seconds after the arrival. Both
  // comparisons are strict: a fog that had not begun to change, or had already finished, would
  // fail.
  s.runner.Frames(90);
  EXPECT_GT(settings->fogDensity, calmFog);
  EXPECT_LT(settings->fogDensity, thickFog);
  // Four more seconds bring the total to about 5.5. The equalities that follow are exact, so the
  // blend has to land on its target values and not just creep towards them.
  s.runner.Frames(4 * 60);
  EXPECT_EQ(settings->ambient, scenes::carnival::DozaraNight().ambient);
  EXPECT_EQ(settings->fogDensity, scenes::carnival::DozaraNight().fogDensity);
  EXPECT_EQ(audio.PlayCount("DozaraArrival"), 1);
}

TEST_P(CarnivalTest, ChasersStepAndBreatheInTheWorldAndFallSilentOnACatch) {
  for (const char* name : {"Vudi", "Dozara"}) {
    SCOPED_TRACE(name);
    GameObject& chaser = s.Get(name);
    // The chaser's own source stays its chase music, spatial too.
    auto* music = chaser.GetComponent<platform::AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(music->spatialBlend, 1.0f);
    // A chaser has three sources on three objects: the chase music on itself, the steps on its
    // "model" child and the breath on an object named after it with "_Breath". Renaming any of
    // these objects breaks the lookups here.
    auto* steps =
        chaser.transform()->Find("model")->gameObject()->GetComponent<platform::AudioSource>();
    auto* breath = s.Get(std::string(name) + "_Breath").GetComponent<platform::AudioSource>();
    ASSERT_NE(steps, nullptr);
    ASSERT_NE(breath, nullptr);
    EXPECT_EQ(steps->spatialBlend, 1.0f);
    EXPECT_EQ(breath->spatialBlend, 1.0f);
    EXPECT_TRUE(breath->loop);
  }
  // Dozara is activated so that both chasers are out before the catch. Vudi's breath is then
  // required to be playing, without which the silence checked at the end would prove nothing.
  s.Get("Dozara").SetActive(true);
  s.runner.Frames(2);
  auto* vudiBreath = s.Get("Vudi_Breath").GetComponent<platform::AudioSource>();
  EXPECT_TRUE(vudiBreath->isPlaying());
  // Only Vudi's flag is raised, yet the steps and breath of both chasers must be switched off one
  // frame later. The flag is static and is left set, so the next test relies on the reset in
  // SetUp.
  InventoryManager::gameover_vudi = true;  // what a catch raises first
  s.runner.Frames(1);
  for (const char* name : {"Vudi", "Dozara"}) {
    EXPECT_FALSE(
        s.Get(std::string(name) + "_Breath").GetComponent<platform::AudioSource>()->enabled());
    EXPECT_FALSE(s.Get(name)
                     .transform()
                     ->Find("model")
                     ->gameObject()
                     ->GetComponent<platform::AudioSource>()
                     ->enabled());
  }
  EXPECT_FALSE(vudiBreath->isPlaying());
}

TEST_P(CarnivalTest, NothingButTheTwoStingsIsLouderThanTheChaseMusic) {
  float music = 0;
  for (const char* name : {"Vudi", "Dozara"}) {
    auto* m = s.Get(name).GetComponent<platform::AudioSource>();
    // Loudness is the clip's peak sample times its source's volume: a peak of 0.8 at volume 0.5
    // counts as 0.4. The louder of the two chasers sets the limit for everything else.
    music = std::max(music, scenes::gen::Peak(*m->clip) * m->volume);
  }
  ASSERT_GT(music, 0.0f);
  const std::set<std::string> stings = {"DozaraArrival", "jumpscare"};
  int checked = 0;
  // Null clips and the two stings are skipped without being counted. The chase music passes
  // through here too and meets its own limit, so the comparison allows equality and a small
  // rounding margin.
  auto check = [&](const std::shared_ptr<const platform::AudioClip>& clip, float volume) {
    if (!clip || stings.count(clip->name)) return;
    ++checked;
    EXPECT_LE(scenes::gen::Peak(*clip) * volume, music + 1e-3f) << clip->name;
  };
  s.runner.scene().ForEachComponent<platform::AudioSource>(
      [&](platform::AudioSource& a) { check(a.clip, a.volume); });
  s.runner.scene().ForEachComponent<game::Door>([&](game::Door& d) {
    // Door clips have no AudioSource to take a volume from here, so they are measured at full
    // volume, 1.
    check(d.locked_Sfx, 1);
    check(d.open_Sfx, 1);
  });
  auto* steps = s.runner.scene().FindComponent<kit::MovementAudio>();
  ASSERT_NE(steps, nullptr);
  // The random part is added at its upper end, so the limit holds for the loudest step that can
  // occur: a volume of 0.2 with a range of 0.1 is checked as 0.3.
  const float loudestStep = steps->audioClipVolume + steps->randomVolumeRange;
  for (const auto& clip : steps->footstepClips) check(clip, loudestStep);
  check(steps->jumpClip, steps->audioClipVolume);
  check(steps->landClip, steps->audioClipVolume);
  // Guards against a pass in which hardly any clip was bound and the limit was tested on next to
  // nothing.
  EXPECT_GT(checked, 20);
  // The exemption goes by clip name, so each exempt name must belong to a clip that some source
  // carries. A renamed sting would otherwise leave a dead entry in the set.
  for (const std::string& sting : stings) {
    bool bound = false;
    s.runner.scene().ForEachComponent<platform::AudioSource>(
        [&](platform::AudioSource& a) { bound = bound || (a.clip && a.clip->name == sting); });
    EXPECT_TRUE(bound) << sting;
  }
}

// ---- The catch ----

TEST(CarnivalRagdollTest, TheAvatarStandsAloneUntilTheRagdollOfTheCatchTakesItsPlace) {
  // This is a plain TEST without the fixture, because it concerns the third-person avatar only. It
  // therefore has to reset the flags and boot the level itself, in the same order as SetUp.
  testing_support::ResetProcessFlags();
  LevelSession s;
  s.Boot(scenes::level::kThirdPersonIndex);
  auto& ragdoll = s.One<game::RagdollActivator>();
  ASSERT_FALSE(ragdoll.Ragdoll_Parts.empty());
  // The renderers are collected once, before the ragdoll is activated, so the same pointers are
  // examined on both sides of the change.
  std::vector<platform::MeshRenderer*> body;
  for (auto& o : s.runner.scene().objects())
    if (o->transform()->IsChildOf(s.Get("Avatar_Body").transform()))
      if (auto* r = o->GetComponent<platform::MeshRenderer>()) body.push_back(r);
  ASSERT_FALSE(body.empty());
  auto drawn = [](platform::GameObject* g) {
    return g->GetComponent<platform::MeshRenderer>()->isActiveAndEnabled();
  };
  for (GameObject* part : ragdoll.Ragdoll_Parts) EXPECT_FALSE(drawn(part)) << part->name;
  for (auto* r : body) EXPECT_TRUE(r->isActiveAndEnabled()) << r->gameObject()->name;

  ragdoll.ActivateRagdoll();
  // One frame is all the swap is given: by then all the ragdoll parts must be drawn and no part of
  // the avatar's body, so the two are not left standing together.
  s.runner.Frames(1);
  for (GameObject* part : ragdoll.Ragdoll_Parts) EXPECT_TRUE(drawn(part)) << part->name;
  for (auto* r : body) EXPECT_FALSE(r->isActiveAndEnabled()) << r->gameObject()->name;
}

// ---- Light and rides ----

TEST_P(CarnivalTest, TheNightHasAMoonFogAndLampsInEveryArea) {
  int moons = 0;
  std::map<std::string, int> lamps;
  s.runner.scene().ForEachComponent<platform::Light>([&](platform::Light& l) {
    if (l.type == platform::LightType::Directional) {
      ++moons;
      return;
    }
    // Lights that are not directional are counted under the area their position falls in. An area
    // without a lamp has no entry, and the lookup below then creates one with 0, which fails the
    // minimum of 1.
    ++lamps[scenes::carnival::AreaAt(l.transform()->position())];
  });
  EXPECT_EQ(moons, 1);
  for (const scenes::carnival::Area& a : scenes::carnival::Areas())
    EXPECT_GE(lamps[a.name], 1) << a.name;
  auto* settings = s.runner.scene().FindComponent<platform::RenderSettings>();
  ASSERT_NE(settings, nullptr);
  EXPECT_GT(settings->fogDensity, 0.0f);
}

TEST_P(CarnivalTest, TheFerrisWheelTurnsAndItsCarsHangLevel) {
  auto* wheel = s.runner.scene().FindComponent<scenes::carnival::FerrisWheelMotion>();
  ASSERT_NE(wheel, nullptr);
  ASSERT_FALSE(wheel->cars.empty());
  const float before = wheel->angle();
  const Vec3 carBefore = wheel->cars[0]->position();
  s.runner.Frames(60);
  // Sixty frames are one second, so the angle should grow by degreesPerSecond; half a degree is
  // allowed for the frame steps.
  EXPECT_NEAR(wheel->angle() - before, wheel->degreesPerSecond * 1.0f, 0.5f);
  EXPECT_GT((wheel->cars[0]->position() - carBefore).Magnitude(), 0.5f);
  for (platform::Transform* car : wheel->cars) {
    // Level means aligned with the ride's fixed root, not with the turning `wheel` transform. Cars
    // that merely rode along as children of the wheel would tilt with it and fail.
    EXPECT_LT(platform::Quat::Angle(car->rotation(), wheel->transform()->rotation()), 0.01f);
    const Vec3 hub = wheel->wheel->position();
    // The cars must keep to the circle: however far the wheel has turned, each stays one radius
    // from the hub.
    EXPECT_NEAR((car->position() - hub).Magnitude(), wheel->radius, 1e-3f);
  }
}

// Runs the CarnivalTest cases in both levels. CarnivalRagdollTest is not part of this suite and
// runs once.
INSTANTIATE_TEST_SUITE_P(BothLevels, CarnivalTest,
                         ::testing::Values(scenes::level::kThirdPersonIndex,
                                           scenes::level::kFirstPersonIndex));

}  // namespace
