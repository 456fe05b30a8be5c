/*
 * Exercises scenes and transforms through a runner: a test registers builder functions under build
 * indices, boots or loads one, runs frames and looks at what is left. The scene tests cover when a
 * load takes effect, objects that move to the surviving scene, the order and number of callbacks,
 * lookup by type, name and tag, and copying. The transform tests compare kept world values with
 * ones worked out from the chain of parents. Small behaviours count their calls, because a skipped
 * or doubled call is the usual sign that a list changed while it was being walked.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/runner/runner.h"
#include "platform/scene.h"
#include "recorder.h"

namespace {

using platform::GameObject;
using platform::Quat;
using platform::Scene;
using platform::Vec3;

// Asks for a load in its Update, then keeps working in the same frame.
class Loader : public platform::Behaviour<Loader> {
 public:
  int target = 2;
  bool workAfterRequest = false;
  int updates = 0;
  void Update() override {
    ++updates;
    // Inside a frame this only leaves a request, so the component and its scene are still alive
    // for the next line.
    engine().scenes().LoadScene(target);
    workAfterRequest = true;
  }
};

class Counter : public platform::Behaviour<Counter> {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

TEST(Scenes, ALoadAskedForMidFrameHappensAtTheEndOfThatFrame) {
  app::Runner r(app::Runner::FixtureOptions());
  Loader* loader = nullptr;
  Counter* sibling = nullptr;
  r.engine().scenes().Register(1, "first", [&](Scene& s) {
    loader = s.CreateGameObject("loader")->AddComponent<Loader>();
    sibling = s.CreateGameObject("sibling")->AddComponent<Counter>();
  });
  r.engine().scenes().Register(2, "second", [&](Scene& s) { s.CreateGameObject("marker"); });
  // Outside a frame the load happens at once, so the builder has run and loader is set when the
  // handle is made from it.
  r.engine().scenes().LoadScene(1);
  platform::Handle<Loader> h(loader);
  r.engine().Frame(app::Runner::kFrame);
  // The frame finished: the requester went on, the component after it still updated.
  EXPECT_EQ(r.scene().buildIndex(), 2);
  // The handle is asked rather than the raw pointer, which dangles once the first scene has gone.
  EXPECT_FALSE(h) << "the first scene's objects are gone";
  EXPECT_NE(r.Find("marker"), nullptr);
}

TEST(Scenes, WorkAfterTheRequestInTheSameFrameStillRuns) {
  app::Runner r(app::Runner::FixtureOptions());
  bool siblingRanAfterRequest = false;
  Loader* loader = nullptr;
  class Watcher : public platform::Behaviour<Watcher> {
   public:
    Loader* loader = nullptr;
    bool* flag = nullptr;
    void Update() override {
      // A load still pending at this point shows that the request has not been carried out between
      // the two updates of one frame.
      if (loader->workAfterRequest && engine().scenes().pendingLoad()) *flag = true;
    }
  };
  r.engine().scenes().Register(1, "first", [&](Scene& s) {
    loader = s.CreateGameObject("loader")->AddComponent<Loader>();
    // Created after the loader so that its update comes later in the same frame; the other way
    // round it would see no request yet.
    auto* w = s.CreateGameObject("watcher")->AddComponent<Watcher>();
    w->loader = loader;
    // The result goes to a local of the test because the watcher is destroyed with its scene
    // before the check.
    w->flag = &siblingRanAfterRequest;
  });
  r.engine().scenes().Register(2, "second", [](Scene&) {});
  r.engine().scenes().LoadScene(1);
  r.engine().Frame(app::Runner::kFrame);
  EXPECT_TRUE(siblingRanAfterRequest);
}

TEST(Scenes, ReloadingTheActiveSceneByItsBuildIndexBuildsItAfresh) {
  app::Runner r(app::Runner::FixtureOptions());
  int builds = 0;
  r.engine().scenes().Register(4, "level", [&](Scene& s) {
    ++builds;
    s.CreateGameObject("thing");
  });
  r.Boot(4);
  // The new name marks the old object: if the reload kept it, no object called thing would be
  // found afterwards.
  r.Find("thing")->name = "renamed";
  r.engine().scenes().LoadScene(r.scene().buildIndex());
  // One build from Boot and one from the reload, with no frame needed in between.
  EXPECT_EQ(builds, 2);
  EXPECT_NE(r.Find("thing"), nullptr);
}

TEST(Scenes, DontDestroyOnLoadSurvivesLoadsAndIsFoundByName) {
  app::Runner r(app::Runner::FixtureOptions());
  platform_test::Journal j = std::make_shared<std::vector<std::string>>();
  r.engine().scenes().Register(0, "menu", [&](Scene& s) {
    GameObject* music = s.CreateGameObject("Bg_Music");
    // Frame callbacks are kept out of the journal, which is read here for waking and destruction
    // only.
    music->AddComponent<platform_test::Recorder>(j, "m")->recordFrames = false;
    s.CreateGameObject("note", music->transform());
    s.engine().scenes().DontDestroyOnLoad(music);
    s.CreateGameObject("menu_only");
  });
  r.engine().scenes().Register(4, "level", [](Scene& s) { s.CreateGameObject("level_only"); });
  r.Boot(0);
  GameObject* music = r.Find("Bg_Music");
  ASSERT_NE(music, nullptr);
  // The handle tells whether the object lived on, and the pointer comparison below tells that the
  // one found is the same object and not a new one.
  platform::Handle<GameObject> h(music);
  r.engine().scenes().LoadScene(4);
  r.Frames(1);
  EXPECT_TRUE(h);
  EXPECT_EQ(r.Find("Bg_Music"), music);
  EXPECT_NE(r.Find("note"), nullptr) << "children travel with their root";
  EXPECT_EQ(r.Find("menu_only"), nullptr);
  // Counted over boot, load and a frame: moving between scenes must neither wake the object again
  // nor destroy it.
  EXPECT_EQ(platform_test::CountOf(j, "m:Awake"), 1);
  EXPECT_EQ(platform_test::CountOf(j, "m:OnDestroy"), 0);
}

// Moves its own object into the scene that survives loads from its Awake, as the menu music
// does when the menu scene wakes.
class SurviveOnAwake : public platform::Behaviour<SurviveOnAwake> {
 public:
  // This takes the object out of its scene while that scene is still waking its objects.
  void Awake() override { engine().scenes().DontDestroyOnLoad(gameObject()); }
};

TEST(Scenes, AnObjectLeavingForTheSurvivingSceneInItsAwakeDoesNotStopTheNextOneWaking) {
  app::Runner r(app::Runner::FixtureOptions());
  platform_test::Journal j = std::make_shared<std::vector<std::string>>();
  r.engine().scenes().Register(0, "menu", [&](Scene& s) {
    s.CreateGameObject("first")->AddComponent<platform_test::Recorder>(j, "first");
    GameObject* music = s.CreateGameObject("music");
    music->AddComponent<SurviveOnAwake>();
    // Added after the component that moves the object, so its own Awake is still due when the move
    // happens.
    music->AddComponent<platform_test::Recorder>(j, "music");
    // If the move closed the gap in a list walked by index, this object would slide into the place
    // just visited and be passed over.
    s.CreateGameObject("next")->AddComponent<platform_test::Recorder>(j, "next");
  });
  r.Boot(0);
  // Exactly one call catches both a skipped object and one that is visited twice.
  for (const char* id : {"first", "music", "next"}) {
    EXPECT_EQ(platform_test::CountOf(j, std::string(id) + ":Awake"), 1) << id;
    EXPECT_EQ(platform_test::CountOf(j, std::string(id) + ":Start"), 1) << id;
  }
}

// Counts its calls in each of the three phases of a frame.
class PhaseCounter : public platform::Behaviour<PhaseCounter> {
 public:
  int fixed = 0, updates = 0, late = 0;
  void FixedUpdate() override { ++fixed; }
  void Update() override { ++updates; }
  void LateUpdate() override { ++late; }
};

enum class Phase { Fixed, Update, Late };

// Switches an object on from inside one phase, once.
class Waker : public platform::Behaviour<Waker> {
 public:
  Phase phase = Phase::Update;
  GameObject* target = nullptr;
  void FixedUpdate() override { Wake(Phase::Fixed); }
  void Update() override { Wake(Phase::Update); }
  void LateUpdate() override { Wake(Phase::Late); }

 private:
  // The three callbacks come through here and the chosen phase acts. Once the target is on, later
  // calls do nothing, and a null target is ignored.
  void Wake(Phase now) {
    if (now == phase && target && !target->activeSelf()) target->SetActive(true);
  }
};

TEST(Scenes, AnObjectWokenMidPhaseThatLeavesForTheSurvivingSceneCostsNoOneACall) {
  for (Phase phase : {Phase::Fixed, Phase::Update, Phase::Late}) {
    SCOPED_TRACE(static_cast<int>(phase));
    app::Runner r(app::Runner::FixtureOptions());
    PhaseCounter* before = nullptr;
    std::vector<PhaseCounter*> after;
    r.engine().scenes().Register(0, "menu", [&](Scene& s) {
      // Comes before the waker and the music in creation order, so the move cannot disturb its
      // calls and its counts serve as the measure for the others.
      before = s.CreateGameObject("before")->AddComponent<PhaseCounter>();
      auto* waker = s.CreateGameObject("waker")->AddComponent<Waker>();
      GameObject* music = s.CreateGameObject("music");
      music->AddComponent<SurviveOnAwake>();
      music->AddComponent<PhaseCounter>();
      // Switched off while the scene is being built, so its Awake, and with it the move to the
      // surviving scene, waits until the waker switches it on in the middle of a phase.
      music->SetActive(false);
      waker->phase = phase;
      waker->target = music;
      // Several objects follow because a shifted list may cost a call to just one of them, the one
      // that slid into the gap.
      for (const char* name : {"a", "b", "c"})
        after.push_back(s.CreateGameObject(name)->AddComponent<PhaseCounter>());
    });
    r.Boot(0);
    r.Frames(4);
    // These two lower bounds keep the comparisons below from passing on counts that are all zero.
    ASSERT_GE(before->updates, 4);
    ASSERT_GT(before->fixed, 0);
    for (PhaseCounter* c : after) {
      EXPECT_EQ(c->fixed, before->fixed) << c->gameObject()->name;
      EXPECT_EQ(c->updates, before->updates) << c->gameObject()->name;
      EXPECT_EQ(c->late, before->late) << c->gameObject()->name;
    }
    GameObject* music = r.engine().scenes().persistentScene().FindAny("music");
    ASSERT_NE(music, nullptr) << "it went to the surviving scene";
    // The move must also enter the object in the other scene's update list, not just take it out
    // of this one.
    EXPECT_GT(music->GetComponent<PhaseCounter>()->updates, 0) << "and runs there";
  }
}

// A type derived from a behaviour without a Behaviour of its own, adding the Update its base
// lacks: it is still called.
class Quiet : public platform::Behaviour<Quiet> {};
class LoudAfterAll : public Quiet {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};
// The second argument is the base class, so a Special is also a PhaseCounter: lookups for
// PhaseCounter find it, and it inherits the three counting callbacks.
class Special : public platform::Behaviour<Special, PhaseCounter> {};

TEST(Scenes, TypeListsFollowComponentsComingGoingAndLeavingInCreationOrder) {
  app::Runner r(app::Runner::FixtureOptions());
  r.engine().scenes().Register(0, "menu", [&](Scene& s) {
    s.CreateGameObject("one")->AddComponent<PhaseCounter>();
    s.CreateGameObject("two")->AddComponent<Special>();
    s.CreateGameObject("quiet")->AddComponent<LoudAfterAll>();
  });
  r.Boot(0);
  Scene& s = r.scene();
  // Joins the owners' names in the order visited, each followed by a space, so one string
  // comparison checks both membership and order.
  auto names = [&] {
    std::string out;
    s.ForEachComponent<PhaseCounter>([&](PhaseCounter& c) { out += c.gameObject()->name + " "; });
    return out;
  };
  ASSERT_EQ(names(), "one two ");
  EXPECT_EQ(s.FindComponent<Special>()->gameObject()->name, "two");
  // Added after the list for this type has already been read, so an existing list has to take it
  // in, at the end.
  s.CreateGameObject("three")->AddComponent<Special>();
  // A component of another type on an older object must leave the order of the PhaseCounter list
  // alone.
  s.Find("one")->AddComponent<Counter>();
  EXPECT_EQ(names(), "one two three ");
  s.Destroy(s.Find("two"));
  // The frame lets the destruction take effect before the list is read again.
  r.Frames(1);
  EXPECT_EQ(names(), "one three ");
  EXPECT_EQ(s.FindComponent<Special>()->gameObject()->name, "three");
  // Called between frames, this moves the object at once: the very next lookup no longer finds it
  // here.
  r.engine().scenes().DontDestroyOnLoad(s.Find("one"));
  EXPECT_EQ(names(), "three ");
  EXPECT_EQ(r.engine().scenes().persistentScene().FindComponent<PhaseCounter>()->gameObject()->name,
            "one");
  r.Frames(2);
  EXPECT_GE(s.FindComponent<LoudAfterAll>()->updates, 2);
  EXPECT_GE(s.FindComponent<Special>()->updates, 2) << "an Update of its base counts";
  // One frame ran after the counter was added and before the move, and two after it, which makes
  // 3. A call lost or doubled by the move would change that.
  EXPECT_EQ(r.engine().scenes().persistentScene().FindComponent<Counter>()->updates, 3)
      << "one call a frame, in the scene it went to as before";
}

TEST(Scenes, InstantiateCopiesTagChildrenAndComponentsAtThePositionWithIdentityRotation) {
  app::Runner r(app::Runner::FixtureOptions());
  r.engine().scenes().Register(1, "fixture", [&](Scene& s) {
    GameObject* t = s.CreateGameObject("GreenKey_Template");
    t->tag = "greenkey";
    t->layer = 5;
    // A position and rotation unlike those passed to Instantiate, so a copy that kept or added the
    // template's pose would fail the checks.
    t->transform()->SetPosition({9, 9, 9});
    t->transform()->SetRotation(Quat::Euler(10, 20, 30));
    t->AddComponent<Counter>();
    GameObject* child = s.CreateGameObject("shine", t->transform());
    child->transform()->SetLocalPosition({0, 1, 0});
    child->AddComponent<Counter>();
    t->SetActive(false);  // a template waits out of sight
  });
  r.Boot(1);
  GameObject& tpl = r.Get("GreenKey_Template");
  GameObject* copy = r.scene().Instantiate(tpl, {1, 2, 3}, Quat::Identity());
  // The template was switched off, so the copy is switched on before the frames are run.
  copy->SetActive(true);
  r.Frames(2);
  EXPECT_EQ(copy->tag, "greenkey");
  EXPECT_EQ(copy->layer, 5);
  EXPECT_EQ(copy->transform()->position(), (Vec3{1, 2, 3}));
  EXPECT_EQ(copy->transform()->rotation(), Quat::Identity());
  EXPECT_EQ(copy->transform()->parent(), nullptr);
  ASSERT_EQ(copy->transform()->childCount(), 1);
  GameObject* shine = copy->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(shine->name, "shine");
  // The copy stands at height 2 without rotation and the child keeps its local offset of 1, which
  // gives 3.
  EXPECT_NEAR(shine->transform()->position().y, 3.0f, 1e-5f);
  ASSERT_NE(copy->GetComponent<Counter>(), nullptr);
  EXPECT_NE(copy->GetComponent<Counter>(), tpl.GetComponent<Counter>());
  EXPECT_EQ(copy->GetComponent<Counter>()->updates, 2) << "the copy runs on its own";
  EXPECT_EQ(tpl.GetComponent<Counter>()->updates, 0) << "the template stays asleep";
  // The template carries the same tag, but the lookup passes over inactive objects, so the copy is
  // the one found.
  EXPECT_EQ(r.scene().FindWithTag("greenkey"), copy);
}

TEST(Scenes, FindByNameAndTagIgnoreInactiveObjects) {
  app::Runner r(app::Runner::FixtureOptions());
  r.engine().scenes().Register(1, "fixture", [&](Scene& s) {
    GameObject* a = s.CreateGameObject("key");
    a->tag = "redkey";
    a->SetActive(false);
    GameObject* hidden_parent = s.CreateGameObject("box");
    hidden_parent->SetActive(false);
    // Active itself but under an inactive parent, the second way for an object to be hidden.
    GameObject* b = s.CreateGameObject("key", hidden_parent->transform());
    b->tag = "redkey";
    GameObject* c = s.CreateGameObject("key2");
    c->tag = "redkey";
  });
  r.Boot(1);
  // Both objects of this name are hidden, and key2 must not match on the beginning of its name.
  EXPECT_EQ(r.scene().Find("key"), nullptr);
  ASSERT_NE(r.scene().FindWithTag("redkey"), nullptr);
  EXPECT_EQ(r.scene().FindWithTag("redkey")->name, "key2");
  EXPECT_EQ(r.scene().FindGameObjectsWithTag("redkey").size(), 1u);
  // FindAny also sees inactive objects, which is how the box can be reached. Switching it on
  // reveals its child, so the count goes from 1 to 2, while the first key stays off.
  r.scene().FindAny("box")->SetActive(true);
  EXPECT_EQ(r.scene().FindGameObjectsWithTag("redkey").size(), 2u);
}

// The world matrix a grandchild keeps follows every change above it: its own, a parent's, a
// grandparent's, a new parent; and it is the chain's translate * rotate * scale.
TEST(Transforms, TheKeptWorldMatrixFollowsEveryChangeUpTheChain) {
  app::Runner r(app::Runner::FixtureOptions());
  r.engine().scenes().Register(1, "fixture", [&](Scene& s) {
    GameObject* a = s.CreateGameObject("a");
    GameObject* b = s.CreateGameObject("b", a->transform());
    s.CreateGameObject("c", b->transform());
    s.CreateGameObject("other");
  });
  r.Boot(1);
  platform::Transform* a = r.Get("a").transform();
  platform::Transform* b = r.Get("b").transform();
  platform::Transform* c = r.Get("c").transform();
  auto expected = [&] {
    platform::Mat4 m;
    // Walks from the grandchild up and multiplies each parent on the left, giving a * b * c, and
    // so depends on a default Mat4 being the identity.
    for (platform::Transform* t = c; t; t = t->parent())
      m = platform::Mat4::TRS(t->localPosition(), t->localRotation(), t->localScale()) * m;
    return m;
  };
  // Comparing also reads the matrix, which brings the kept one up to date. The next change
  // therefore has to mark it stale, or the old values would show.
  auto same = [&](const char* after) {
    const platform::Mat4 want = expected();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(c->WorldMatrix().m[i], want.m[i], 1e-5f) << after;
  };
  c->SetLocalPosition({0, 0, 1});
  same("its own move");
  (void)c->position();
  b->SetLocalRotation(Quat::Euler(0, 45, 0));
  same("the parent's turn");
  a->SetLocalScale({3, 1, 2});
  same("the grandparent's stretch");
  // The grandchild sits 1 along z; the 45 degree turn takes it to (0.707, 0, 0.707), and the
  // stretch by 3 and 2 then gives about 2.12 and 1.41.
  EXPECT_NEAR(c->position().x, 3 * std::sin(45 * platform::kDeg2Rad), 1e-4f);
  EXPECT_NEAR(c->position().z, 2 * std::cos(45 * platform::kDeg2Rad), 1e-4f);
  // With false the local values stay as they are, so the world pose changes with the new parent
  // and the kept matrix has to follow.
  b->SetParent(r.Get("other").transform(), false);
  same("a new parent");
  r.Get("other").transform()->SetPosition({5, 0, 0});
  same("the new parent's move");
  // The chain now runs c, b, other. A parent link left over from before would drag c along here.
  a->SetPosition({-5, 0, 0});
  same("the old grandparent's move, which no longer counts");
  const Vec3 world{1, 2, 3};
  // Going into local space and back must return the same point through the shift by 5 and the 45
  // degree turn above it.
  const Vec3 back = c->TransformPoint(c->InverseTransformPoint(world));
  EXPECT_NEAR(back.x, world.x, 1e-4f);
  EXPECT_NEAR(back.y, world.y, 1e-4f);
  EXPECT_NEAR(back.z, world.z, 1e-4f);
}

TEST(Transforms, DetachingKeepsTheWorldPose) {
  app::Runner r(app::Runner::FixtureOptions());
  r.engine().scenes().Register(1, "fixture", [&](Scene& s) {
    GameObject* p = s.CreateGameObject("parent");
    p->transform()->SetPosition({10, 0, 0});
    p->transform()->SetRotation(Quat::Euler(0, 90, 0));
    GameObject* c = s.CreateGameObject("child", p->transform());
    c->transform()->SetLocalPosition({0, 0, 2});
  });
  r.Boot(1);
  platform::Transform* child = r.Get("child").transform();
  Vec3 before = child->position();
  EXPECT_NEAR(before.x, 12.0f, 1e-4f) << "forward of a 90 degree yaw is +x";
  // Without the second argument the world pose is kept, so the local position has to change from
  // (0, 0, 2) to about (12, 0, 0).
  child->SetParent(nullptr);
  EXPECT_NEAR(child->position().x, before.x, 1e-4f);
  // The child had no rotation of its own; the parent's 90 degrees have to be taken over into it
  // when the link is cut.
  EXPECT_NEAR(child->eulerAngles().y, 90.0f, 1e-3f);
}

}  // namespace
