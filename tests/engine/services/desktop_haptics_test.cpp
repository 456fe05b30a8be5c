// The rumble reaches a game controller: a virtual one, whose motors SDL reports to us.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/services/desktop_services.h"

namespace {

// Collects each rumble request as a (low, high) pair in order of arrival. SDL holds its address as
// userdata, so it must outlive the virtual pad.
struct Motors {
  std::vector<std::pair<Uint16, Uint16>> asked;
};

// SDL calls this in place of driving real motors; returning 0 reports success.
int SDLCALL RecordRumble(void* userdata, Uint16 low, Uint16 high) {
  static_cast<Motors*>(userdata)->asked.emplace_back(low, high);
  return 0;
}

struct Controllers : ::testing::Test {
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }
  // Plugs in a virtual pad whose motors write down what they are asked; -1 when SDL cannot.
  int PlugIn(Motors& motors) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    desc.userdata = &motors;
    desc.Rumble = RecordRumble;
    return SDL_JoystickAttachVirtualEx(&desc);
  }
};

TEST_F(Controllers, APadFeelsASelectionLighterThanAWarningAndStopsWhenLetGo) {
  Motors motors;
  const int index = PlugIn(motors);
  ASSERT_GE(index, 0) << SDL_GetError();
  {
    engine::services::DesktopHaptics haptics;
    haptics.Play(platform::HapticType::Selection);
    haptics.Play(platform::HapticType::Warning);
    ASSERT_EQ(motors.asked.size(), 2u);
    const auto [selectionLow, selectionHigh] = motors.asked[0];
    const auto [warningLow, warningHigh] = motors.asked[1];
    // Both motors turn for each, a warning's harder than a selection's.
    EXPECT_GT(selectionLow, 0);
    EXPECT_GT(selectionHigh, 0);
    EXPECT_GT(warningLow, selectionLow);
    EXPECT_GT(warningHigh, selectionHigh);
  }
  // Let go of, the pad's motors stop.
  ASSERT_EQ(motors.asked.size(), 3u);
  EXPECT_EQ(motors.asked[2], std::make_pair(Uint16{0}, Uint16{0}));
  SDL_JoystickDetachVirtual(index);
}

TEST_F(Controllers, APadPluggedInLaterIsFeltAndOnceUnpluggedIsNotAskedAgain) {
  engine::services::DesktopHaptics haptics;
  // Nothing plugged in yet: nothing to ask, nothing goes wrong.
  haptics.Play(platform::HapticType::Warning);
  Motors motors;
  const int index = PlugIn(motors);
  ASSERT_GE(index, 0) << SDL_GetError();
  haptics.Play(platform::HapticType::Warning);
  ASSERT_EQ(motors.asked.size(), 1u) << "the pad plugged in after the start was not felt";
  EXPECT_GT(motors.asked[0].first, 0);
  SDL_JoystickDetachVirtual(index);
  const size_t before = motors.asked.size();
  haptics.Play(platform::HapticType::Warning);
  EXPECT_EQ(motors.asked.size(), before);
}

}  // namespace
