/*
 * Each queued event first updates the Input state, then goes through Down, Move or Up, which share
 * presses_ to remember what each pointer landed on. A target is found by testing a cached flat
 * list of graphics and climbing from the topmost hit to an object with an enabled PointerHandler.
 * The cache holds raw pointers, so it relies on Engine::structureVersion() changing whenever the
 * hierarchy does.
 */
#include "platform/event_system.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace platform {

namespace {

PointerHandler* HandlerOf(GameObject* g) {
  for (auto& c : g->components())
    if (c->enabled())
      if (auto* h = ComponentCast<PointerHandler>(c.get())) return h;
  return nullptr;
}

// The hit object itself or the nearest ancestor that handles pointer events.
GameObject* HandlerTarget(GameObject* hit) {
  for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
    if (HandlerOf(t->gameObject())) return t->gameObject();
  return nullptr;
}

// State is checked at delivery, so a widget that is inactive at that moment misses the drag or
// release. Unlike HandlerOf, which stops at the first handler, this reaches every enabled one on
// the object.
template <class F>
void Send(GameObject* target, F&& f) {
  if (!target || !target->activeInHierarchy()) return;
  for (auto& c : target->components()) {
    if (!c->enabled()) continue;
    if (auto* h = ComponentCast<PointerHandler>(c.get())) f(*h);
  }
}

}  // namespace

void EventSystem::DispatchQueued() {
  std::vector<Queued> batch;
  // Emptying the queue before any handler runs makes events queued by a handler wait for the next
  // call instead of growing the vector being walked.
  batch.swap(queue_);
  Input& in = engine_.input();
  for (const Queued& q : batch) {
    // Input changes before the callbacks, so a handler that reads it sees this event applied.
    // Virtual pointers match neither branch.
    if (q.pointerId >= 0) {
      if (q.kind == Kind::Down) in.FingerDown(q.pointerId, q.position);
      if (q.kind == Kind::Move) in.FingerMove(q.pointerId, q.position);
      if (q.kind == Kind::Up) in.FingerUp(q.pointerId);
    } else if (q.pointerId == kMousePointerId) {
      in.MouseMove(q.position);
      if (q.kind != Kind::Move) in.MouseButton(q.kind == Kind::Down);
    }
    switch (q.kind) {
      case Kind::Down:
        Down(q.pointerId, q.position);
        break;
      case Kind::Move:
        Move(q.pointerId, q.position);
        break;
      case Kind::Up:
        Up(q.pointerId, q.position);
        break;
    }
  }
}

const std::vector<EventSystem::HitCanvas>& EventSystem::HitList() const {
  if (hitListAt_ == engine_.structureVersion()) return hitList_;
  hitList_.clear();
  for (Scene* scene : engine_.scenes().loadedScenes()) {
    scene->ForEachComponent<Canvas>([&](Canvas& canvas) {
      HitCanvas& entry = hitList_.emplace_back();
      entry.canvas = &canvas;
      // Depth first, as drawn: later on top.
      std::vector<GameObject*> stack{canvas.gameObject()};
      while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        const auto* graphic = g->GetComponent<Graphic>();
        const auto* rt = g->GetComponent<RectTransform>();
        if (graphic && rt) entry.candidates.push_back({g, graphic, rt});
        const auto& children = g->transform()->children();
        // Pushed in reverse because the stack pops the last one first: with children A and B, A
        // and its whole subtree are listed before B.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
          stack.push_back((*it)->gameObject());
      }
    });
  }
  hitListAt_ = engine_.structureVersion();
  return hitList_;
}

GameObject* EventSystem::HitTest(Vec2 screen) const {
  const Screen& s = engine_.screen();
  GameObject* best = nullptr;
  int bestOrder = 0;
  // Later in a canvas's depth-first order draws on top; a higher sorting order beats both.
  for (const HitCanvas& c : HitList()) {
    if (!c.canvas->isActiveAndEnabled()) continue;
    for (const HitCandidate& h : c.candidates) {
      // An object below an inactive one is inactive in the hierarchy too.
      if (!h.object->activeInHierarchy() || !h.graphic->enabled() || !h.graphic->raycastTarget)
        continue;
      if (!h.rect->ScreenRect(s).Contains(screen)) continue;
      // The >= gives ties to the later hit: sorting orders 0, 5, 5 pick the third, and a following
      // 3 loses to it.
      if (!best || c.canvas->sortingOrder >= bestOrder) {
        best = h.object;
        bestOrder = c.canvas->sortingOrder;
      }
    }
  }
  return best;
}

Rect EventSystem::ScreenRectOf(const GameObject& object) const {
  const Screen& s = engine_.screen();
  if (auto* rt = object.GetComponent<RectTransform>()) return rt->ScreenRect(s);
  return {};
}

GameObject* EventSystem::PressedBy(int pointerId) const {
  auto it = presses_.find(pointerId);
  return it == presses_.end() ? nullptr : it->second.target.get();
}

GameObject* EventSystem::TargetAt(Vec2 screen) const {
  return HandlerTarget(HitTest(screen));
}

bool EventSystem::Reachable(const GameObject& object) const {
  if (!object.activeInHierarchy()) return false;
  return TargetAt(ScreenRectOf(object).center()) == &object;
}

void EventSystem::ReleaseAll() {
  queue_.clear();
  // The map is emptied before the callbacks, so PressedBy() already answers nullptr during a
  // release.
  std::map<int, Press> held;
  held.swap(presses_);
  for (auto& [id, press] : held) {
    PointerEventData e{id, press.last, {}, press.pressPosition};
    Send(press.target.get(), [&](PointerHandler& h) { h.OnPointerUp(e); });
  }
  engine_.input().ReleaseAll();
}

void EventSystem::Down(int id, Vec2 p) {
  GameObject* target = HandlerTarget(HitTest(p));
  // Recorded even when target is null, so a press on empty space stays bound to nothing when the
  // pointer slides onto a widget.
  presses_[id] = Press{target, p, p};
  PointerEventData e{id, p, {}, p};
  if (target)
    if (auto* button = target->GetComponent<Button>()) button->SetPressed(true);
  Send(target, [&](PointerHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::Move(int id, Vec2 p) {
  auto it = presses_.find(id);
  if (it == presses_.end()) return;
  // The delta needs the old last position: moving x from 10 to 14 to 20 reports 4, then 6.
  PointerEventData e{id, p, p - it->second.last, it->second.pressPosition};
  it->second.last = p;
  Send(it->second.target.get(), [&](PointerHandler& h) { h.OnDrag(e); });
}

void EventSystem::Up(int id, Vec2 p) {
  auto it = presses_.find(id);
  if (it == presses_.end()) return;
  // Copied because the erase below destroys the entry, and the callbacks must find the pointer
  // already free.
  Press press = it->second;
  presses_.erase(it);
  GameObject* target = press.target.get();
  PointerEventData e{id, p, p - press.last, press.pressPosition};
  if (target)
    if (auto* button = target->GetComponent<Button>()) button->SetPressed(false);
  Send(target, [&](PointerHandler& h) { h.OnPointerUp(e); });
  // Tested again after OnPointerUp, so a release handler that hides or covers the widget also
  // prevents the click.
  if (target && HandlerTarget(HitTest(p)) == target)
    Send(target, [&](PointerHandler& h) { h.OnPointerClick(e); });
}

}  // namespace platform
