#pragma once
// Sound: clips (synthesised at start-up), sources on objects, and the device that mixes them.
// The device's global pause stops every voice where it is until it is lifted.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"

namespace platform {

struct AudioClip {
  std::string name;
  int sampleRate = 22050;
  std::vector<int16_t> samples;  // mono
  float length() const {
    return samples.empty() ? 0.0f : float(samples.size()) / float(sampleRate);
  }
};

// What a backend does with sources: the headless one records it, SDL_mixer plays it.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Returns a voice id (> 0), or 0 when nothing could play.
  virtual int Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  virtual void SetPaused(bool paused) = 0;
  virtual bool paused() const = 0;
  // Once per frame with the real elapsed time.
  virtual void Update(float unscaledDelta) = 0;
};

class AudioSource : public Behaviour<AudioSource> {
 public:
  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  // 0: heard the same everywhere (interface sounds, music); 1: placed in the world, fading
  // between the two distances and panned from the main camera.
  float spatialBlend = 0.0f;
  float minDistance = 1.0f;
  float maxDistance = 30.0f;

  // Plays `clip` from its start, replacing what this source played before.
  void Play();
  void Stop();
  // Plays a clip over whatever plays already; Stop() does not cut it.
  void PlayOneShot(const std::shared_ptr<const AudioClip>& c, float volumeScale = 1.0f);
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  int voice_ = 0;
};

}  // namespace platform
