#pragma once
// Game time. The frame delta is scaled by timeScale (0 freezes the game: waits, physics, agents);
// the unscaled delta keeps running for things that must not freeze (menus, audio).

namespace platform {

class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;
  // A frame longer than this (a stall, the app coming back) counts as this long, so one hitch
  // cannot fire a burst of physics steps or teleport anything.
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

  // The frame's scaled delta; inside a fixed step it is the fixed step.
  float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return kFixedDeltaTime; }
  // Seconds of scaled time since the engine started.
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  int frameCount() const { return frameCount_; }

  float timeScale = 1.0f;

  // Engine side: called once at the top of every frame with the real elapsed time.
  void BeginFrame(float realDelta);
  void SetInFixedStep(bool on) { inFixedStep_ = on; }

 private:
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  int frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace platform
