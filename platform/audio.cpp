#include "platform/audio.h"

#include "platform/engine.h"
#include "platform/game_object.h"

namespace platform {

void AudioSource::Play() {
  if (!isActiveAndEnabled() || !clip) return;
  AudioDevice& device = engine().audio();
  if (voice_) device.Stop(voice_);
  voice_ = device.Play(clip, volume, loop);
}

void AudioSource::Stop() {
  if (!voice_) return;
  engine().audio().Stop(voice_);
  voice_ = 0;
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& c, float volumeScale) {
  if (!isActiveAndEnabled() || !c) return;
  engine().audio().Play(c, volume * volumeScale, false);
}

bool AudioSource::isPlaying() const {
  return voice_ && engine().audio().IsPlaying(voice_);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

}  // namespace platform
