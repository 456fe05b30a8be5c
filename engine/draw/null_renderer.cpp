/*
 * Counts the frames handed to it and answers lookups by object name with a linear search through
 * the last frame's lists.
 */
#include "engine/draw/null_renderer.h"

#include "platform/game_object.h"

namespace engine::draw {

void NullRenderer::Draw(const FrameLists&) {
  ++frames_;
}

std::vector<const MeshDraw*> NullRenderer::MeshesOf(const std::string& objectName) const {
  std::vector<const MeshDraw*> found;
  for (const auto* list : {&last().opaque, &last().blended})
    for (const MeshDraw& d : *list)
      if (d.source && d.source->name == objectName) found.push_back(&d);
  return found;
}

std::vector<const UiDraw*> NullRenderer::UiOf(const std::string& objectName) const {
  std::vector<const UiDraw*> found;
  for (const UiDraw& d : last().ui)
    if (d.source && d.source->name == objectName) found.push_back(&d);
  return found;
}

}  // namespace engine::draw
