#pragma once
// Timed sequences: C++20 coroutines started on a component with StartCoroutine().
//
//   Sequence Component::Blink() {
//     co_await WaitForSeconds(0.5f);   // game time: a time scale of 0 freezes it
//     ...
//   }
//
// A started sequence runs at once up to its first wait, then resumes in the coroutine phase of
// a later frame. It ends when it returns, or when its component's object is deactivated or
// destroyed, or its scene unloads; its frame is then freed without resuming it.
#include <concepts>
#include <coroutine>
#include <functional>
#include <type_traits>
#include <utility>

namespace platform {

class SequenceScheduler;

class Sequence {
 public:
  struct promise_type {
    enum class Wait { None, GameSeconds, RealSeconds, Frame, Until };
    Wait wait = Wait::None;
    double resumeAt = 0;
    int resumeFrame = 0;  // a frame wait: the first frame it may resume in
    std::function<bool()> until;
    SequenceScheduler* scheduler = nullptr;

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { throw; }
    // Lets a sequence co_await anything with IsDone() (a web request, say) directly.
    template <class A>
    auto await_transform(A&& awaited);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : h_(h) {}
  Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() {
    if (h_) h_.destroy();
  }
  Handle Release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

// The clock a waiting sequence reads; the scene's scheduler provides it.
class SequenceScheduler {
 public:
  virtual ~SequenceScheduler() = default;
  virtual double GameTime() const = 0;
  virtual double RealTime() const = 0;
  virtual int FrameCount() const = 0;
};

// Waits this many seconds of game time.
struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const {
    auto& p = h.promise();
    p.wait = Sequence::promise_type::Wait::GameSeconds;
    p.resumeAt = p.scheduler->GameTime() + seconds;
  }
  void await_resume() const noexcept {}
};

// Waits this many seconds of real time, unaffected by the time scale.
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const {
    auto& p = h.promise();
    p.wait = Sequence::promise_type::Wait::RealSeconds;
    p.resumeAt = p.scheduler->RealTime() + seconds;
  }
  void await_resume() const noexcept {}
};

// Waits until the next frame's coroutine phase: always a later frame than the one it was asked
// in, whether that was a frame callback, a sequence or a scene's wake-up.
struct WaitForFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const {
    auto& p = h.promise();
    p.wait = Sequence::promise_type::Wait::Frame;
    p.resumeFrame = p.scheduler->FrameCount() + 1;
  }
  void await_resume() const noexcept {}
};

// Waits until the predicate holds; checked once per frame.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(Sequence::Handle h) {
    h.promise().wait = Sequence::promise_type::Wait::Until;
    h.promise().until = std::move(predicate);
  }
  void await_resume() const noexcept {}
};

// Anything with IsDone() (a web request, say) can be awaited directly; it is polled once per
// frame and must outlive the wait.
template <class T>
concept Pollable = requires(const T& t) {
  { t.IsDone() } -> std::convertible_to<bool>;
};

template <class A>
auto Sequence::promise_type::await_transform(A&& awaited) {
  using T = std::remove_cvref_t<A>;
  if constexpr (Pollable<T>) {
    const T* p = &awaited;
    return WaitUntil([p] { return p->IsDone(); });
  } else {
    return T(std::forward<A>(awaited));
  }
}

}  // namespace platform
