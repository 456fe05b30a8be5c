/*
 * Collects the transform's ancestors up to the root, then composes their local poses downwards.
 */
#include "engine/physics/convert.h"

namespace engine::physics {

WorldPose PoseOf(const platform::Transform& t) {
  constexpr int kDepth = 64;
  const platform::Transform* chain[kDepth];
  int n = 0;
  for (const platform::Transform* x = &t; x; x = x->parent()) {
    // Deeper chains fall back to the slower accessors.
    if (n == kDepth) return {t.position(), t.rotation(), t.lossyScale()};
    chain[n++] = x;
  }
  WorldPose w{chain[n - 1]->localPosition(), chain[n - 1]->localRotation(),
              chain[n - 1]->localScale()};
  for (int i = n - 2; i >= 0; --i) {
    const platform::Transform* c = chain[i];
    // Needs the parent's rotation and scale, so it comes before both updates: parent at 1, scale
    // 2, child at 3 gives 7.
    w.position = w.position + w.rotation * platform::Scale(w.scale, c->localPosition());
    w.rotation = w.rotation * c->localRotation();
    w.scale = platform::Scale(w.scale, c->localScale());
  }
  return w;
}

}  // namespace engine::physics
