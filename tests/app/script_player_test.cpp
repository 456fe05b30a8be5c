// The script player against a small fixture screen: what each command does to the fingers, the
// keys and the frames, and what an unmet expectation says.
#include <gtest/gtest.h>

#include "app/runner/runner.h"
#include "app/script/script_player.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace {

using app::script::Player;
using platform::GameObject;
using platform::Scene;
using platform::Vec2;

// Logs a line on the frame it is told to, for `wait log`.
class LogOnFrame : public platform::Behaviour<LogOnFrame> {
 public:
  // Compared with the engine's frame count, so it is set before that frame is reached.
  int frame = 0;
  void Update() override {
    // Equality, not "at least", so the line is written on that one frame and not again on later
    // ones.
    if (engine().time().frameCount() == frame) engine().log().Write("the bell rang");
  }
};

// Boots a scene of four buttons and a bell, plays scripts on it, and records what the buttons hear
// in `events` and what the player prints in `printed`. Both lists grow over several `Play` calls
// in one test.
struct ScriptFixture : ::testing::Test {
  // Before the runner: a button still held when the scene goes hears its release then.
  std::vector<std::string> events, printed;
  app::Runner r{app::Runner::FixtureOptions()};

  // Makes a 200 by 200 button. Anchors and pivot are all zero, so `pos` places the corner of the
  // widget, not its centre. The listeners copy `name`, because the parameter is gone by the time a
  // press arrives.
  GameObject* Widget(Scene& s, GameObject* canvas, const std::string& name, Vec2 pos) {
    GameObject* g = s.CreateGameObject(name, canvas->transform());
    auto* rt = g->AddComponent<platform::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = pos;
    rt->sizeDelta = {200, 200};
    g->AddComponent<platform::Image>();
    auto* b = g->AddComponent<platform::Button>();
    b->onPointerDown.AddListener([this, name] { events.push_back(name + " down"); });
    b->onPointerUp.AddListener([this, name] { events.push_back(name + " up"); });
    b->onClick.AddListener([this, name] { events.push_back(name + " click"); });
    return g;
  }

  // The screen size and the scene must be in place before `Boot(3)`, which builds the scene
  // through the registered function. The index 3 is what `expect scene 3` is later compared with.
  void SetUp() override {
    r.engine().screen() = {1920, 1080};
    r.engine().scenes().Register(3, "fixture", [this](Scene& s) {
      GameObject* canvas = s.CreateGameObject("Canvas");
      canvas->AddComponent<platform::Canvas>();
      Widget(s, canvas, "Open", {0, 0});
      Widget(s, canvas, "Under", {1000, 0});
      Widget(s, canvas, "Cover", {1000, 0});  // drawn later, so on top
      // Inactive from the start, so a lookup for something to press must pass it over although the
      // object exists.
      Widget(s, canvas, "Hidden", {0, 500})->SetActive(false);
      s.CreateGameObject("Bell")->AddComponent<LogOnFrame>()->frame = 30;
    });
    r.Boot(3);
  }

  // Plays the script as the session does: the player's step, then a frame of 1/60 s.
  Player::Next Play(const std::string& text, std::string* failure = nullptr) {
    auto parsed = app::script::Parse(text);
    // Does not stop the helper: a script that fails to parse is reported here and still handed to
    // the player.
    EXPECT_TRUE(parsed.ok()) << parsed.errors[0];
    Player player(parsed, r.engine(), [this](const std::string& l) { printed.push_back(l); });
    Player::Next next;
    // `BeforeFrame` carries out commands until one needs a frame, and answers Frame for as long as
    // that goes on. Done or Failed ends the loop without running another frame, so commands that
    // take no time cost none.
    while ((next = player.BeforeFrame()) == Player::Next::Frame) {
      r.Frames(1);
      // The player is told the time of the frame just run; its waits advance by this amount, which
      // has to match the step of the runner.
      player.AfterFrame(app::Runner::kFrame);
    }
    // Copied out here because the player ends with this call.
    if (failure) *failure = player.failure();
    return next;
  }
  int frame() { return r.engine().time().frameCount(); }
};

// At 1/60 s a frame, `wait 1` takes 60 frames. `frames 7` then brings the total to 67, and `wait
// 0` adds none.
TEST_F(ScriptFixture, WaitsCountGameTimeInFramesOfTheFixedDelta) {
  const int start = frame();
  ASSERT_EQ(Play("wait 1\n"), Player::Next::Done);
  EXPECT_EQ(frame() - start, 60);
  ASSERT_EQ(Play("frames 7\nwait 0\n"), Player::Next::Done);
  EXPECT_EQ(frame() - start, 67);
}

// Down, up and click come in that order within a single frame, so a tap needs no wait after it.
TEST_F(ScriptFixture, ATapPressesAndReleasesTheWidgetInOneFrame) {
  const int start = frame();
  ASSERT_EQ(Play("tap Open\n"), Player::Next::Done);
  EXPECT_EQ(frame() - start, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"Open down", "Open up", "Open click"}));
}

TEST_F(ScriptFixture, ATapFailsOnWhatAFingerCouldNotPress) {
  struct Case {
    const char* script;
    const char* says;
  } cases[] = {
      {"wait 0\ntap Under\n",
       "script:2: expected Under under the finger, found Cover on top of it"},
      {"tap Hidden\n", "script:1: expected an active object named Hidden to press, found none"},
      {"tap Nowhere\n", "expected an active object named Nowhere"},
      {"press Hidden\n", "named Hidden"},
      {"drag Under 5 5 1\n", "found Cover on top of it"},
  };
  for (const Case& c : cases) {
    std::string failure;
    EXPECT_EQ(Play(c.script, &failure), Player::Next::Failed) << c.script;
    EXPECT_NE(failure.find(c.says), std::string::npos) << failure;
  }
  // Checked after all five cases: a refused press must reach neither the named widget nor the one
  // covering it.
  EXPECT_TRUE(events.empty());
}

// The player is gone once `Play` returns, yet the finger is still down: the touch lives in the
// engine's input, and the player does not lift it on its way out.
TEST_F(ScriptFixture, APressedFingerStaysDownUntilItsRelease) {
  ASSERT_EQ(Play("press Open\nwait 0.5\nexpect active Open\n"), Player::Next::Done);
  // Held still: the press is down, no release yet (a script may leave a finger down).
  EXPECT_EQ(events, (std::vector<std::string>{"Open down"}));
  ASSERT_NE(r.engine().eventSystem().PressedBy(0), nullptr);
  EXPECT_EQ(r.engine().eventSystem().PressedBy(0)->name, "Open");
  EXPECT_EQ(r.engine().input().touchCount(), 1);
}

// Open and Cover lie apart, so each finger has its own widget. Releasing Open must lift its finger
// and leave the other down, though both were pressed by the same script. Each release happens over
// the widget it began on, which is why a click follows each up.
TEST_F(ScriptFixture, TwoFingersHeldAtOnceAreReleasedOneByOne) {
  ASSERT_EQ(Play("press Open\npress Cover\nrelease Open\nwait 0.1\nrelease Cover\n"),
            Player::Next::Done);
  EXPECT_EQ(events, (std::vector<std::string>{"Open down", "Cover down", "Open up", "Open click",
                                              "Cover up", "Cover click"}));
  EXPECT_EQ(r.engine().input().touchCount(), 0);
}

// Drives the player by hand instead of through `Play`, to read the finger's position after each
// frame.
TEST_F(ScriptFixture, ADragMovesTheFingerFromTheCentreOverItsSeconds) {
  auto parsed = app::script::Parse("drag Open 300 -50 0.5\n");
  Player player(parsed, r.engine(), nullptr);
  std::vector<Vec2> seen;
  while (player.BeforeFrame() == Player::Next::Frame) {
    r.Frames(1);
    // Once the finger has lifted there is no touch 0 to find, so such a frame adds no sample and
    // `seen.back()` is the last place the finger was down.
    if (const platform::Touch* t = r.engine().input().FindTouch(0)) seen.push_back(t->position);
    player.AfterFrame(app::Runner::kFrame);
  }
  // Down on the first frame, 30 frames of moves, the lift on the last.
  ASSERT_GE(seen.size(), 30u);
  const Vec2 centre = r.CenterOf("Open");
  EXPECT_NEAR(seen.front().x, centre.x, 0.01f);
  EXPECT_NEAR(seen.front().y, centre.y, 0.01f);
  // 300 pixels over 0.5 s, or 30 frames, is 10 pixels a frame. Sample 15 is therefore near 150,
  // and the tolerance of 12 lets it be one frame early or late.
  EXPECT_NEAR(seen[15].x, centre.x + 150, 12.0f) << "halfway after a quarter second";
  EXPECT_NEAR(seen.back().x, centre.x + 300, 0.01f);
  EXPECT_NEAR(seen.back().y, centre.y - 50, 0.01f);
  EXPECT_EQ(r.engine().input().touchCount(), 0);
  // The widget is 200 wide, so 300 to the right of its centre is outside it. The button still
  // hears the release, but no click.
  EXPECT_EQ(events, (std::vector<std::string>{"Open down", "Open up"})) << "ends off the widget";
}

// The second script has a new player and can still lift the key, because the held state is kept by
// the engine and not by the player.
TEST_F(ScriptFixture, KeysStayDownUntilTheirUp) {
  ASSERT_EQ(Play("key space down\nframes 2\n"), Player::Next::Done);
  EXPECT_TRUE(r.engine().input().GetKey("space"));
  ASSERT_EQ(Play("key space up\n"), Player::Next::Done);
  EXPECT_FALSE(r.engine().input().GetKey("space"));
}

// An integer is compared exactly: 3.0 meets 3, but 3.00001 does not. A float has a small
// tolerance: 0.75009 is off by 0.00009 and meets 0.75, while 0.7502 is off by 0.0002 and fails. An
// absent key is not taken as zero.
TEST_F(ScriptFixture, PrefsAreComparedAsTheStoredType) {
  r.prefs().SetInt("Lifes", 3);
  r.prefs().SetFloat("BotSpeed", 0.75f);
  struct Case {
    const char* line;
    const char* failure;  // empty: met
  } cases[] = {
      {"expect pref Lifes 3", ""},
      {"expect pref Lifes 3.0", ""},
      {"expect pref Lifes 4", "expected pref Lifes = 4, found 3 (integer)"},
      {"expect pref Lifes 3.00001", "expected pref Lifes = 3.00001, found 3 (integer)"},
      {"expect pref BotSpeed 0.75", ""},
      {"expect pref BotSpeed 0.75009", ""},
      {"expect pref BotSpeed 0.7502", "expected pref BotSpeed = 0.7502, found 0.75 (float)"},
      {"expect pref Timer 0", "expected pref Timer = 0, found it absent"},
      {"expect pref Timer absent", ""},
      {"expect pref Lifes absent", "expected pref Lifes absent, found 3"},
  };
  for (const Case& c : cases) {
    std::string failure;
    const Player::Next next = Play(c.line, &failure);
    // True when the text is not empty, that is, when the row expects a failure.
    if (*c.failure) {
      EXPECT_EQ(next, Player::Next::Failed) << c.line;
      EXPECT_EQ(failure, std::string("script:1: ") + c.failure);
    } else {
      EXPECT_EQ(next, Player::Next::Done) << c.line << ": " << failure;
    }
  }
}

// Each message names both what was wanted and what was there. An inactive object and a missing one
// are told apart, as Hidden and Ghost show.
TEST_F(ScriptFixture, UnmetExpectationsSayWhatWasExpectedAndFound) {
  struct Case {
    const char* line;
    const char* failure;
  } cases[] = {
      {"expect active Hidden", "expected Hidden active, found it inactive"},
      {"expect inactive Open", "expected Open inactive, found it active"},
      {"expect active Ghost", "expected Ghost active, found no object of that name"},
      {"expect scene 4", "expected scene 4, found scene 3"},
      {"expect log the bell rang", "expected a log line holding \"the bell rang\", found none"},
  };
  for (const Case& c : cases) {
    std::string failure;
    EXPECT_EQ(Play(c.line, &failure), Player::Next::Failed) << c.line;
    // A prefix test, so a message may go on after the expected words.
    EXPECT_EQ(failure.rfind(std::string("script:1: ") + c.failure, 0), 0u) << failure;
  }
  EXPECT_EQ(Play("expect active Open\nexpect inactive Hidden\nexpect scene 3\n"),
            Player::Next::Done);
}

TEST_F(ScriptFixture, WaitLogRunsFramesUntilTheLineComes) {
  // The bell writes on frame 30, so the wait has to start before it or there would be nothing to
  // wait for.
  ASSERT_LT(frame(), 30);
  // The 30 here is the limit in seconds, not the frame number; the text waited for is "bell rang",
  // a part of the logged line.
  ASSERT_EQ(Play("wait log bell rang 30\nexpect log the bell\n"), Player::Next::Done);
  EXPECT_EQ(frame(), 30) << "no frame more than needed";
  std::string failure;
  // 0.05 s is three frames at 1/60 s, after which the wait gives up and fails the script.
  EXPECT_EQ(Play("wait log a line that never comes 0.05\n", &failure), Player::Next::Failed);
  EXPECT_EQ(failure,
            "script:1: expected the log to hold \"a line that never comes\" within 0.05 s, "
            "found it did not");
}

// Neither the dump nor the quit takes a frame, and the `wait 5` after them is not reached. The
// dump lists BotSpeed before Lifes although Lifes was set first, so its order is not the order of
// writing.
TEST_F(ScriptFixture, QuitEndsTheScriptAndDumpPrintsTheStore) {
  r.prefs().SetInt("Lifes", 2);
  r.prefs().SetFloat("BotSpeed", 1.5f);
  const int start = frame();
  ASSERT_EQ(Play("dump prefs\nquit\nwait 5\n"), Player::Next::Done);
  EXPECT_EQ(frame(), start) << "nothing after quit runs";
  EXPECT_EQ(printed, (std::vector<std::string>{"prefs: 2 key(s)", "pref BotSpeed = 1.5 (float)",
                                               "pref Lifes = 2 (integer)"}));
}

// The player does not take the picture itself: it asks for a frame and holds the file name for its
// caller. Taking the name clears it, so one command cannot give two pictures.
TEST_F(ScriptFixture, AScreenshotIsAskedOfTheNextFrameOnce) {
  auto parsed = app::script::Parse("screenshot shot.png\n");
  Player player(parsed, r.engine(), nullptr);
  ASSERT_EQ(player.BeforeFrame(), Player::Next::Frame);
  EXPECT_EQ(player.TakeScreenshot(), std::optional<std::string>("shot.png"));
  EXPECT_EQ(player.TakeScreenshot(), std::nullopt);
  r.Frames(1);
  player.AfterFrame(app::Runner::kFrame);
  EXPECT_EQ(player.BeforeFrame(), Player::Next::Done);
}

}  // namespace
