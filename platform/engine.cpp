#include "platform/engine.h"

#include <stdexcept>
#include <string>

#include "platform/game_object.h"
#include "platform/nav.h"
#include "platform/nav_backend.h"
#include "platform/physics.h"
#include "platform/physics_backend.h"
#include "platform/render.h"
#include "platform/transform.h"

namespace platform {

Services Engine::Checked(Services services) {
  // Checked once here, so that a missing service is a clear message at start-up instead of a
  // crash on its first use somewhere in play.
  const char* missing = !services.prefs     ? "prefs"
                        : !services.adverts ? "adverts"
                        : !services.haptics ? "haptics"
                        : !services.system  ? "system"
                        : !services.audio   ? "audio"
                                            : nullptr;
  if (missing)
    throw std::invalid_argument(std::string("Engine: the ") + missing +
                                " service is missing (only the renderer is optional)");
  return services;
}

Engine::Engine(Services services, Backends backends, LaunchSettings launch)
    : services_(Checked(services)),
      backends_(std::move(backends)),
      launch_(std::move(launch)),
      events_(*this),
      scenes_(*this) {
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
  services_.prefs->BeginFrame();
  scenes_.loadedScenes(&frameScenes_);
  const std::vector<Scene*>& scenes = frameScenes_;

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

  // 7. Render (and the mix, from where everything ended up this frame).
  UpdateAudioMix();
  services_.audio->Update(time_.unscaledDeltaTime());
  if (services_.renderer) services_.renderer->Render(scenes_, screen_);

  // 8. End of frame.
  for (Scene* s : scenes) s->FlushDestroys();
  input_.EndFrame();
  inFrame_ = false;
  scenes_.ApplyPendingLoad();
}

const Listener* Engine::listener() {
  Camera* camera = mainCamera_.get();
  if (!camera || !camera->isActiveAndEnabled() || camera->gameObject()->tag != "MainCamera") {
    camera = nullptr;
    for (Scene* s : scenes_.loadedScenes())
      if ((camera = Camera::Main(*s))) break;
    mainCamera_ = camera;
  }
  if (!camera) return nullptr;
  listener_ = {camera->transform()->position(), camera->transform()->right()};
  return &listener_;
}

void Engine::UpdateAudioMix() {
  if (!services_.audio || sounding_.empty()) return;
  // The camera is looked up once a frame, and only when something placed in the world sounds.
  const Listener* here = nullptr;
  bool looked = false;
  std::erase_if(sounding_, [&](const Handle<AudioSource>& h) {
    AudioSource* source = h.get();
    if (!source) return true;
    if (source->spatialBlend > 0.0f && !looked) {
      here = listener();
      looked = true;
    }
    return !source->UpdateMix(here);
  });
}

void Engine::ApplicationPause(bool paused) {
  if (paused == applicationPaused_) return;
  applicationPaused_ = paused;
  if (paused) events_.ReleaseAll();
  if (services_.audio) services_.audio->SetSuspended(paused);
  // Gathered first: a handler may create objects, which must not disturb the walk.
  std::vector<Handle<Component>> hearers;
  for (Scene* s : scenes_.loadedScenes())
    s->ForEachComponent<Component>([&](Component& c) {
      if (c.isActiveAndEnabled()) hearers.emplace_back(&c);
    });
  for (const Handle<Component>& h : hearers)
    if (Component* c = h.get()) c->OnApplicationPause(paused);
}

}  // namespace platform
