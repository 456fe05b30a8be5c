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

// Pointer ids: fingers are 0 and up, the mouse is -1. Ids below -1 are virtual pointers, with
// which the desktop controls press a widget on behalf of a key or a gamepad button: they reach
// widgets exactly as a finger would, but touch neither the touch list nor the mouse.
inline constexpr int kMousePointerId = -1;
inline constexpr bool IsVirtualPointer(int pointerId) {
  return pointerId < kMousePointerId;
}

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
  // The object a press at this point would reach: the topmost widget there, or its nearest
  // ancestor that takes pointer events; nullptr when a press there reaches no handler.
  GameObject* TargetAt(Vec2 screen) const;
  // Whether a press at the centre of this object would reach it (it is active, shown, and no
  // panel or other widget lies on top of it there).
  bool Reachable(const GameObject& object) const;

  // Lets go of every pointer at once (the app leaves the foreground): whatever each one held
  // gets its release, with no click, and nothing queued is dispatched any more. The input state
  // forgets the fingers, the mouse buttons and the keys held.
  void ReleaseAll();

 private:
  struct Press {
    Handle<GameObject> target;
    Vec2 last;
    Vec2 pressPosition;
  };
  void Down(int id, Vec2 p);
  void Move(int id, Vec2 p);
  void Up(int id, Vec2 p);
  // What a press may land on: every canvas of the loaded scenes, each with the objects below it
  // that have a graphic and a rect, in drawing order. Made again only when objects or components
  // came or went or changed parents; whether each is shown, and where, is asked at each test.
  struct HitCandidate {
    GameObject* object;
    const Graphic* graphic;
    const RectTransform* rect;
  };
  struct HitCanvas {
    const Canvas* canvas;
    std::vector<HitCandidate> candidates;
  };
  const std::vector<HitCanvas>& HitList() const;

  Engine& engine_;
  std::vector<Queued> queue_;
  std::map<int, Press> presses_;
  mutable std::vector<HitCanvas> hitList_;
  mutable unsigned long long hitListAt_ = ~0ull;
};

}  // namespace platform
