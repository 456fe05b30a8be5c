/*
 * Pins down when components get their callbacks and in what order: on scene build, activation,
 * enabling, destruction and unload. Recorders write each callback into a journal shared with the
 * test, which runs a known number of frames and then compares or counts the entries. Small helper
 * components change the hierarchy from inside their own callbacks, to show that the engine's
 * passes over objects survive such changes. Each test registers its own scene and loads it before
 * using the pointers that the builder fills.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/runner/runner.h"
#include "platform/scene.h"
#include "recorder.h"

namespace {

using platform::GameObject;
using platform::Scene;
using platform_test::CountOf;
using platform_test::Journal;
using platform_test::Recorder;

// Physics and navigation are off, yet FixedUpdate still has to arrive, as the first test expects.
app::Runner::Options Bare() {
  app::Runner::Options o;
  o.registerScenes = false;
  o.physics = o.navigation = false;
  return o;
}

TEST(Lifecycle, CreationThenStartBeforeTheFirstFrameInThatOrder) {
  app::Runner r(Bare());
  Journal j = std::make_shared<std::vector<std::string>>();
  r.engine().scenes().Register(
      7, "fixture", [&](Scene& s) { s.CreateGameObject("a")->AddComponent<Recorder>(j, "a"); });
  // Asked for between frames, the load is carried out at once, so the journal can be read straight
  // after.
  r.engine().scenes().LoadScene(7);
  // Awake and OnEnable run when the scene is built, before any frame.
  EXPECT_EQ(*j, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  r.Frames(2);
  // The first 1/60 s frame has not yet built up a 0.02 s physics step; the second has.
  EXPECT_EQ(
      *j, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate",
                                    "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectsGetNoCallbacksUntilActivatedThenWakeOnce) {
  app::Runner r(Bare());
  Journal j = std::make_shared<std::vector<std::string>>();
  GameObject* sleeper = nullptr;
  r.engine().scenes().Register(7, "fixture", [&](Scene& s) {
    GameObject* parent = s.CreateGameObject("parent");
    parent->SetActive(false);
    // The parent is switched off before the child exists, so the child is inactive from the start
    // and does not get even Awake.
    sleeper = s.CreateGameObject("child", parent->transform());
    sleeper->AddComponent<Recorder>(j, "c");
  });
  r.Boot(7);
  r.Frames(5);
  EXPECT_TRUE(j->empty());
  EXPECT_FALSE(sleeper->activeInHierarchy());

  // FindAny also returns inactive objects; Find would pass over this one.
  r.scene().FindAny("parent")->SetActive(true);
  r.Frames(1);
  EXPECT_EQ(CountOf(j, "c:Awake"), 1);
  EXPECT_EQ(CountOf(j, "c:Start"), 1);
  EXPECT_EQ(CountOf(j, "c:Update"), 1);

  r.scene().FindAny("parent")->SetActive(false);
  r.Frames(3);
  EXPECT_EQ(CountOf(j, "c:OnDisable"), 1);
  EXPECT_EQ(CountOf(j, "c:Update"), 1);

  r.scene().FindAny("parent")->SetActive(true);
  r.Frames(1);
  EXPECT_EQ(CountOf(j, "c:Awake"), 1) << "awake happens once per component";
  // Start, like Awake, is not repeated, while OnEnable is sent on each activation, hence the 2
  // below.
  EXPECT_EQ(CountOf(j, "c:Start"), 1);
  EXPECT_EQ(CountOf(j, "c:OnEnable"), 2);
  EXPECT_EQ(CountOf(j, "c:Update"), 2);
}

TEST(Lifecycle, DisabledComponentSkipsFramesButItsObjectStaysActive) {
  app::Runner r(Bare());
  Journal j = std::make_shared<std::vector<std::string>>();
  Recorder* rec = nullptr;
  r.engine().scenes().Register(7, "fixture", [&](Scene& s) {
    rec = s.CreateGameObject("a")->AddComponent<Recorder>(j, "a");
  });
  r.Boot(7);
  rec->SetEnabled(false);
  // A baseline taken after switching off, so the checks do not depend on how many updates came
  // with Boot.
  int updates = CountOf(j, "a:Update");
  r.Frames(3);
  EXPECT_EQ(CountOf(j, "a:Update"), updates);
  EXPECT_EQ(CountOf(j, "a:OnDisable"), 1);
  rec->SetEnabled(true);
  r.Frames(1);
  EXPECT_EQ(CountOf(j, "a:Update"), updates + 1);
}

TEST(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameAndHandlesThenReadEmpty) {
  app::Runner r(Bare());
  Journal j = std::make_shared<std::vector<std::string>>();
  r.engine().scenes().Register(7, "fixture", [&](Scene& s) {
    GameObject* g = s.CreateGameObject("doomed");
    g->AddComponent<Recorder>(j, "d");
    s.CreateGameObject("kid", g->transform())->AddComponent<Recorder>(j, "k");
  });
  r.Boot(7);
  GameObject* doomed = r.Find("doomed");
  // Once the frame ends the raw `doomed` pointer dangles and must not be followed. The handles can
  // still be tested, and the component's one empties along with its object's.
  platform::Handle<GameObject> h(doomed);
  platform::Handle<Recorder> hr(doomed->GetComponent<Recorder>());
  r.scene().Destroy(doomed);
  // Still there until the frame ends.
  EXPECT_TRUE(h);
  EXPECT_EQ(r.scene().Find("doomed"), doomed);
  r.Frames(1);
  EXPECT_FALSE(h);
  EXPECT_FALSE(hr);
  EXPECT_EQ(r.scene().FindAny("kid"), nullptr) << "children go with their parent";
  EXPECT_EQ(CountOf(j, "d:OnDestroy"), 1);
  EXPECT_EQ(CountOf(j, "k:OnDestroy"), 1);
}

// Components left waiting (inactive or switched off) are not looked at every frame; whatever
// lets one start must still start it in that very frame, before its first Update.
TEST(Lifecycle, AWaitingComponentStartsInTheFrameItIsLetStart) {
  // `active` is the holder's state and `enabled` the component's while it waits; `let` then
  // removes whatever holds it back.
  struct Case {
    const char* how;
    bool active, enabled;
    std::function<void(Scene&, Recorder&)> let;
  };
  const Case cases[] = {
      {"its object activated", false, true,
       [](Scene& s, Recorder&) { s.FindAny("holder")->SetActive(true); }},
      {"switched on", true, false, [](Scene&, Recorder& r) { r.SetEnabled(true); }},
      {"activated, then switched on", false, false,
       [](Scene& s, Recorder& r) {
         s.FindAny("holder")->SetActive(true);
         r.SetEnabled(true);
       }},
      {"reparented under an active object", false, true,
       [](Scene& s, Recorder&) {
         GameObject* holder = s.FindAny("holder");
         GameObject* child = holder->transform()->GetChild(0)->gameObject();
         // Moved to the scene root, the child has no inactive ancestor left, so it becomes active
         // without a SetActive call.
         child->transform()->SetParent(nullptr);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    app::Runner r(Bare());
    Journal j = std::make_shared<std::vector<std::string>>();
    Recorder* waiting = nullptr;
    r.engine().scenes().Register(7, "fixture", [&](Scene& s) {
      GameObject* holder = s.CreateGameObject("holder");
      holder->SetActive(c.active);
      // Many others waiting too, as in a level full of hidden objects.
      for (int i = 0; i < 50; ++i) {
        GameObject* g = s.CreateGameObject("hidden");
        g->AddComponent<Recorder>(j, "hidden");
        g->SetActive(false);
      }
      waiting = s.CreateGameObject("w", holder->transform())->AddComponent<Recorder>(j, "w");
      waiting->SetEnabled(c.enabled);
      s.CreateGameObject("busy")->AddComponent<Recorder>(j, "busy");
    });
    r.Boot(7);
    r.Frames(4);
    // `busy` shows that these frames did start components, and `w` that a waiting one was passed
    // over.
    ASSERT_EQ(CountOf(j, "w:Start"), 0);
    ASSERT_EQ(CountOf(j, "busy:Start"), 1);
    c.let(r.scene(), *waiting);
    // Cleared after `let`, dropping what that call itself wrote, so the searches below see the one
    // frame alone.
    j->clear();
    r.Frames(1);
    // Stops the test here if Start is missing, since the search below would then compare the
    // journal's end as a position.
    ASSERT_EQ(CountOf(j, "w:Start"), 1);
    EXPECT_LT(std::find(j->begin(), j->end(), "w:Start") - j->begin(),
              std::find(j->begin(), j->end(), "w:Update") - j->begin());
    // A missing Update would also be found at the end and pass the order check, so its count is
    // checked separately.
    EXPECT_EQ(CountOf(j, "w:Update"), 1);
    EXPECT_EQ(CountOf(j, "hidden:Start"), 0);
  }
}

}  // namespace

namespace {

// Leaves its parent for the scene root when it is switched off, as a ragdoll part or a camera
// that detaches itself does.
class Leaver : public platform::Behaviour<Leaver> {
 public:
  // Changes the parent's children while the parent's deactivation is still going through them.
  void OnDisable() override { transform()->SetParent(nullptr); }
};

TEST(Lifecycle, DeactivatingAParentReachesEveryChildEvenWhenOneLeavesInItsCallback) {
  app::Runner r(Bare());
  Journal j = std::make_shared<std::vector<std::string>>();
  r.engine().scenes().Register(7, "fixture", [&](Scene& s) {
    GameObject* parent = s.CreateGameObject("parent");
    // Created first, so that its departure moves `b` and `c` up one place; a plain walk by index
    // would then skip `b`.
    GameObject* leaver = s.CreateGameObject("leaver", parent->transform());
    leaver->AddComponent<Leaver>();
    leaver->AddComponent<Recorder>(j, "leaver");
    for (const char* name : {"b", "c"})
      s.CreateGameObject(name, parent->transform())->AddComponent<Recorder>(j, name);
  });
  r.Boot(7);
  r.Find("parent")->SetActive(false);
  for (const char* name : {"b", "c"}) {
    EXPECT_FALSE(r.scene().FindAny(name)->activeInHierarchy()) << name;
    EXPECT_EQ(CountOf(j, std::string(name) + ":OnDisable"), 1) << name;
  }
  // The one that left is a root now, and active again.
  GameObject* leaver = r.scene().FindAny("leaver");
  EXPECT_EQ(leaver->transform()->parent(), nullptr);
  EXPECT_TRUE(leaver->activeInHierarchy());
  // Its Recorder was added after Leaver, so the callback has to reach it though the object has
  // already moved away, and must not come twice.
  EXPECT_EQ(CountOf(j, "leaver:OnDisable"), 1);
}

// The same small hierarchy, with one component switched off (it never had OnEnable).
void BuildFamily(Scene& s, const Journal& j) {
  GameObject* root = s.CreateGameObject("root");
  root->AddComponent<Recorder>(j, "root")->recordFrames = false;
  GameObject* kid = s.CreateGameObject("kid", root->transform());
  kid->AddComponent<Recorder>(j, "kid")->recordFrames = false;
  auto* off = kid->AddComponent<Recorder>(j, "off");
  off->recordFrames = false;
  // Done inside the builder, before the components wake, so no OnEnable is sent and no OnDisable
  // is owed later.
  off->SetEnabled(false);
  s.CreateGameObject("grandkid", kid->transform())
      ->AddComponent<Recorder>(j, "grandkid")
      ->recordFrames = false;
}

TEST(Lifecycle, UnloadingSendsTheSameDisableAndDestroyCallbacksInTheSameOrderAsDestroy) {
  auto endings = [](const Journal& j) {
    std::vector<std::string> out;
    // Entries keep their journal order, so comparing two results compares the sequence as well as
    // the content.
    for (const std::string& e : *j)
      if (e.find("OnDisable") != std::string::npos || e.find("OnDestroy") != std::string::npos)
        out.push_back(e);
    return out;
  };
  Journal destroyed = std::make_shared<std::vector<std::string>>();
  Journal unloaded = std::make_shared<std::vector<std::string>>();
  {
    app::Runner r(Bare());
    r.engine().scenes().Register(7, "fixture", [&](Scene& s) { BuildFamily(s, destroyed); });
    r.Boot(7);
    r.scene().Destroy(r.Find("root"));
    r.Frames(1);
  }
  {
    app::Runner r(Bare());
    r.engine().scenes().Register(7, "fixture", [&](Scene& s) { BuildFamily(s, unloaded); });
    r.engine().scenes().Register(8, "next", [](Scene&) {});
    r.Boot(7);
    r.engine().scenes().LoadScene(8);
  }
  // Also shows that the lists compared below are not both empty.
  EXPECT_EQ(CountOf(unloaded, "kid:OnDisable"), 1);
  EXPECT_EQ(CountOf(unloaded, "off:OnDisable"), 0) << "it was never enabled";
  EXPECT_EQ(endings(unloaded), endings(destroyed));
}

// Destroys a child and its parent in one frame; the parent, on its way out, puts a new object
// in the scene.
class Replacer : public platform::Behaviour<Replacer> {
 public:
  // Runs while the destroy pass is under way, so the scene gains an object in the middle of it.
  void OnDestroy() override { scene().CreateGameObject("replacement"); }
};

TEST(Lifecycle, AnObjectMadeWhileOthersAreDestroyedIsNotTakenForOneOfThem) {
  app::Runner r(Bare());
  r.engine().scenes().Register(7, "fixture", [&](Scene& s) {
    GameObject* parent = s.CreateGameObject("parent");
    parent->AddComponent<Replacer>();
    s.CreateGameObject("child", parent->transform());
  });
  r.Boot(7);
  // The parent first: its destruction takes the child with it, and the replacement may take
  // the freed child's place in memory.
  r.scene().Destroy(r.Find("parent"));
  // The child can still be found because the parent's destruction waits for the end of the frame.
  // Both requests are then pending together, one of them for an object that the other already
  // removes.
  r.scene().Destroy(r.Find("child"));
  r.Frames(1);
  EXPECT_EQ(r.scene().FindAny("parent"), nullptr);
  EXPECT_EQ(r.scene().FindAny("child"), nullptr);
  EXPECT_NE(r.scene().FindAny("replacement"), nullptr);
}

}  // namespace
