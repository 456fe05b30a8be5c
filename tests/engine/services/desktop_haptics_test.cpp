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
  // The subsystem is started and shut down around each test, so no pad carries over from one to
  // the next.
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }
};

TEST_F(Controllers, WithNoControllerNothingRumblesAndNothingFails) {
  engine::services::DesktopHaptics haptics;
  haptics.Play(platform::HapticType::Warning);
  haptics.Play(platform::HapticType::Selection);
}

TEST_F(Controllers, ConnectedOneFeelsALightSelectionAndAStrongWarning) {
  Motors motors;
  // Zeroed first, so the callbacks that are not set below stay null.
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "test pad";
  desc.userdata = &motors;
  desc.Rumble = RecordRumble;
  // The pad is attached before the haptics object exists, so it is already there to be found. A
  // negative index means failure.
  int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  {
    // Lives in a block of its own because its destruction is part of the test: it sends the third
    // request, the (0, 0) checked after the block.
    engine::services::DesktopHaptics haptics;
    haptics.Play(platform::HapticType::Selection);
    haptics.Play(platform::HapticType::Warning);
    ASSERT_EQ(motors.asked.size(), 2u);
    auto light = engine::services::RumbleFor(platform::HapticType::Selection);
    auto strong = engine::services::RumbleFor(platform::HapticType::Warning);
    EXPECT_EQ(motors.asked[0], std::make_pair(light.lowFrequency, light.highFrequency));
    EXPECT_EQ(motors.asked[1], std::make_pair(strong.lowFrequency, strong.highFrequency));
  }
  // Let go of, the pad's motors stop.
  ASSERT_EQ(motors.asked.size(), 3u);
  EXPECT_EQ(motors.asked[2], std::make_pair(Uint16{0}, Uint16{0}));
  // Unplugged, it is felt no more.
  SDL_JoystickDetachVirtual(index);
  // A fresh object is used after the pad is gone, and the count staying at 3 shows that nothing
  // reached the old callback.
  engine::services::DesktopHaptics haptics;
  haptics.Play(platform::HapticType::Warning);
  EXPECT_EQ(motors.asked.size(), 3u);
}

}  // namespace
