#pragma once
// Sound: clips (synthesised at start-up), sources on objects, and the device that mixes them.
// The device's global pause stops every voice where it is until it is lifted; the app going to
// the background holds them too, apart from that pause, so coming back never lifts a pause the
// game had asked for.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

struct AudioClip {
  std::string name;
  int sampleRate = 22050;
  std::vector<int16_t> samples;  // mono
  float length() const {
    return samples.empty() ? 0.0f : float(samples.size()) / float(sampleRate);
  }
};

// How loud one voice is heard (0..1) and where between the ears (-1 left, 0 centre, 1 right).
struct VoiceMix {
  float volume = 1.0f;
  float pan = 0.0f;
};

// Who hears the world's sounds: the main camera.
struct Listener {
  Vec3 position;
  Vec3 right = Vec3::Right();
};

// A source at `position` as the listener hears it. At spatialBlend 1 the volume is whole up to
// minDistance, fades linearly to silence at maxDistance, and the pan follows the side the source
// is on; at 0 the position does not count at all; in between the two are blended.
VoiceMix SpatialMix(float volume, float spatialBlend, float minDistance, float maxDistance,
                    Vec3 position, const Listener& listener);

// What a backend does with sources: the headless one records it, SDL_mixer plays it.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Returns a voice id (> 0), or 0 when nothing could play.
  virtual int Play(const std::shared_ptr<const AudioClip>& clip, VoiceMix mix, bool loop) = 0;
  // A playing voice is heard differently from now on (its source or the listener moved).
  virtual void SetMix(int voice, VoiceMix mix) = 0;
  virtual void Stop(int voice) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  // The game's pause (the pause panel): every voice holds, and new ones start held.
  virtual void SetPaused(bool paused) = 0;
  virtual bool paused() const = 0;
  // The app is in the background: nothing is heard, whatever the game's pause says.
  virtual void SetSuspended(bool suspended) = 0;
  virtual bool suspended() const = 0;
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
  void OnDestroy() override;

  // Engine side, once per frame while any of its voices plays: hands the device the mix of
  // every voice for where the source and the listener are now (and the volume as it is now).
  // Returns false once nothing of this source plays any more.
  bool UpdateMix(const Listener* listener);

 private:
  VoiceMix MixFor(float scale, const Listener* listener) const;
  void Sounding();
  void StopAll();

  struct Voice {
    int id;
    float scale;
  };
  // A copy of a source (Instantiate) is a new source: it does not own the original's voices.
  struct Voices {
    Voices() = default;
    Voices(const Voices&) {}
    Voices& operator=(const Voices&) { return *this; }
    int main = 0;
    std::vector<Voice> shots;
    bool tracked = false;
  };
  Voices voices_;
};

}  // namespace platform
