#pragma once
// How finely the 3D pass draws, as a share of the screen's width and height (the UI always
// draws at full resolution on top). Fixed when the player sets it (--render-scale, the page's
// `render-scale` parameter); otherwise chosen: at most what keeps the 3D pass near a million
// pixels (a pixel-ratio-3 phone's 3 MP draw at 0.58), one step down when frames stay over
// their budget for two seconds, one step back up when they stay inside it for two seconds. A
// step up that soon proves too much waits twice as long before it is tried again. A step down
// that did not make the frames at least kWorthIt quicker is taken back, and none is tried again
// on this screen: what holds the frames up is not the 3D pass's pixels, and a blurrier picture
// would buy nothing.
#include <vector>

namespace engine::draw {

class RenderScale {
 public:
  static constexpr double kPixelBudget = 1.0e6;
  static constexpr float kStep = 0.85f;
  static constexpr float kLowest = 0.35f;
  static constexpr double kHoldSeconds = 2.0;
  static constexpr double kWorthIt = 0.05;

  // The scale that keeps width x height at or under the pixel budget, at most 1.
  static float DefaultFor(int width, int height);

  // 0: chosen as above; else fixed at this value (clamped to kLowest..1).
  void Fix(float scale);
  bool automatic() const { return fixed_ == 0; }
  // The budget of one frame (the frame cap's period).
  void SetFrameBudget(double seconds) { budget_ = seconds; }

  // Once a frame, with the real time since the previous frame; the scale to draw this one at.
  float Update(int width, int height, double frameSeconds);
  float current() const { return current_; }

 private:
  float fixed_ = 0;
  double budget_ = 1.0 / 60.0;
  float current_ = 1;
  int level_ = 0;  // steps below the default
  int width_ = 0, height_ = 0;
  double overFor_ = 0, insideFor_ = 0;
  std::vector<int> failures_;  // per level: how often stepping up to it proved too much
  double sinceStepUp_ = 1e9;
  // The mean frame while over budget, per level, and the frames counted into it.
  double overTime_ = 0;
  int overFrames_ = 0;
  std::vector<double> meanOver_;
  int floor_ = -1;  // the lowest level worth going to; -1: not found yet
};

}  // namespace engine::draw
