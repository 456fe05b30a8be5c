#include "kit/camera_distance_raycaster.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kit/solid_raycast.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/transform.h"

namespace kit {

using platform::Vec3;

namespace {
// Steps tried between the pivot and the wall's distance when the visible target is hidden.
constexpr int kVisibilitySteps = 10;
// Halvings of the last step, to a sixteenth of it.
constexpr int kRefineSteps = 4;
constexpr float kVisibilityMargin = 0.1f;
}  // namespace

bool CameraBlocker::Contains(Vec3 p, float margin) const {
  const Vec3 local = rotation.Inverse() * (p - center);
  return std::fabs(local.x) < halfSize.x + margin && std::fabs(local.y) < halfSize.y + margin &&
         std::fabs(local.z) < halfSize.z + margin;
}

bool CameraBlocker::Raycast(Vec3 origin, Vec3 direction, float maxDistance, float margin,
                            float* distance) const {
  // Most boxes of a level lie far from the camera's short rays: a segment that passes outside
  // the sphere around the grown box cannot enter it, and that costs a dot product where the
  // turn into the box's frame costs two quaternion products. The sphere is padded so that
  // rounding never turns away a ray the exact test would let in.
  const float dd = Dot(direction, direction);
  if (dd > 0) {
    const Vec3 toCenter = center - origin;
    const float t = std::clamp(Dot(toCenter, direction) / dd, 0.0f, std::max(maxDistance, 0.0f));
    const float radius = halfSize.Magnitude() + std::fabs(margin);
    const float padded = radius * 1.001f + 1e-3f;
    if ((toCenter - direction * t).SqrMagnitude() > padded * padded) return false;
  }
  const platform::Quat inverse = rotation.Inverse();
  const Vec3 o = inverse * (origin - center);
  const Vec3 d = inverse * direction;
  const float lo[3] = {-halfSize.x - margin, -halfSize.y - margin, -halfSize.z - margin};
  const float o3[3] = {o.x, o.y, o.z}, d3[3] = {d.x, d.y, d.z};
  float enter = 0, leave = maxDistance;
  bool inside = true;
  for (int a = 0; a < 3; ++a) {
    if (o3[a] < lo[a] || o3[a] > -lo[a]) inside = false;
    if (std::fabs(d3[a]) < 1e-8f) {
      if (o3[a] < lo[a] || o3[a] > -lo[a]) return false;
      continue;
    }
    float t0 = (lo[a] - o3[a]) / d3[a], t1 = (-lo[a] - o3[a]) / d3[a];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  if (inside) return false;
  if (distance) *distance = enter;
  return true;
}

namespace {
// The sphere about a box, grown by `margin`, that Raycast's own first test uses, and then some.
float ReachOf(const CameraBlocker& box, float margin) {
  return (box.halfSize.Magnitude() + std::fabs(margin)) * 1.01f + 0.01f;
}
}  // namespace

CameraBlockerGrid::CameraBlockerGrid(std::shared_ptr<const CameraBlockers> boxes, float margin)
    : boxes_(std::move(boxes)), margin_(std::fabs(margin)) {
  if (!boxes_ || boxes_->empty()) return;
  float maxX = -1e30f, maxZ = -1e30f;
  minX_ = minZ_ = 1e30f;
  for (const CameraBlocker& b : *boxes_) {
    const float r = ReachOf(b, margin_);
    minX_ = std::min(minX_, b.center.x - r);
    minZ_ = std::min(minZ_, b.center.z - r);
    maxX = std::max(maxX, b.center.x + r);
    maxZ = std::max(maxZ, b.center.z + r);
  }
  columns_ = std::max(1, static_cast<int>(std::ceil((maxX - minX_) / cell_)));
  rows_ = std::max(1, static_cast<int>(std::ceil((maxZ - minZ_) / cell_)));
  cells_.resize(static_cast<size_t>(columns_) * static_cast<size_t>(rows_));
  for (unsigned i = 0; i < boxes_->size(); ++i) {
    const CameraBlocker& b = (*boxes_)[i];
    const float r = ReachOf(b, margin_);
    int x0, x1, z0, z1;
    Span(b.center, r, &x0, &x1, &z0, &z1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) cells_[Cell(x, z)].push_back(i);
  }
}

size_t CameraBlockerGrid::Cell(int x, int z) const {
  return static_cast<size_t>(z) * static_cast<size_t>(columns_) + static_cast<size_t>(x);
}

void CameraBlockerGrid::Span(Vec3 at, float reach, int* x0, int* x1, int* z0, int* z1) const {
  // The cells under the square of side 2 reach about `at`, clamped to the grid: two squares that
  // meet share a cell, and no box stands outside the grid.
  auto index = [&](float v, float origin, int count) {
    return std::clamp(static_cast<int>(std::floor((v - origin) / cell_)), 0, count - 1);
  };
  *x0 = index(at.x - reach, minX_, columns_);
  *x1 = index(at.x + reach, minX_, columns_);
  *z0 = index(at.z - reach, minZ_, rows_);
  *z1 = index(at.z + reach, minZ_, rows_);
}

void CameraBlockerGrid::Near(Vec3 at, float reach, std::vector<const CameraBlocker*>* out) const {
  if (cells_.empty()) return;
  int x0, x1, z0, z1;
  Span(at, reach, &x0, &x1, &z0, &z1);
  const size_t first = out->size();
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x)
      for (unsigned i : cells_[Cell(x, z)]) out->push_back(&(*boxes_)[i]);
  // A box over several cells came once for each; the list's order is the boxes' order.
  std::sort(out->begin() + static_cast<long>(first), out->end());
  out->erase(std::unique(out->begin() + static_cast<long>(first), out->end()), out->end());
}

void CameraDistanceRaycaster::GatherNearBlockers(Vec3 a, Vec3 b, Vec3 c) {
  near_.clear();
  if (!cameraOnlyBlockers) return;
  // The rays lie in the triangle abc, so in the sphere about its centroid through its furthest
  // corner; a box whose own sphere (as Raycast pads it, and then some) misses that sphere is
  // missed by every ray. A level has a few hundred boxes and the camera's rays pass a handful.
  const Vec3 middle = (a + b + c) / 3.0f;
  const float reach = std::sqrt(std::max(
      {(a - middle).SqrMagnitude(), (b - middle).SqrMagnitude(), (c - middle).SqrMagnitude()}));
  const auto keep = [&](const CameraBlocker& box) {
    const float radius = ReachOf(box, blockerMargin) + reach;
    if ((box.center - middle).SqrMagnitude() <= radius * radius) near_.push_back(&box);
  };
  // The grid is only good for the list it was made from, with room for this margin.
  if (cameraOnlyGrid && cameraOnlyGrid->boxes() == cameraOnlyBlockers.get() &&
      cameraOnlyGrid->margin() >= std::fabs(blockerMargin)) {
    candidates_.clear();
    cameraOnlyGrid->Near(middle, reach, &candidates_);
    for (const CameraBlocker* box : candidates_) keep(*box);
  } else {
    for (const CameraBlocker& box : *cameraOnlyBlockers) keep(box);
  }
}

void CameraDistanceRaycaster::Start() {
  if (!cameraTransform && transform()->childCount() > 0) cameraTransform = transform()->GetChild(0);
  if (cameraTransform) wanted_ = cameraTransform->localPosition();
  current_ = wanted_.Magnitude();
}

platform::LayerMask CameraDistanceRaycaster::Mask() const {
  platform::LayerMask mask = layerMask;
  if (ignoreRootLayer) {
    const platform::GameObject* root = transform()->root()->gameObject();
    mask &= ~(platform::LayerMask{1} << root->layer);
  }
  return mask;
}

float CameraDistanceRaycaster::ClearDistance(Vec3 origin, Vec3 direction, float maxDistance) const {
  platform::RaycastHit hit;
  float clear = RaycastSolid(scene(), origin, direction, &hit, maxDistance, Mask()) ? hit.distance
                                                                                    : maxDistance;
  if (cameraOnlyBlockers) {
    for (const CameraBlocker* b : near_) {
      float d = 0;
      // The margin stands in for the gap kept from walls, so none is taken off again below.
      if (b->Raycast(origin, direction, clear, blockerMargin, &d))
        clear = std::min(clear, d + minimumDistanceFromObstacles);
    }
  }
  return clear;
}

bool CameraDistanceRaycaster::Blocked(Vec3 from, Vec3 to) const {
  const Vec3 d = to - from;
  const float length = d.Magnitude();
  if (length < 1e-4f) return false;
  const Vec3 direction = d / length;
  if (RaycastSolid(scene(), from, direction, nullptr, length, Mask())) return true;
  if (cameraOnlyBlockers)
    for (const CameraBlocker* b : near_)
      if (b->Raycast(from, direction, length, 0, nullptr)) return true;
  return false;
}

void CameraDistanceRaycaster::LateUpdate() {
  if (!cameraTransform) return;
  float wantedDistance = wanted_.Magnitude();
  if (wantedDistance < 1e-4f) return;
  Vec3 origin = transform()->position();
  Vec3 direction = (transform()->TransformPoint(wanted_) - origin).Normalized();
  float worldDistance = Distance(transform()->TransformPoint(wanted_), origin);
  // The rig may be scaled; work in world units, write in the rig's.
  float scale = worldDistance / wantedDistance;

  const Vec3 seenPoint = visibleTarget ? visibleTarget->TransformPoint(visibleOffset) : origin;
  // Every ray of this frame runs between the pivot, a point on the way out to the wanted
  // distance and the point kept in sight.
  GatherNearBlockers(origin, origin + direction * std::max(worldDistance, current_ * scale),
                     seenPoint);
  float clear = ClearDistance(origin, direction, worldDistance);
  float target = clear < worldDistance
                     ? std::max(0.0f, clear - minimumDistanceFromObstacles) / scale
                     : wantedDistance;
  if (target < current_) {
    current_ = target;
  } else {
    current_ =
        platform::mathf::Lerp(current_, target, engine().time().deltaTime() * smoothingFactor);
  }
  float distance = current_;
  if (visibleTarget) {
    // The furthest distance, up to the wall's, from which the target is in sight; the camera
    // eases in and out of it so a booth passing behind the avatar never jerks the view.
    auto seenFrom = [&](float d) { return !Blocked(seenPoint, origin + direction * (d * scale)); };
    float seen = current_;
    if (!seenFrom(seen)) {
      // Coarse steps in, then halve the last step: the distance follows the booth's edge
      // smoothly as the avatar walks along it, not in jumps of a step.
      const float step = current_ / float(kVisibilitySteps);
      float hidden = seen;
      for (int i = 0; i < kVisibilitySteps && seen > 0; ++i) {
        hidden = seen;
        seen = std::max(0.0f, seen - step);
        if (seenFrom(seen)) break;
      }
      for (int i = 0; i < kRefineSteps && seen > 0; ++i) {
        const float mid = (seen + hidden) * 0.5f;
        (seenFrom(mid) ? seen : hidden) = mid;
      }
      // A little inside the edge, so the eased camera is clear of it before it gets there.
      seen = std::max(0.0f, seen - kVisibilityMargin / scale);
    }
    if (seen_ < 0) seen_ = seen;
    seen_ = std::min(seen_, current_);
    seen_ = platform::mathf::Lerp(seen_, seen, engine().time().deltaTime() * visibilitySmoothing);
    distance = std::min(current_, seen_);
  }
  cameraTransform->SetLocalPosition(wanted_ * (distance / wantedDistance));
}

}  // namespace kit
