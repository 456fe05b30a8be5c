#include "engine/draw/render_scale.h"

#include <algorithm>
#include <cmath>

namespace engine::draw {

namespace {

// A frame this much over its budget counts as over: a cap's own jitter does not.
constexpr double kOverBy = 1.2;
constexpr double kInsideBy = 1.05;
// A pause longer than this (the game in the background, a debugger) says nothing of the
// renderer's speed.
constexpr double kGap = 0.5;

}  // namespace

float RenderScale::DefaultFor(int width, int height) {
  const double pixels = double(std::max(width, 1)) * double(std::max(height, 1));
  return float(std::min(1.0, std::sqrt(kPixelBudget / pixels)));
}

void RenderScale::Fix(float scale) {
  fixed_ = scale > 0 ? std::clamp(scale, kLowest, 1.0f) : 0.0f;
}

float RenderScale::Update(int width, int height, double frameSeconds) {
  if (fixed_ > 0) return current_ = fixed_;
  const float top = DefaultFor(width, height);
  if (width != width_ || height != height_) {
    // Another screen (a turn of the phone keeps the pixels; a resized window does not): start
    // again from its default.
    width_ = width;
    height_ = height;
    level_ = 0;
    overFor_ = insideFor_ = 0;
    overTime_ = 0;
    overFrames_ = 0;
    failures_.clear();
    meanOver_.clear();
    floor_ = -1;
  }
  auto scaleAt = [&](int level) { return std::max(kLowest, top * std::pow(kStep, float(level))); };
  if (frameSeconds > 0 && frameSeconds < kGap) {
    sinceStepUp_ += frameSeconds;
    if (frameSeconds > budget_ * kOverBy) {
      overFor_ += frameSeconds;
      overTime_ += frameSeconds;
      ++overFrames_;
      insideFor_ = 0;
    } else if (frameSeconds <= budget_ * kInsideBy) {
      insideFor_ += frameSeconds;
      overFor_ = 0;
      overTime_ = 0;
      overFrames_ = 0;
    }
    if (overFor_ >= kHoldSeconds) {
      const double mean = overTime_ / std::max(overFrames_, 1);
      if (meanOver_.size() <= size_t(level_)) meanOver_.resize(size_t(level_) + 1, 0);
      meanOver_[size_t(level_)] = mean;
      overTime_ = 0;
      overFrames_ = 0;
      if (level_ > 0 && floor_ < 0 && meanOver_[size_t(level_ - 1)] > 0 &&
          mean > meanOver_[size_t(level_ - 1)] * (1.0 - kWorthIt)) {
        // The last step down bought nothing: take it back and go no lower.
        --level_;
        floor_ = level_;
        overFor_ = insideFor_ = 0;
        return current_ = scaleAt(level_);
      }
    }
    const bool lowerAllowed = floor_ < 0 || level_ < floor_;
    if (overFor_ >= kHoldSeconds && lowerAllowed && scaleAt(level_ + 1) < scaleAt(level_)) {
      if (sinceStepUp_ < 2 * kHoldSeconds + 1e-9) {
        if (failures_.size() <= size_t(level_)) failures_.resize(size_t(level_) + 1, 0);
        ++failures_[size_t(level_)];
      }
      ++level_;
      overFor_ = insideFor_ = 0;
    } else if (level_ > 0) {
      const int failed = size_t(level_ - 1) < failures_.size() ? failures_[size_t(level_ - 1)] : 0;
      if (insideFor_ >= kHoldSeconds * std::pow(2.0, std::min(failed, 6))) {
        --level_;
        overFor_ = insideFor_ = 0;
        sinceStepUp_ = 0;
      }
    }
  }
  return current_ = scaleAt(level_);
}

}  // namespace engine::draw
