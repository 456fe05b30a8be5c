#include "scenes/carnival/carnival_dressing.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "game/chasers/ragdoll_activator.h"
#include "game/interaction/door.h"
#include "game/interaction/inventory_manager.h"
#include "game/interaction/lock.h"
#include "game/interaction/player.h"
#include "kit/ground_mover.h"
#include "kit/movement_audio.h"
#include "platform/audio.h"
#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "scenes/carnival/camera_blockers.h"
#include "scenes/carnival/carnival_grounds.h"
#include "scenes/carnival/carnival_sounds.h"
#include "scenes/carnival/chaser_figures.h"
#include "scenes/carnival/decor_kit.h"
#include "scenes/carnival/fixture_looks.h"
#include "scenes/carnival/glow_and_shadow.h"
#include "scenes/carnival/night_mood.h"
#include "scenes/carnival/ragdoll_look.h"
#include "scenes/level/level_refs.h"

namespace scenes::carnival {

namespace {

void GiveClip(platform::AudioSource* source, const scenes::carnival::Clip& clip) {
  if (source) source->clip = clip;
}

// A copy of `clip` at `gain` of its level.
std::shared_ptr<const platform::AudioClip> Quieter(
    const std::shared_ptr<const platform::AudioClip>& clip, float gain) {
  if (!clip) return clip;
  auto copy = std::make_shared<platform::AudioClip>(*clip);
  for (int16_t& v : copy->samples) v = static_cast<int16_t>(float(v) * gain);
  return copy;
}

// Every sound the rules play gets its clip here; the rules themselves decide when.
void BindSounds(platform::Scene& scene, level::LevelRefs& refs) {
  const CarnivalSounds& s = Sounds();
  scene.ForEachComponent<game::Door>([&](game::Door& door) {
    door.locked_Sfx = s.doorLocked;
    door.open_Sfx = s.doorOpen;
    if (auto* source = door.gameObject()->GetComponent<platform::AudioSource>()) {
      source->spatialBlend = 1.0f;
      source->minDistance = 4.0f;
      source->maxDistance = 30.0f;
    }
  });
  scene.ForEachComponent<game::Lock>([&](game::Lock& lock) {
    if (auto* source = lock.gameObject()->GetComponent<platform::AudioSource>()) {
      source->clip = s.padlockDrop;
      source->spatialBlend = 1.0f;
      source->minDistance = 4.0f;
    }
  });
  game::InventoryManager& im = *refs.inventory;
  GiveClip(im.PickKeys, s.pickKeys);
  GiveClip(im.PickPlank, s.pickPlank);
  GiveClip(im.PickWrench, s.pickTool);
  GiveClip(im.PlacePlank, s.placePlank);
  GiveClip(im.RepairBoard, s.repairBoard);
  GiveClip(im.WaterGun_Win, s.waterGunPlaced);
  GiveClip(im.DoorCodeOpen, s.codeAccepted);
  GiveClip(im.Mallet_Win, s.malletBell);
  GiveClip(im.HammerSound, s.plankBreak);
  GiveClip(im.WinMusic, s.winFanfare);
  if (platform::GameObject* scare = scene.FindAny("Jumpscare"))
    GiveClip(scare->GetComponent<platform::AudioSource>(), s.catchSting);

  // The player's own steps crunch on the gravel as loud as a chaser's music heard close by
  // (its loudest sample stays under the music's even at the top of the random draw), so a
  // player hears their own walk over the night.
  if (auto* steps = scene.FindComponent<kit::MovementAudio>()) {
    // The jump and the landing play at the steps' volume: copies keep them at the level
    // they had (0.35).
    const float before = 0.35f;
    steps->footstepClips = s.playerSteps;
    steps->audioClipVolume = 1.0f;
    steps->randomVolumeRange = 0.1f;
    steps->jumpClip = Quieter(steps->jumpClip, before);
    steps->landClip = Quieter(steps->landClip, before);
  }

  platform::GameObject* ambience = scene.CreateGameObject("NightAmbience");
  auto* air = ambience->AddComponent<platform::AudioSource>();
  air->clip = s.nightAmbience;
  air->loop = true;
  air->playOnAwake = true;
  // A bed under the rest: the steps and the chasers' breathing carry over it.
  air->volume = 0.55f;
}

// The night turns colder the moment Dozara is out: a child of the chaser, so it wakes with it.
void BuildArrivalMood(platform::Scene& scene, level::LevelRefs& refs) {
  if (!refs.dozara) return;
  platform::GameObject* g = scene.CreateGameObject("Dozara_Arrival", refs.dozara->transform());
  // Only given its clip here and then handed to the mood below; nothing in this function plays it.
  auto* sting = g->AddComponent<platform::AudioSource>();
  sting->clip = Sounds().dozaraArrival;
  auto* mood = g->AddComponent<NightMood>();
  mood->sting = sting;
  mood->settings = scene.FindComponent<platform::RenderSettings>();
  // With several directional lights the last one visited becomes the moon; with none, the mood's
  // moon is left as it was.
  scene.ForEachComponent<platform::Light>([&](platform::Light& l) {
    if (l.type == platform::LightType::Directional) mood->moon = &l;
  });
}

// Third person: the avatar's own body stands until the ragdoll of the catch takes its place.
void BuildRagdollLook(level::LevelRefs& refs) {
  // In first person there is no body to swap, so the component is not added. The same holds below
  // when the ragdoll has no parts or the body is not found, as a swap needs both sides.
  if (refs.firstPerson || !refs.avatar || !refs.player) return;
  auto* ragdoll = refs.player->GetComponent<game::RagdollActivator>();
  platform::Transform* body = refs.avatar->Find("Avatar_Body");
  if (!ragdoll || ragdoll->Ragdoll_Parts.empty() || !body) return;
  auto* look = refs.player->AddComponent<RagdollLook>();
  look->parts = ragdoll->Ragdoll_Parts;
  // Walks the whole tree under the body with a stack of its own, the body itself included. That
  // way it also gathers the shoes, which belong to no colour channel. The order of the renderers
  // is not that of the hierarchy, because the last child pushed is taken first.
  std::vector<platform::Transform*> open{body};
  while (!open.empty()) {
    platform::Transform* t = open.back();
    open.pop_back();
    if (auto* r = t->gameObject()->GetComponent<platform::MeshRenderer>())
      look->standing.push_back(r);
    for (platform::Transform* c : t->children()) open.push_back(c);
  }
}

}  // namespace

void DressCarnival(platform::Scene& scene, level::LevelRefs& refs) {
  platform::GameObject* root = scene.CreateGameObject("Carnival");
  root->layer = kDecorLayer;
  // Decor has no colliders; should a piece ever get one, the focus ray still looks through it.
  if (refs.focus) refs.focus->layerMask |= 1u << kDecorLayer;
  BuildGrounds(scene, refs, root->transform());
  BuildSky(scene, root->transform(), refs.camera ? refs.camera->transform() : nullptr);
  BuildRides(scene, root->transform());
  DressItems(scene, refs);
  DressDoorsAndLocks(scene, refs);
  DressFixtures(scene, refs);
  if (refs.dozara) DressChaser(scene, *refs.dozara, Figure::Dozara);
  if (refs.vudi) DressChaser(scene, *refs.vudi, Figure::Vudi);
  BindSounds(scene, refs);
  BuildArrivalMood(scene, refs);
  BuildRagdollLook(refs);
  KeepCameraClear(scene, refs);
  // Third person: the avatar's shadow at its feet (beside the body, so the ragdoll of a catch
  // does not take it away).
  if (!refs.firstPerson && refs.avatar) {
    platform::GameObject* shadow =
        AddGroundShadow(scene, refs.avatar, "Avatar_Shadow", 0.45f, kDecorLayer);
    // It stays on the ground under a jump: what the feet would land on.
    auto* stay = shadow->AddComponent<StayOnGround>();
    if (auto* mover = refs.player ? refs.player->GetComponent<kit::GroundMover>() : nullptr)
      stay->groundLayers = mover->groundLayers & ~(1u << refs.player->layer);
  }
}

}  // namespace scenes::carnival
