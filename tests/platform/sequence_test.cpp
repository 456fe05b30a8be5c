#include <gtest/gtest.h>

#include "app/runner/runner.h"
#include "platform/scene.h"

namespace {

using platform::Scene;
using platform::Sequence;
using platform::WaitForFrame;
using platform::WaitForSeconds;

class Stepper : public platform::Behaviour<Stepper> {
 public:
  std::vector<std::pair<std::string, double>> marks;
  void Start() override { StartCoroutine(Run()); }
  Sequence Run() {
    marks.emplace_back("begin", engine().time().time());
    co_await WaitForSeconds(1.0f);
    marks.emplace_back("one", engine().time().time());
    co_await WaitForFrame{};
    marks.emplace_back("frame", engine().time().time());
    co_await WaitForSeconds(0.5f);
    marks.emplace_back("done", engine().time().time());
  }
};

struct Fixture : ::testing::Test {
  app::Runner r{app::Runner::FixtureOptions()};
  Stepper* stepper = nullptr;
  void SetUp() override {
    r.engine().scenes().Register(1, "fixture", [&](Scene& s) {
      stepper = s.CreateGameObject("stepper")->AddComponent<Stepper>();
    });
    r.Boot(1);
  }
};

TEST_F(Fixture, ASequenceRunsAtOnceToItsFirstWaitThenResumesInGameTime) {
  ASSERT_EQ(stepper->marks.size(), 1u);
  r.Seconds(0.9f);
  EXPECT_EQ(stepper->marks.size(), 1u);
  for (int i = 0; i < 20 && stepper->marks.size() < 2; ++i) r.Frames(1);
  ASSERT_EQ(stepper->marks.size(), 2u);
  EXPECT_GE(stepper->marks[1].second - stepper->marks[0].second, 1.0);
  EXPECT_LT(stepper->marks[1].second - stepper->marks[0].second, 1.0 + app::Runner::kFrame);
  r.Frames(1);
  ASSERT_EQ(stepper->marks.size(), 3u) << "a frame wait resumes on the very next frame";
  r.Seconds(0.6f);
  EXPECT_EQ(stepper->marks.size(), 4u);
  EXPECT_EQ(r.scene().runningSequences(), 0);
}

TEST_F(Fixture, TimeScaleZeroFreezesWaitsAndResumingContinuesThem) {
  r.Seconds(0.5f);
  r.engine().time().timeScale = 0;
  r.Seconds(30.0f);
  EXPECT_EQ(stepper->marks.size(), 1u) << "a paused game does not advance waits";
  r.engine().time().timeScale = 1;
  r.Seconds(0.4f);
  EXPECT_EQ(stepper->marks.size(), 1u);
  r.Seconds(0.2f);
  EXPECT_GE(stepper->marks.size(), 2u);
}

TEST_F(Fixture, DeactivatingTheObjectEndsItsSequences) {
  r.Find("stepper")->SetActive(false);
  r.Frames(1);
  EXPECT_EQ(r.scene().runningSequences(), 0);
  r.scene().FindAny("stepper")->SetActive(true);
  r.Seconds(2.0f);
  EXPECT_EQ(stepper->marks.size(), 1u) << "an ended sequence never resumes";
}

TEST_F(Fixture, DestroyingTheObjectEndsItsSequences) {
  r.scene().Destroy(r.Find("stepper"));
  r.Frames(1);
  EXPECT_EQ(r.scene().runningSequences(), 0);
}

}  // namespace

namespace {

struct Pending {
  bool done = false;
  bool IsDone() const { return done; }
};

class Awaiter : public platform::Behaviour<Awaiter> {
 public:
  Pending* pending = nullptr;
  bool resumed = false;
  void Start() override { StartCoroutine(Run()); }
  Sequence Run() {
    co_await *pending;
    resumed = true;
  }
};

TEST(Sequences, AnythingWithIsDoneCanBeAwaitedAndResumesOnTheFrameAfterItCompletes) {
  app::Runner r(app::Runner::FixtureOptions());
  Pending pending;
  Awaiter* a = nullptr;
  r.engine().scenes().Register(1, "fixture", [&](Scene& s) {
    a = s.CreateGameObject("a")->AddComponent<Awaiter>();
    a->pending = &pending;
  });
  r.Boot(1);
  r.Frames(10);
  EXPECT_FALSE(a->resumed);
  pending.done = true;
  r.Frames(1);
  EXPECT_TRUE(a->resumed);
}

TEST(Sequences, UnloadingTheSceneEndsItsSequencesWithoutResumingThem) {
  app::Runner r(app::Runner::FixtureOptions());
  Stepper* stepper = nullptr;
  r.engine().scenes().Register(1, "first", [&](Scene& s) {
    stepper = s.CreateGameObject("stepper")->AddComponent<Stepper>();
  });
  r.engine().scenes().Register(2, "second", [](Scene&) {});
  r.Boot(1);
  EXPECT_EQ(r.scene().runningSequences(), 1);
  r.engine().scenes().LoadScene(2);
  r.Seconds(3.0f);
  EXPECT_EQ(r.scene().runningSequences(), 0);
}

}  // namespace
