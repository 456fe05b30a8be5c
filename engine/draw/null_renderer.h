#pragma once
// The renderer of a run with no window: it takes the same lists the GL backend would draw and
// keeps them, so a headless test can ask what would be on the screen (a door's mesh gone once
// it opened, a held button's darker colour) without a GL context.
#include <string>
#include <vector>

#include "engine/draw/draw_list_builder.h"

namespace engine::draw {

class NullRenderer : public ListRenderer {
 public:
  void Draw(const FrameLists& lists) override;

  int framesDrawn() const { return frames_; }
  // The lists of the last frame (ListRenderer::lastLists), and what of them names an object.
  const FrameLists& last() const { return lastLists(); }
  // The meshes the last frame drew, opaque and blended, of the object with this name.
  std::vector<const MeshDraw*> MeshesOf(const std::string& objectName) const;
  // The UI parts the last frame drew of the object with this name, in drawing order.
  std::vector<const UiDraw*> UiOf(const std::string& objectName) const;

 private:
  int frames_ = 0;
};

}  // namespace engine::draw
