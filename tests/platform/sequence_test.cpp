/*
 * Drives sequences frame by frame through a Runner and checks when each wait resumes and what ends
 * a sequence early. A test registers a scene builder under an index, boots that index, then steps
 * frames or seconds. The behaviours record their progress in public fields, which the tests read
 * through raw pointers set inside the builder, so those pointers mean nothing before Boot. Flags
 * on a behaviour are also set in the builder, and Start relies on finding them there.
 */
#include <gtest/gtest.h>

#include "app/runner/runner.h"
#include "platform/scene.h"

namespace {

using platform::Scene;
using platform::Sequence;
using platform::WaitForFrame;
using platform::WaitForSeconds;

// Adds a mark before the first wait and after each one, so the number of marks tells where Run
// stands: 1 is inside the one-second wait, 2 the frame wait, 3 the half-second wait, and 4 means
// it has finished.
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
    // The builder only runs when Boot loads index 1, so stepper stays null until then.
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
  // Steps single frames to stop on the very frame that resumed, because the frame-wait check below
  // counts from there. The limit of 20 keeps a wait that never resumes from hanging the test.
  for (int i = 0; i < 20 && stepper->marks.size() < 2; ++i) r.Frames(1);
  ASSERT_EQ(stepper->marks.size(), 2u);
  EXPECT_GE(stepper->marks[1].second - stepper->marks[0].second, 1.0);
  // A wait can only end on a frame, so it may overshoot the full second, but by less than one
  // frame.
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
  // Thirty seconds would finish every wait in Run if they were counted in unscaled time.
  r.Seconds(30.0f);
  EXPECT_EQ(stepper->marks.size(), 1u) << "a paused game does not advance waits";
  r.engine().time().timeScale = 1;
  // Game time waited is now 0.5 + 0.4 = 0.9 s, still short of the first second. The next 0.2 s
  // takes it to 1.1 s, and by then the frame wait may have passed too, hence "at least 2".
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
  // Two seconds outlast the first wait, so a surviving sequence would have added marks. A count of
  // 1 also shows that reactivating did not run Start again, which would have added a second
  // "begin".
  r.Seconds(2.0f);
  EXPECT_EQ(stepper->marks.size(), 1u) << "an ended sequence never resumes";
}

TEST_F(Fixture, DestroyingTheObjectEndsItsSequences) {
  r.scene().Destroy(r.Find("stepper"));
  r.Frames(1);
  // Only the scene's count is read here, since stepper now points at a component whose object was
  // destroyed.
  EXPECT_EQ(r.scene().runningSequences(), 0);
}

}  // namespace

namespace {

// The least a type needs to be awaited here: an IsDone() that can be asked repeatedly. The test
// flips done on its own local, so the wait must look at that object and not at a copy.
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
    // Run dereferences pending without a null check, so it has to be set before Start runs.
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
  // Longer than the whole of Run, which needs about 1.5 s, so no wait is left pending merely for
  // lack of time.
  r.Seconds(3.0f);
  EXPECT_EQ(r.scene().runningSequences(), 0);
}

}  // namespace

namespace {

// Stops every sequence of its own component from inside one of them. The step that asked goes
// on to its next wait (as a sequence that stops itself expects), then nothing resumes again.
class SelfStopper : public platform::Behaviour<SelfStopper> {
 public:
  // Chooses where the stop happens: true stops during the first run, still inside StartCoroutine,
  // and false stops one frame later, when the sequence has been resumed.
  bool stopInFirstRun = false;
  int otherSteps = 0;
  int afterStop = 0;
  int resumedLater = 0;
  void Start() override {
    // Started first, so that it is already waiting when Stopper ends everything.
    StartCoroutine(Other());
    StartCoroutine(Stopper());
  }
  Sequence Other() {
    for (;;) {
      co_await WaitForFrame{};
      ++otherSteps;
    }
  }
  Sequence Stopper() {
    if (!stopInFirstRun) co_await WaitForFrame{};
    std::string local(64, 'x');  // the frame's own state, read after the stop
    StopAllCoroutines();
    // Adds 64, the length of local, which proves that the sequence's frame outlived the stop it
    // asked for.
    afterStop += static_cast<int>(local.size());
    co_await WaitForFrame{};
    ++resumedLater;
  }
};

class StopFromInside : public ::testing::TestWithParam<bool> {};

TEST_P(StopFromInside, StoppingAllFromInsideASequenceEndsThemAllAfterItsCurrentStep) {
  app::Runner r(app::Runner::FixtureOptions());
  SelfStopper* c = nullptr;
  r.engine().scenes().Register(1, "fixture", [&](Scene& s) {
    c = s.CreateGameObject("stopper")->AddComponent<SelfStopper>();
    c->stopInFirstRun = GetParam();
  });
  r.Boot(1);
  r.Frames(5);
  EXPECT_EQ(c->afterStop, 64) << "the asking step finishes";
  EXPECT_EQ(c->resumedLater, 0);
  // When Stopper waits a frame first, Other may resume once in that same frame before the stop; in
  // the first-run case it never gets that far.
  EXPECT_LE(c->otherSteps, 1);
  EXPECT_EQ(r.scene().runningSequences(), 0);
}

INSTANTIATE_TEST_SUITE_P(FirstRunOrResumed, StopFromInside, ::testing::Bool());

// Keeps its object across loads from inside a sequence, then either returns or waits on.
class Keeper : public platform::Behaviour<Keeper> {
 public:
  bool waitOn = false;
  int resumedAfterLoad = 0;
  void Start() override { StartCoroutine(Run()); }
  Sequence Run() {
    co_await WaitForFrame{};
    // Moves the object to the persistent scene while this sequence is in the middle of a step, so
    // the sequence has to be accounted for in the new scene whether it returns next or waits
    // again.
    engine().scenes().DontDestroyOnLoad(gameObject());
    if (!waitOn) co_return;
    co_await WaitForSeconds(0.5f);
    ++resumedAfterLoad;
  }
};

class KeepFromInside : public ::testing::TestWithParam<bool> {};

TEST_P(KeepFromInside, ASequenceThatKeepsItsObjectEndsOrGoesOnInTheSurvivingScene) {
  app::Runner r(app::Runner::FixtureOptions());
  Keeper* k = nullptr;
  r.engine().scenes().Register(1, "first", [&](Scene& s) {
    k = s.CreateGameObject("keeper")->AddComponent<Keeper>();
    k->waitOn = GetParam();
  });
  r.engine().scenes().Register(2, "second", [](Scene&) {});
  r.Boot(1);
  // Two frames get Run past its first wait, so the object is already kept when the load is asked
  // for.
  r.Frames(2);
  r.engine().scenes().LoadScene(2);
  r.Seconds(1.0f);
  Scene& surviving = r.engine().scenes().persistentScene();
  EXPECT_EQ(surviving.FindAny("keeper"), k->gameObject());
  EXPECT_EQ(k->resumedAfterLoad, GetParam() ? 1 : 0);
  // Checked in both scenes, so that a sequence left behind in the old count or never removed from
  // the new one would show.
  EXPECT_EQ(surviving.runningSequences(), 0);
  EXPECT_EQ(r.scene().runningSequences(), 0);
}

INSTANTIATE_TEST_SUITE_P(ReturnsOrWaits, KeepFromInside, ::testing::Bool());

// Waits one frame from wherever it was started, noting the frame it started and resumed in.
class FrameWaiter : public platform::Behaviour<FrameWaiter> {
 public:
  enum class From { Start, Update, LateUpdate, Sequence } from = From::Update;
  // Negative means not begun; Update and LateUpdate test it so that they begin the wait only once.
  int started = -1;
  int resumed = -1;
  void Start() override {
    if (from == From::Start) Begin();
    if (from == From::Sequence) StartCoroutine(Outer());
  }
  void Update() override {
    if (from == From::Update && started < 0) Begin();
  }
  void LateUpdate() override {
    if (from == From::LateUpdate && started < 0) Begin();
  }
  void Begin() {
    // Noted before StartCoroutine, which runs Wait straight up to its first wait in this same
    // frame.
    started = engine().time().frameCount();
    StartCoroutine(Wait());
  }
  // Begins the wait from a sequence that is itself being resumed, so the new wait must not be
  // picked up again in the same frame.
  Sequence Outer() {
    co_await WaitForFrame{};
    Begin();
  }
  Sequence Wait() {
    co_await WaitForFrame{};
    resumed = engine().time().frameCount();
  }
};

class FrameWait : public ::testing::TestWithParam<FrameWaiter::From> {};

TEST_P(FrameWait, AFrameWaitResumesInTheNextFrameWhereverItStarted) {
  app::Runner r(app::Runner::FixtureOptions());
  FrameWaiter* w = nullptr;
  r.engine().scenes().Register(1, "fixture", [&](Scene& s) {
    w = s.CreateGameObject("waiter")->AddComponent<FrameWaiter>();
    w->from = GetParam();
  });
  r.Boot(1);
  // Leaves room for the slowest case, where Outer spends a frame before the measured wait begins.
  r.Frames(4);
  ASSERT_GE(w->started, 0);
  EXPECT_EQ(w->resumed, w->started + 1);
}

INSTANTIATE_TEST_SUITE_P(Callbacks, FrameWait,
                         ::testing::Values(FrameWaiter::From::Start, FrameWaiter::From::Update,
                                           FrameWaiter::From::LateUpdate,
                                           FrameWaiter::From::Sequence));

}  // namespace

namespace {

// Asks for another scene from inside its own sequence, then goes on with its step.
class SequenceLeaver : public platform::Behaviour<SequenceLeaver> {
 public:
  int stepsAfterAsking = 0;
  // Not started from Start, so the test can begin it between frames. LoadScene returns to the
  // caller, and the first increment follows at once in the old scene.
  Sequence Leave() {
    engine().scenes().LoadScene(2);
    ++stepsAfterAsking;
    co_await WaitForFrame{};
    ++stepsAfterAsking;
  }
};

TEST(Sequences, ALoadAskedForInsideASequenceWaitsForTheFramesEnd) {
  app::Runner r(app::Runner::FixtureOptions());
  SequenceLeaver* leaver = nullptr;
  r.engine().scenes().Register(1, "first", [&](Scene& s) {
    leaver = s.CreateGameObject("leaver")->AddComponent<SequenceLeaver>();
  });
  r.engine().scenes().Register(2, "second", [](Scene& s) { s.CreateGameObject("arrived"); });
  r.Boot(1);
  // Outside any frame, as a test or a tool might start one.
  leaver->StartCoroutine(leaver->Leave());
  EXPECT_EQ(r.scene().buildIndex(), 1) << "the asking step still runs in its own scene";
  EXPECT_EQ(leaver->stepsAfterAsking, 1);
  // The load takes effect within this frame. leaver belongs to the scene being left, so it is not
  // read afterwards.
  r.Frames(1);
  EXPECT_EQ(r.scene().buildIndex(), 2);
  EXPECT_NE(r.Find("arrived"), nullptr);
}

}  // namespace
