/*
 * Checks three parts of the intro: a caption typed letter by letter, a trigger zone that reports
 * one entry, and a cop who walks to a target. Each test boots its own small scene through the
 * runner, keeps pointers that the builder callback fills, then advances time and reads the state.
 * Times are chosen a little before and after each expected change, so that both a change too early
 * and one too late fail.
 */
#include "intro/type_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/runner/runner.h"
#include "intro/entry_zone.h"
#include "intro/intro_cop.h"
#include "platform/animator.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/blockout.h"
#include "tests/game/fixture_scene.h"

namespace {

using platform::GameObject;
using platform::Scene;
using platform::Vec3;

struct Caption {
  intro::ThirdTypeWriter* writer = nullptr;
  platform::Text* text = nullptr;
  GameObject* box = nullptr;
};

// Builds a typewriter with its text and a hidden box, so that a test can see StartEntry show the
// box. The default delay is a tenth of a second.
Caption MakeCaption(Scene& scene, const std::string& name, const std::string& fullText,
                    float delay = 0.1f) {
  Caption c;
  c.box = testing_support::Make(scene, name + "_Box", false);
  c.text = testing_support::Make(scene, name + "_Text")->AddComponent<platform::Text>();
  c.writer = testing_support::Make(scene, name)->AddComponent<intro::ThirdTypeWriter>();
  c.writer->fullText = fullText;
  c.writer->delay = delay;
  c.writer->objective_txt = c.text;
  c.writer->Text = c.box;
  // A marker the typewriter never types here: if it is still there, the text was not written at
  // all.
  c.text->text = "untouched";
  return c;
}

// Every distinct state the caption showed, in order, with the game time it first appeared.
struct Watch {
  std::vector<std::string> states;
  std::vector<double> times;
  void Look(app::Runner& r, const platform::Text& text) {
    // Compares with the latest state only, so a text that came back later would be recorded again.
    // States and times grow together and share their indices.
    if (states.empty() || states.back() != text.text) {
      states.push_back(text.text);
      times.push_back(r.engine().time().time());
    }
  }
};

TEST(TypeWriter, ACaptionOfNCharactersShowsNStatesAndNeverItsLastCharacter) {
  app::Runner r(app::Runner::FixtureOptions());
  Caption c;
  testing_support::BootFixture(r, [&](Scene& s) { c = MakeCaption(s, "Caption", "abcd"); });
  // Taken after the boot, which already runs time of its own.
  const double begun = r.engine().time().time();
  c.writer->StartEntry();
  EXPECT_TRUE(c.box->activeSelf());
  Watch watch;
  for (int frame = 0; frame < 6 * 60; ++frame) {
    // The first look comes before any frame, so the empty state must be written by StartEntry
    // itself; otherwise the marker text would head the list.
    watch.Look(r, *c.text);
    r.Frames(1);
  }
  // Four characters give four states, of lengths zero to three. The loop runs well past the hiding
  // of the box, so a late full text would show up too.
  EXPECT_EQ(watch.states, (std::vector<std::string>{"", "a", "ab", "abc"}));
  // One step every `delay` of game time: the k-th state shows about k * 0.1 s after the start.
  for (size_t k = 1; k < watch.times.size(); ++k)
    EXPECT_NEAR(watch.times[k] - begun, 0.1 * double(k), 1.5 * app::Runner::kFrame) << k;
}

TEST(TypeWriter, ItHidesItsCaptionFourSecondsAfterTheLoopAndTypesInGameTime) {
  app::Runner r(app::Runner::FixtureOptions());
  Caption c;
  testing_support::BootFixture(r, [&](Scene& s) { c = MakeCaption(s, "Caption", "hello"); });
  c.writer->StartEntry();
  // Two steps have passed at 0.25 s, and the third is due at 0.3 s.
  r.Seconds(0.25f);
  const std::string frozenAt = c.text->text;
  r.engine().time().timeScale = 0;
  // Ten seconds of real time would be enough to finish typing and hide the box, so nothing may
  // change while game time stands still.
  r.Seconds(10);
  EXPECT_EQ(c.text->text, frozenAt);
  EXPECT_TRUE(c.box->activeSelf());
  r.engine().time().timeScale = 1;
  // Five steps of 0.1 s, then four seconds, then the box goes.
  r.Seconds(0.5f - 0.25f + 3.8f);
  // Game time is now 4.3 s, and the box is due to go at 0.5 + 4 = 4.5 s.
  EXPECT_TRUE(c.box->activeSelf());
  EXPECT_EQ(c.text->text, "hell");
  // This brings game time to 4.7 s, just past the limit.
  r.Seconds(0.4f);
  EXPECT_FALSE(c.box->activeSelf());
}

TEST(TypeWriter, AnEmptyCaptionSkipsTheLoopAndLeavesTheTextAlone) {
  app::Runner r(app::Runner::FixtureOptions());
  Caption c;
  testing_support::BootFixture(r, [&](Scene& s) { c = MakeCaption(s, "Caption", ""); });
  c.writer->StartEntry();
  // Without a loop the four seconds start at once: the box is still up at 3.9 s and gone at 4.1 s.
  r.Seconds(3.9f);
  EXPECT_TRUE(c.box->activeSelf());
  EXPECT_EQ(c.text->text, "untouched");
  r.Seconds(0.2f);
  EXPECT_FALSE(c.box->activeSelf());
}

TEST(TypeWriter, ADelaySetOnOneTypewriterChangesThatOneOnly) {
  app::Runner r(app::Runner::FixtureOptions());
  Caption quick, slow;
  testing_support::BootFixture(r, [&](Scene& s) {
    quick = MakeCaption(s, "Quick", "abcdef");
    slow = MakeCaption(s, "Slow", "abcdef", 0.3f);
  });
  quick.writer->StartEntry();
  slow.writer->StartEntry();
  // At 0.35 s the quick one has made three steps of 0.1 s and the slow one a single step of 0.3 s.
  r.Seconds(0.35f);
  EXPECT_EQ(quick.text->text, "abc");
  EXPECT_EQ(slow.text->text, "a");
}

TEST(EntryZone, OnlyTheFirstReportOfTheTaggedBodyCounts) {
  app::Runner r(app::Runner::FixtureOptions());
  intro::EntryZone* zone = nullptr;
  GameObject* walker = nullptr;
  int entries = 0;
  testing_support::BootFixture(r, [&](Scene& s) {
    GameObject* z = testing_support::Make(s, "Zone");
    auto* box = z->AddComponent<platform::BoxCollider>();
    box->SetSize({2, 2, 2});
    box->SetTrigger(true);
    zone = z->AddComponent<intro::EntryZone>();
    zone->tagFilter = "IntroCop";
    zone->onFirstEntry.AddListener([&] { ++entries; });
    // Left at the origin, inside the zone from the start, but without the tag.
    GameObject* stranger = testing_support::Make(s, "Stranger");
    stranger->AddComponent<platform::SphereCollider>();
    walker = testing_support::Make(s, "Walker");
    walker->tag = "IntroCop";
    walker->AddComponent<platform::SphereCollider>();
    // Outside the box, which reaches one unit from the origin on each side, so the test decides
    // when he enters.
    walker->transform()->SetPosition({10, 0, 0});
  });
  r.Seconds(1);
  EXPECT_EQ(entries, 0) << "another body in the zone does not count";
  walker->transform()->SetPosition({0, 0, 0});
  // He stays two seconds, then leaves and enters again: neither staying nor coming back may raise
  // the count.
  r.Seconds(2);
  walker->transform()->SetPosition({10, 0, 0});
  r.Seconds(0.5f);
  walker->transform()->SetPosition({0, 0, 0});
  r.Seconds(1);
  EXPECT_EQ(entries, 1);
}

// A flat yard with the cop at the origin and his target straight ahead along z, so the distance
// walked is just his z.
struct CopYard {
  app::Runner r{app::Runner::FixtureOptions()};
  intro::IntroCop* cop = nullptr;
  GameObject* target = nullptr;
  explicit CopYard(float targetDistance) {
    testing_support::BootFixture(r, [&](Scene& s) {
      GameObject* ground =
          scenes::MakeBox(s, "Ground", {0, -0.5f, 0}, {40, 1, 40}, {0.2f, 0.2f, 0.2f}, true);
      // Marks the ground for the navigation mesh, which the cop's agent needs to walk on.
      ground->AddComponent<platform::NavMeshStatic>();
      GameObject* g = testing_support::Make(s, "Cop");
      g->AddComponent<platform::NavMeshAgent>()->speed = 2.5f;
      g->AddComponent<platform::Animator>();
      cop = g->AddComponent<intro::IntroCop>();
      target = testing_support::Make(s, "Target");
      target->transform()->SetPosition({0, 0, targetDistance});
      cop->Target = target->transform();
    });
  }
  float Walked() const { return cop->transform()->position().z; }
  float Speed() const {
    return cop->gameObject()->GetComponent<platform::Animator>()->GetFloat("Speed");
  }
};

TEST(IntroCop, ItTakesItsOwnAgentAndStaysPutUntilLetsGo) {
  CopYard yard(10);
  EXPECT_EQ(yard.cop->Mob, yard.cop->gameObject()->GetComponent<platform::NavMeshAgent>());
  yard.r.Seconds(3);
  EXPECT_NEAR(yard.Walked(), 0, 0.01f);
  EXPECT_EQ(yard.Speed(), 0.0f);
}

TEST(IntroCop, ATargetAtOrBeyondTheRunDistanceKeepsItStill) {
  // The target is ten away: a run distance of exactly ten and one of nine both keep him still, so
  // the distance must be strictly less than the limit.
  for (float run : {10.0f, 9.0f}) {
    CopYard yard(10);
    yard.cop->MobDistanceRun = run;
    yard.cop->letsgo = true;
    yard.r.Seconds(3);
    EXPECT_NEAR(yard.Walked(), 0, 0.01f) << run;
  }
}

TEST(IntroCop, OnceAllowedItWalksToTheTargetAndItsSpeedFollowsTheAgent) {
  CopYard yard(10);
  // Just over the ten units to the target, so he is near enough to set off.
  yard.cop->MobDistanceRun = 10.5f;
  yard.cop->letsgo = true;
  yard.r.Seconds(2);
  EXPECT_GT(yard.Walked(), 1.0f);
  EXPECT_GT(yard.cop->Mob->velocity().Magnitude(), 1.0f);
  // The animator gets a fixed 0.2 while he moves, not the agent's velocity, which is above one
  // here.
  EXPECT_EQ(yard.Speed(), 0.2f);
  // At a speed of 2.5 the ten units take about four seconds, so he has long arrived and the
  // animator's value is back at zero.
  yard.r.Seconds(10);
  EXPECT_NEAR(yard.Walked(), 10, 0.6f);
  EXPECT_EQ(yard.Speed(), 0.0f);
}

}  // namespace
