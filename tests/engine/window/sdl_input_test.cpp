// SDL's events, pushed into SDL's own queue as the system would send them, taken out by the
// event pump and played through the real level.
#include "engine/window/sdl_input.h"
#include "engine/window/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/chasers/vudi.h"
#include "game/control/fixed_touch_field.h"
#include "game/control/my_custom_character_input_fp.h"
#include "game/control/my_custom_character_input_script.h"
#include "game/level/timer.h"
#include "kit/camera_controller.h"
#include "kit/joystick.h"
#include "tests/game/control/player_fixture.h"
#include "tests/support/level_session.h"

namespace {

using game::InventoryManager;
using platform::Vec2;
using platform::Vec3;

// The game's own window, its event pump and the translator behind it. Pushed events go
// through SDL's queue and the window's pump exactly as the system's would. The window does
// not follow the display's focus, as in every test: the suite's windows take it from each
// other. Minimising and the phone's background go the same way as a focus loss (see
// LosingAndRegainingTheFocus... for the focus itself).
class SdlEvents {
 public:
  explicit SdlEvents(bool followFocus = false) {
    engine::window::WindowOptions o;
    o.vsync = false;
    o.fps = 0;
    o.followFocus = followFocus;
    // A display busy with the rest of the suite's windows may turn a connection away for a
    // moment; a few tries tell that apart from no display at all.
    for (int attempt = 0; attempt < 5 && !window_; ++attempt) {
      if (attempt) SDL_Delay(100);
      window_ = engine::window::Window::Open(o, &error_);
    }
  }
  bool ready() const { return window_ != nullptr; }
  const std::string& error() const { return error_; }
  Uint32 windowId() const { return SDL_GetWindowID(SDL_GL_GetCurrentWindow()); }

  void Pump(platform::Engine& engine) { window_->PumpEvents(engine); }

  // A finger of the first touch device at a screen point (pixels, origin bottom-left).
  void Finger(Uint32 type, SDL_FingerID finger, Vec2 at, const platform::Screen& s,
              SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = at.x / float(s.width);
    e.tfinger.y = 1.0f - at.y / float(s.height);
    e.tfinger.windowID = windowId();
    SDL_PushEvent(&e);
  }
  void MouseButton(bool down, Uint8 button, Vec2 at, const platform::Screen& s, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Sint32>(at.x);
    e.button.y = static_cast<Sint32>(float(s.height) - at.y);
    e.button.windowID = windowId();
    SDL_PushEvent(&e);
  }
  void MouseMotion(Vec2 at, const platform::Screen& s, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = static_cast<Sint32>(at.x);
    e.motion.y = static_cast<Sint32>(float(s.height) - at.y);
    e.motion.windowID = windowId();
    SDL_PushEvent(&e);
  }
  void Key(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.windowID = windowId();
    SDL_PushEvent(&e);
  }
  void Window(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = windowId();
    SDL_PushEvent(&e);
  }
  void App(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
  }

 private:
  std::unique_ptr<engine::window::Window> window_;
  std::string error_;
};

#define NEED_DISPLAY(events)                                              \
  do {                                                                    \
    if (!(events).ready()) {                                              \
      GTEST_SKIP() << "no window (run under Xvfb): " << (events).error(); \
    }                                                                     \
  } while (false)

struct LevelInput : ::testing::Test {
  level_test::LevelSession s;
  SdlEvents sdl;
  void SetUp() override {
    for (const auto& item : game::kItems) InventoryManager::Carried(item.kind) = false;
    InventoryManager::gameover_dozara = InventoryManager::gameover_vudi = false;
    s.runner.prefs().SetInt("Timer", 1);
    s.runner.engine().screen() = {1280, 720};
    s.Boot(scenes::level::kFirstPersonIndex);
    // The window's own first events (it is mapped, it gets the focus) come before the test's.
    if (sdl.ready()) Settle();
  }
  void Settle() {
    SDL_Delay(30);
    Frames(2);
  }
  platform::Engine& engine() { return s.runner.engine(); }
  const platform::Screen& screen() { return engine().screen(); }
  // One frame as the app runs it: the pump, then the frame.
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      sdl.Pump(engine());
      s.runner.Frames(1);
    }
  }
  Vec2 At(const std::string& name) { return s.runner.CenterOf(name); }
  kit::CameraController& camera() { return s.Part<kit::CameraController>("CameraRig"); }
  Vec3 feet() { return s.Get("Player").transform()->position(); }
  game::MyCustomCharacterInputFP& movement() { return s.One<game::MyCustomCharacterInputFP>(); }
};

TEST_F(LevelInput, TwoFingersAtOnceMoveAndTurnThePlayerInTheSameFrames) {
  NEED_DISPLAY(sdl);
  Frames(5);
  const Vec2 stick = At("Joystick");
  const Vec2 area = At("LookArea") + Vec2{0, 100};
  // SDL's finger ids are large and arbitrary; the game sees small ones.
  sdl.Finger(SDL_FINGERDOWN, 90001, stick, screen());
  sdl.Finger(SDL_FINGERDOWN, 90002, area, screen());
  Frames(1);
  EXPECT_EQ(engine().input().touchCount(), 2);
  EXPECT_NE(engine().input().FindTouch(0), nullptr);
  EXPECT_NE(engine().input().FindTouch(1), nullptr);
  // Two frames at a time: a 60 Hz frame does not always hold a 50 Hz physics step.
  for (int i = 1; i <= 10; ++i) {
    const Vec3 before = feet();
    const float yaw = camera().yaw();
    sdl.Finger(SDL_FINGERMOTION, 90001, stick + Vec2{0, 120}, screen());
    sdl.Finger(SDL_FINGERMOTION, 90002, area + Vec2{16.0f * float(i), 0}, screen());
    Frames(2);
    if (i > 1) {
      EXPECT_GT((feet() - before).Magnitude(), 0.01f) << "frames " << 2 * i;
    }
    EXPECT_GT(camera().yaw(), yaw) << "frames " << 2 * i;
  }
}

TEST_F(LevelInput, ATouchsSyntheticMouseEventDoesNotPressASecondTime) {
  NEED_DISPLAY(sdl);
  const Vec2 crouch = At("Crouch_Button");
  // The crouch button toggles: a second press would stand the player up again.
  sdl.Finger(SDL_FINGERDOWN, 7, crouch, screen());
  sdl.MouseButton(true, SDL_BUTTON_LEFT, crouch, screen(), SDL_TOUCH_MOUSEID);
  Frames(1);
  sdl.Finger(SDL_FINGERUP, 7, crouch, screen());
  sdl.MouseButton(false, SDL_BUTTON_LEFT, crouch, screen(), SDL_TOUCH_MOUSEID);
  Frames(1);
  EXPECT_TRUE(movement().crouching());
  // And the other way: a mouse click's synthetic touch is no second press either.
  sdl.MouseButton(true, SDL_BUTTON_LEFT, crouch, screen());
  sdl.Finger(SDL_FINGERDOWN, 0, crouch, screen(), SDL_MOUSE_TOUCHID);
  Frames(1);
  sdl.MouseButton(false, SDL_BUTTON_LEFT, crouch, screen());
  sdl.Finger(SDL_FINGERUP, 0, crouch, screen(), SDL_MOUSE_TOUCHID);
  Frames(1);
  EXPECT_FALSE(movement().crouching());
  EXPECT_EQ(engine().input().touchCount(), 0);
}

TEST_F(LevelInput, LiftingOneFingerKeepsTheOthersDrag) {
  NEED_DISPLAY(sdl);
  const Vec2 stick = At("Joystick");
  const Vec2 area = At("LookArea") + Vec2{0, 100};
  sdl.Finger(SDL_FINGERDOWN, 500, stick, screen());
  sdl.Finger(SDL_FINGERDOWN, 501, area, screen());
  Frames(2);
  sdl.Finger(SDL_FINGERUP, 500, stick, screen());
  Frames(1);
  // The look area's finger is now first in the touch list, but keeps its id and its drag.
  ASSERT_EQ(engine().input().touchCount(), 1);
  EXPECT_EQ(engine().input().GetTouch(0).fingerId, 1);
  auto& look = s.Part<game::FixedTouchField>("LookArea");
  for (int i = 1; i <= 5; ++i) {
    const float yaw = camera().yaw();
    sdl.Finger(SDL_FINGERMOTION, 501, area + Vec2{10.0f * float(i), 0}, screen());
    Frames(1);
    EXPECT_EQ(look.TouchDist, (Vec2{10, 0})) << i;
    EXPECT_GT(camera().yaw(), yaw);
  }
  // A new finger takes the lowest free id again.
  sdl.Finger(SDL_FINGERDOWN, 502, stick, screen());
  Frames(1);
  EXPECT_NE(engine().input().FindTouch(0), nullptr);
  EXPECT_TRUE(s.Part<kit::Joystick>("Joystick").held());
}

TEST_F(LevelInput, GoingAwayLetsGoOfEveryPointerAndPausesWithNoAdvertAndComingBackKeepsIt) {
  NEED_DISPLAY(sdl);
  const Vec2 stick = At("Joystick");
  sdl.Finger(SDL_FINGERDOWN, 1, stick, screen());
  sdl.Finger(SDL_FINGERMOTION, 1, stick + Vec2{0, 120}, screen());
  sdl.Finger(SDL_FINGERDOWN, 2, At("LookArea"), screen());
  sdl.MouseButton(true, SDL_BUTTON_LEFT, At("Jump_Button"), screen());
  Frames(2);
  ASSERT_TRUE(s.Part<kit::Joystick>("Joystick").held());
  ASSERT_TRUE(movement().jumpHeld());

  sdl.Window(SDL_WINDOWEVENT_MINIMIZED);
  Frames(1);
  EXPECT_FALSE(s.Part<kit::Joystick>("Joystick").held());
  EXPECT_FALSE(s.Part<game::FixedTouchField>("LookArea").Pressed);
  EXPECT_FALSE(movement().jumpHeld());
  EXPECT_TRUE(s.Active("PausePanel"));
  EXPECT_EQ(engine().time().timeScale, 0.0f);
  EXPECT_EQ(s.runner.adverts().interstitials, 0);
  EXPECT_TRUE(s.runner.audio().suspended());

  // What the fingers and the mouse do while away, and their lifts, come to nothing.
  sdl.Finger(SDL_FINGERMOTION, 1, stick + Vec2{0, -120}, screen());
  sdl.Finger(SDL_FINGERUP, 1, stick, screen());
  sdl.MouseButton(false, SDL_BUTTON_LEFT, At("Jump_Button"), screen());
  sdl.Window(SDL_WINDOWEVENT_RESTORED);
  Frames(3);
  EXPECT_TRUE(s.Active("PausePanel"));
  EXPECT_EQ(engine().time().timeScale, 0.0f);
  EXPECT_FALSE(s.runner.audio().suspended());
  EXPECT_TRUE(s.runner.audio().paused());
  EXPECT_EQ(engine().input().touchCount(), 0);
  // The look area's finger is still on the glass, but was let go: it turns nothing now.
  const float yaw = camera().yaw();
  sdl.Finger(SDL_FINGERMOTION, 2, At("LookArea") + Vec2{100, 0}, screen());
  Frames(2);
  EXPECT_FALSE(s.Part<game::FixedTouchField>("LookArea").Pressed);
  EXPECT_EQ(camera().yaw(), yaw);
}

TEST_F(LevelInput, MinimisingAndThePhonesBackgroundPauseToo) {
  NEED_DISPLAY(sdl);
  for (bool phone : {false, true}) {
    s.Boot(scenes::level::kFirstPersonIndex);
    Frames(2);
    ASSERT_FALSE(s.Active("PausePanel"));
    if (phone)
      sdl.App(SDL_APP_WILLENTERBACKGROUND);
    else
      sdl.Window(SDL_WINDOWEVENT_MINIMIZED);
    Frames(1);
    EXPECT_TRUE(s.Active("PausePanel")) << phone;
    EXPECT_TRUE(s.runner.audio().suspended());
    if (phone)
      sdl.App(SDL_APP_DIDENTERFOREGROUND);
    else
      sdl.Window(SDL_WINDOWEVENT_RESTORED);
    Frames(1);
    EXPECT_FALSE(s.runner.audio().suspended());
    EXPECT_TRUE(s.Active("PausePanel"));
    ASSERT_TRUE(s.runner.Tap("Resume"));
  }
}

TEST_F(LevelInput, GoingAwayPastThePointOfPlayHoldsOnlyTheSound) {
  NEED_DISPLAY(sdl);
  enum class State { Catch, RunOut, Win };
  for (State state : {State::Catch, State::RunOut, State::Win}) {
    InventoryManager::gameover_dozara = InventoryManager::gameover_vudi = false;
    s.store().DeleteAll();
    s.runner.prefs().SetInt("Timer", 1);
    s.Boot(scenes::level::kFirstPersonIndex);
    Settle();
    if (state == State::Catch) s.Part<game::Vudi>("Vudi").GameOver();
    if (state == State::RunOut) {
      s.One<game::Timer>().timeRemaining = 0;
      Frames(2);
    }
    if (state == State::Win)
      InventoryManager::gameover_dozara = InventoryManager::gameover_vudi = true;
    const int adverts = s.runner.adverts().interstitials;
    sdl.Window(SDL_WINDOWEVENT_MINIMIZED);
    Frames(1);
    EXPECT_FALSE(s.Active("PausePanel")) << int(state);
    EXPECT_EQ(engine().time().timeScale, 1.0f);
    EXPECT_TRUE(s.runner.audio().suspended());
    EXPECT_FALSE(s.runner.audio().paused());
    EXPECT_EQ(s.runner.adverts().interstitials, adverts);
    if (state == State::Catch) {
      // Away or not, the catch takes its life at 5.5 seconds.
      s.runner.Seconds(5.3f);
      EXPECT_EQ(s.store().GetInt("Lifes"), 5);
      s.runner.Seconds(0.3f);
      EXPECT_EQ(s.store().GetInt("Lifes"), 4);
    }
    sdl.Window(SDL_WINDOWEVENT_RESTORED);
    Frames(1);
    EXPECT_FALSE(s.runner.audio().suspended());
  }
  InventoryManager::gameover_dozara = InventoryManager::gameover_vudi = false;
}

// The focus itself, handed to a translator of its own: the suite's display moves the real
// focus between its windows at will.
TEST_F(LevelInput, LosingAndRegainingTheFocusIsATripAwayAndBack) {
  NEED_DISPLAY(sdl);
  engine::window::SdlInput input;
  engine::window::PointerSpace space;
  space.drawableHeight = screen().height;
  auto send = [&](SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    input.Handle(e, engine(), space);
  };
  const Vec2 stick = At("Joystick");
  s.runner.PointerDown(0, stick);
  s.runner.PointerMove(0, stick + Vec2{0, 120});
  Frames(2);
  ASSERT_TRUE(s.Part<kit::Joystick>("Joystick").held());

  send(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_FALSE(s.Part<kit::Joystick>("Joystick").held());
  EXPECT_TRUE(s.Active("PausePanel"));
  EXPECT_TRUE(s.runner.audio().suspended());
  EXPECT_EQ(s.runner.adverts().interstitials, 0);
  send(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_FALSE(s.runner.audio().suspended());
  EXPECT_TRUE(s.Active("PausePanel"));

  // Focus back while still minimised is not back yet.
  send(SDL_WINDOWEVENT_FOCUS_LOST);
  send(SDL_WINDOWEVENT_MINIMIZED);
  send(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_TRUE(s.runner.audio().suspended());
  send(SDL_WINDOWEVENT_RESTORED);
  EXPECT_FALSE(s.runner.audio().suspended());
}

TEST_F(LevelInput, TheKeyboardWalksTheLevelAndTakesThePromptShown) {
  NEED_DISPLAY(sdl);
  Frames(3);
  const Vec3 start = feet();
  sdl.Key(SDLK_w, true);
  Frames(60);
  sdl.Key(SDLK_w, false);
  Frames(30);
  EXPECT_GT((feet() - start).Magnitude(), 3.0f);

  platform::GameObject* wrench = s.runner.Find("Wrench");
  ASSERT_NE(wrench, nullptr);
  s.StandAt(wrench->transform()->position() + Vec3{0, 0, -0.8f});
  s.LookDownAt(*wrench);
  ASSERT_TRUE(s.Active("WrenchPickHand"));
  sdl.Key(SDLK_e, true);
  Frames(2);
  sdl.Key(SDLK_e, false);
  Frames(1);
  EXPECT_TRUE(InventoryManager::has_wrench);

  sdl.Key(SDLK_ESCAPE, true);
  Frames(2);
  sdl.Key(SDLK_ESCAPE, false);
  Frames(1);
  EXPECT_TRUE(s.Active("PausePanel"));
}

TEST_F(LevelInput, TheMouseClicksAsPointerMinusOneAndLooksWithItsRightButton) {
  NEED_DISPLAY(sdl);
  const Vec2 from{400, 400};
  sdl.MouseMotion(from, screen());
  Frames(2);
  float yaw = camera().yaw();
  for (int i = 1; i <= 5; ++i) sdl.MouseMotion(from + Vec2{20.0f * float(i), 0}, screen());
  Frames(2);
  EXPECT_EQ(camera().yaw(), yaw) << "moving alone does not look";
  sdl.MouseButton(true, SDL_BUTTON_RIGHT, from, screen());
  for (int i = 1; i <= 5; ++i) {
    sdl.MouseMotion(from + Vec2{100.0f + 20.0f * float(i), 0}, screen());
    Frames(1);
  }
  sdl.MouseButton(false, SDL_BUTTON_RIGHT, from, screen());
  Frames(1);
  EXPECT_GT(camera().yaw(), yaw + 5.0f);

  sdl.MouseButton(true, SDL_BUTTON_LEFT, At("PauseButton"), screen());
  Frames(1);
  EXPECT_EQ(engine().eventSystem().PressedBy(platform::kMousePointerId), &s.Get("PauseButton"));
  sdl.MouseButton(false, SDL_BUTTON_LEFT, At("PauseButton"), screen());
  Frames(1);
  EXPECT_TRUE(s.Active("PausePanel"));
}

TEST_F(LevelInput, WithTheControlsHiddenKeysAndPadDoNothing) {
  NEED_DISPLAY(sdl);
  Frames(3);
  s.Get("_Canvas").SetActive(false);
  const Vec3 start = feet();
  const float yaw = camera().yaw();
  sdl.Key(SDLK_w, true);
  sdl.Key(SDLK_SPACE, true);
  sdl.Key(SDLK_c, true);
  Frames(30);
  EXPECT_LT((feet() - start).Magnitude(), 0.05f);
  EXPECT_FALSE(movement().jumpHeld());
  EXPECT_FALSE(movement().crouching());
  EXPECT_EQ(camera().yaw(), yaw);
}

TEST(KeyboardJump, SpaceGoesThroughTheJumpButtonsRuleUnderALowCeiling) {
  SdlEvents sdl;
  NEED_DISPLAY(sdl);
  control_test::PlayerLevel level(false, control_test::kLowCeiling.at - Vec3{0, 1.8f, 0});
  platform::Engine& e = level.r.engine();
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      sdl.Pump(e);
      level.r.Frames(1);
    }
  };
  sdl.Key(SDLK_LCTRL, true);
  frames(2);
  sdl.Key(SDLK_LCTRL, false);
  frames(10);
  ASSERT_TRUE(level.rig.inputTP->crouching());
  sdl.Key(SDLK_SPACE, true);
  frames(10);
  sdl.Key(SDLK_SPACE, false);
  frames(2);
  EXPECT_TRUE(level.rig.inputTP->crouching());
  EXPECT_TRUE(level.r.log().Contains("can't stand and jump now"));
}

TEST_F(LevelInput, AVirtualGamepadPluggedInMovesAndLooks) {
  NEED_DISPLAY(sdl);
  // SDL drops a pad's events while none of its windows has the keyboard focus, which a hidden
  // window on a bare X server never gets.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  Frames(3);
  ASSERT_TRUE(engine().input().gamepadConnected());

  auto hold = [&](Uint8 axis, Sint16 value, int frames) {
    SDL_JoystickSetVirtualAxis(pad, axis, value);
    for (int i = 0; i < frames; ++i) {
      SDL_JoystickUpdate();
      Frames(1);
    }
    SDL_JoystickSetVirtualAxis(pad, axis, 0);
    SDL_JoystickUpdate();
    Frames(20);
  };
  const Vec3 start = feet();
  hold(SDL_CONTROLLER_AXIS_LEFTY, -32767, 60);  // pushed away: forward
  EXPECT_GT((feet() - start).Magnitude(), 3.0f);
  const float yaw = camera().yaw();
  hold(SDL_CONTROLLER_AXIS_RIGHTX, 32767, 20);
  EXPECT_GT(camera().yaw() - yaw, 10.0f);

  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
  SDL_JoystickUpdate();
  Frames(2);
  EXPECT_TRUE(s.Active("PausePanel"));

  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
  Frames(2);
  EXPECT_FALSE(engine().input().gamepadConnected());
}

}  // namespace
