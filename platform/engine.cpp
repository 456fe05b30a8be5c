#include "platform/engine.h"

#include "platform/nav.h"
#include "platform/physics.h"

namespace platform {

Engine::Engine(Services services, Backends backends)
    : services_(services), backends_(std::move(backends)), events_(*this), scenes_(*this) {
  EquipScene(scenes_.persistentScene());
}

Engine::~Engine() {
  scenes_.UnloadAll();
}

void Engine::EquipScene(Scene& scene) {
  scene.SetBackends(backends_.physics ? backends_.physics(scene) : nullptr,
                    backends_.nav ? backends_.nav(scene) : nullptr);
}

void Engine::Frame(float realDelta) {
  inFrame_ = true;
  time_.BeginFrame(realDelta);
  auto scenes = scenes_.loadedScenes();

  // 1. Input and UI pointer events.
  events_.DispatchQueued();

  // 2. Fixed steps, as many as game time allows.
  for (Scene* s : scenes) s->RunStarts();
  fixedAccumulator_ += time_.deltaTime();
  int steps = 0;
  const int maxSteps = static_cast<int>(Time::kMaximumDeltaTime / Time::kFixedDeltaTime) + 1;
  while (fixedAccumulator_ + 1e-6f >= Time::kFixedDeltaTime && steps < maxSteps) {
    time_.SetInFixedStep(true);
    for (Scene* s : scenes) s->RunFixedUpdate();
    for (Scene* s : scenes)
      if (s->physics()) s->physics()->Step(Time::kFixedDeltaTime);
    time_.SetInFixedStep(false);
    fixedAccumulator_ -= Time::kFixedDeltaTime;
    ++steps;
  }
  if (steps == maxSteps) fixedAccumulator_ = 0;

  // 3. Frame callbacks; 4. sequences; 5. navigation; 6. late update.
  for (Scene* s : scenes) s->RunStarts();
  for (Scene* s : scenes) s->RunUpdate();
  web().Poll();
  for (Scene* s : scenes) s->RunCoroutines();
  for (Scene* s : scenes)
    if (s->nav()) s->nav()->Update(time_.deltaTime());
  for (Scene* s : scenes) s->RunLateUpdate();

  // 7. Render.
  if (services_.audio) services_.audio->Update(time_.unscaledDeltaTime());
  if (services_.renderer) services_.renderer->Render(scenes_, screen_);

  // 8. End of frame.
  for (Scene* s : scenes) s->FlushDestroys();
  input_.EndFrame();
  inFrame_ = false;
  scenes_.ApplyPendingLoad();
}

}  // namespace platform
