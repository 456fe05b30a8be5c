/*
 * A source keeps the ids of its voices, one main and a list of one-shots, and works out volume and
 * pan from its own place and the listener's. Starting a voice reports the source to the engine,
 * after which UpdateMix drops ended voices, refreshes the others and tells whether any are left.
 * An id of 0 means no voice.
 */
#include "platform/audio.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/transform.h"

namespace platform {

VoiceMix SpatialMix(float volume, float spatialBlend, float minDistance, float maxDistance,
                    Vec3 position, const Listener& listener) {
  float blend = mathf::Clamp01(spatialBlend);
  if (blend <= 0.0f) return {volume, 0.0f};
  Vec3 toSource = position - listener.position;
  float distance = toSource.Magnitude();
  float fade = 1.0f;
  // Testing the far limit first means the division is reached only when maxDistance exceeds
  // minDistance. With limits 1 and 30, a distance of 15.5 gives a fade of 0.5, and a blend of 0.5
  // then gives a gain of 0.75.
  if (distance >= maxDistance)
    fade = 0.0f;
  else if (distance > minDistance)
    fade = 1.0f - (distance - minDistance) / (maxDistance - minDistance);
  // A source on top of the listener has no direction, so it is centred instead of dividing by
  // zero.
  float side = distance > 1e-4f ? Dot(toSource / distance, listener.right.Normalized()) : 0.0f;
  float gain = 1.0f + (fade - 1.0f) * blend;
  return {volume * gain, mathf::Clamp(side * blend, -1.0f, 1.0f)};
}

VoiceMix AudioSource::MixFor(float scale, const Listener* listener) const {
  if (!listener || spatialBlend <= 0.0f) return {volume * scale, 0.0f};
  return SpatialMix(volume * scale, spatialBlend, minDistance, maxDistance, transform()->position(),
                    *listener);
}

void AudioSource::Sounding() {
  // The flag keeps a source from being reported again while it is tracked; UpdateMix clears it
  // once no voice is left.
  if (voices_.tracked) return;
  voices_.tracked = true;
  engine().AudioSourceSounding(this);
}

void AudioSource::Play() {
  if (!isActiveAndEnabled() || !clip) return;
  AudioDevice& device = engine().audio();
  if (voices_.main) device.Stop(voices_.main);
  voices_.main = device.Play(clip, MixFor(1.0f, engine().listener()), loop);
  if (voices_.main) Sounding();
}

void AudioSource::Stop() {
  if (!voices_.main) return;
  engine().audio().Stop(voices_.main);
  voices_.main = 0;
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& c, float volumeScale) {
  if (!isActiveAndEnabled() || !c) return;
  int id = engine().audio().Play(c, MixFor(volumeScale, engine().listener()), false);
  if (!id) return;
  // The scale is kept beside the id so that later mixes can combine it with the source's current
  // volume.
  voices_.shots.push_back({id, volumeScale});
  Sounding();
}

bool AudioSource::isPlaying() const {
  return voices_.main && engine().audio().IsPlaying(voices_.main);
}

bool AudioSource::UpdateMix(const Listener* listener) {
  AudioDevice& device = engine().audio();
  // Ended voices go first, so that no mix is set for them below.
  if (voices_.main && !device.IsPlaying(voices_.main)) voices_.main = 0;
  std::erase_if(voices_.shots, [&](const Voice& v) { return !device.IsPlaying(v.id); });
  if (voices_.main) device.SetMix(voices_.main, MixFor(1.0f, listener));
  for (const Voice& v : voices_.shots) device.SetMix(v.id, MixFor(v.scale, listener));
  voices_.tracked = voices_.main || !voices_.shots.empty();
  return voices_.tracked;
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

// A disabled or destroyed source falls silent entirely, one-shots included: a chaser silenced by
// the run-out, or a looping voice of a level that was unloaded, must not go on sounding.
void AudioSource::OnDisable() {
  StopAll();
}

void AudioSource::OnDestroy() {
  StopAll();
}

// A second call, as when a disabled source is then destroyed, finds no main voice and an empty
// list and stops nothing.
void AudioSource::StopAll() {
  Stop();
  AudioDevice& device = engine().audio();
  for (const Voice& v : voices_.shots) device.Stop(v.id);
  voices_.shots.clear();
}

}  // namespace platform
