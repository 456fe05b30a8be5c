#include "platform/event_system.h"

#include <functional>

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
  batch.swap(queue_);
  Input& in = engine_.input();
  for (const Queued& q : batch) {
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

GameObject* EventSystem::HitTest(Vec2 screen) const {
  const Screen& s = engine_.screen();
  GameObject* best = nullptr;
  int bestOrder = 0;
  // Later in a canvas's depth-first order draws on top; a higher sorting order beats both.
  for (Scene* scene : engine_.scenes().loadedScenes()) {
    scene->ForEachComponent<Canvas>([&](Canvas& canvas) {
      if (!canvas.isActiveAndEnabled()) return;
      std::function<void(GameObject*)> walk = [&](GameObject* g) {
        if (!g->activeInHierarchy()) return;
        auto* graphic = g->GetComponent<Graphic>();
        auto* rt = g->GetComponent<RectTransform>();
        if (graphic && graphic->enabled() && graphic->raycastTarget && rt &&
            rt->ScreenRect(s).Contains(screen)) {
          if (!best || canvas.sortingOrder >= bestOrder) {
            best = g;
            bestOrder = canvas.sortingOrder;
          }
        }
        for (Transform* c : g->transform()->children()) walk(c->gameObject());
      };
      walk(canvas.gameObject());
    });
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
  presses_[id] = Press{target, p, p};
  PointerEventData e{id, p, {}, p};
  if (target)
    if (auto* button = target->GetComponent<Button>()) button->SetPressed(true);
  Send(target, [&](PointerHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::Move(int id, Vec2 p) {
  auto it = presses_.find(id);
  if (it == presses_.end()) return;
  PointerEventData e{id, p, p - it->second.last, it->second.pressPosition};
  it->second.last = p;
  Send(it->second.target.get(), [&](PointerHandler& h) { h.OnDrag(e); });
}

void EventSystem::Up(int id, Vec2 p) {
  auto it = presses_.find(id);
  if (it == presses_.end()) return;
  Press press = it->second;
  presses_.erase(it);
  GameObject* target = press.target.get();
  PointerEventData e{id, p, p - press.last, press.pressPosition};
  if (target)
    if (auto* button = target->GetComponent<Button>()) button->SetPressed(false);
  Send(target, [&](PointerHandler& h) { h.OnPointerUp(e); });
  if (target && HandlerTarget(HitTest(p)) == target)
    Send(target, [&](PointerHandler& h) { h.OnPointerClick(e); });
}

}  // namespace platform
