#pragma once
// Navigation on a navigation mesh: agents and obstacles. The navigation backend builds the mesh
// from the scene's navigation-static geometry and moves agents along it once per frame.

namespace platform {

// One per scene; the engine calls Update() once per frame, after the sequences resume.
class NavWorld {
 public:
  virtual ~NavWorld() = default;
  virtual void Update(float dt) = 0;
  // A component of this scene is about to be freed; drop whatever mirrors it.
  virtual void Forget(class Component* /*component*/) {}
};

}  // namespace platform
