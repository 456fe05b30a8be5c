#include "platform/game_object.h"

#include "platform/scene.h"

namespace platform {

GameObject::GameObject(Scene* scene, std::string n)
    : name(std::move(n)), scene_(scene), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  if (raw->HearsTriggers()) ++triggerHearers_;
  scene_->Register(raw);
  if (scene_->live() && activeInHierarchy_) {
    raw->awoken_ = true;
    raw->Awake();
    if (raw->enabled_ && activeInHierarchy_ && !raw->onEnableSent_) {
      raw->onEnableSent_ = true;
      raw->OnEnable();
    }
  }
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  RefreshActive();
}

void GameObject::RefreshActive() {
  Transform* p = transform_.parent();
  bool now = activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
  if (now == activeInHierarchy_) {
    return;
  }
  activeInHierarchy_ = now;
  scene_->NoteStartChange();
  // Deactivation tells the subtree top-down; activation wakes it top-down too, so a parent
  // has its own callback before any of its children has theirs.
  if (!now && scene_->live()) scene_->SendDisable(this);
  if (now && scene_->live()) scene_->Awaken(this);
  // A snapshot: a child's callback may take it (or a sibling) out of this object, and every
  // child that was here when the walk began must still hear of the change, once.
  if (!transform_.children().empty()) {
    const std::vector<Transform*> children = transform_.children();
    for (Transform* child : children) child->gameObject()->RefreshActive();
  }
  transform_.Stamp();
}

}  // namespace platform
