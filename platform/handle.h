#pragma once
// Handle<T>: a reference that may outlive what it points to. It reads as empty once the object
// (a GameObject or a Component) is gone. Inside one scene plain pointers are fine, since
// everything dies together; class-level state and references across scenes use handles.
#include <memory>

namespace platform {

// Objects that handles can point to carry one of these; destroying the object expires it.
class Lifetime {
 public:
  Lifetime() : token_(std::make_shared<char>(0)) {}
  // A copy is a new object with a lifetime of its own.
  Lifetime(const Lifetime&) : token_(std::make_shared<char>(0)) {}
  Lifetime& operator=(const Lifetime&) { return *this; }
  std::weak_ptr<char> Token() const { return token_; }

 private:
  std::shared_ptr<char> token_;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* target) : ptr_(target) {  // NOLINT(google-explicit-constructor): reads like a pointer
    if (target) alive_ = target->lifetime().Token();
  }
  T* get() const { return alive_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return get() == o.get(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<char> alive_;
};

}  // namespace platform
