#pragma once
// Turns raw pointer input into UI events: a press goes to the topmost active widget under the
// pointer (then up its parents to the first pointer handler), moves while pressed become drags
// of that handler, and the release goes to the same handler, with a click when it ends over it.
// Each pointer is tracked on its own, so two fingers can hold two widgets at once.
#include <map>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/ui.h"

namespace platform {

class Engine;
class GameObject;

class EventSystem {
 public:
  explicit EventSystem(Engine& engine) : engine_(engine) {}

  enum class Kind { Down, Move, Up };
  struct Queued {
    Kind kind;
    int pointerId;
    Vec2 position;
  };
  // Backends queue raw events; the engine dispatches them at the start of the next frame.
  void Queue(Kind kind, int pointerId, Vec2 position) {
    queue_.push_back({kind, pointerId, position});
  }
  void DispatchQueued();

  // The topmost raycast-target widget under a screen point, or nullptr.
  GameObject* HitTest(Vec2 screen) const;
  // The screen rect of a UI object (for tests and the runner's taps).
  Rect ScreenRectOf(const GameObject& object) const;
  // The object that currently holds this pointer's press, if any.
  GameObject* PressedBy(int pointerId) const;

 private:
  struct Press {
    Handle<GameObject> target;
    Vec2 last;
    Vec2 pressPosition;
  };
  void Down(int id, Vec2 p);
  void Move(int id, Vec2 p);
  void Up(int id, Vec2 p);

  Engine& engine_;
  std::vector<Queued> queue_;
  std::map<int, Press> presses_;
};

}  // namespace platform
