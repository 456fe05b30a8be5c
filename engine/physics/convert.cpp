/*
 * Splits a transform's world matrix into position, rotation and the stretch left along the rotated
 * axes, then places local points with either the scale or the sheared columns.
 */
#include "engine/physics/convert.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {

platform::Vec3 WorldPose::Place(platform::Vec3 local) const {
  if (!sheared) return position + rotation * platform::Scale(scale, local);
  return position + rotation * (shear[0] * local.x + shear[1] * local.y + shear[2] * local.z);
}

WorldPose PoseOf(const platform::Transform& t) {
  const platform::Mat4& m = t.WorldMatrix();
  WorldPose w;
  w.position = m.Translation();
  w.rotation = t.rotation();
  w.scale = t.lossyScale();
  // With the rotation undone, a plain scale leaves only the diagonal; anything beside it is shear.
  const platform::Quat back = w.rotation.Inverse();
  platform::Vec3 cols[3];
  for (int c = 0; c < 3; ++c) cols[c] = back * m.Column(c);
  const platform::Vec3 diagonal{cols[0].x, cols[1].y, cols[2].z};
  const float size =
      std::max({std::fabs(diagonal.x), std::fabs(diagonal.y), std::fabs(diagonal.z), 1e-6f});
  const float off = std::max({std::fabs(cols[0].y), std::fabs(cols[0].z), std::fabs(cols[1].x),
                              std::fabs(cols[1].z), std::fabs(cols[2].x), std::fabs(cols[2].y)});
  constexpr float kTolerance = 1e-4f;
  // Relative to the largest stretch: at scale 10, off-diagonal terms up to 0.001 pass as rounding.
  if (off > kTolerance * size) {
    w.sheared = true;
    for (int c = 0; c < 3; ++c) w.shear[c] = cols[c];
    return w;
  }
  // A child turned a quarter under an unevenly scaled parent is stretched along other axes than
  // the scales multiplied say; otherwise the product stands, exactly.
  auto near = [&](float a, float b) { return std::fabs(a - b) <= kTolerance * size; };
  // Parent scale (2, 1, 1) over a child turned 90 degrees about z gives diagonal (1, 2, 1).
  // Rounding noise must not replace the product, since MirrorCollider rebuilds a shape on any
  // scale difference.
  if (!near(diagonal.x, w.scale.x) || !near(diagonal.y, w.scale.y) || !near(diagonal.z, w.scale.z))
    w.scale = diagonal;
  return w;
}

}  // namespace engine::physics
