#pragma once
// The sound card through SDL2_mixer.
//
// Supports: every AudioSource operation the game uses (play, play one-shot over what sounds,
// stop, is playing, volume, loop), a per-voice volume and stereo pan that the engine updates
// every frame for sources placed in the world, the game's global pause and the app's background
// hold (kept apart, so coming back never lifts the game's pause), 32 voices at once. Clips are
// converted once from their mono 16-bit samples to the device's format and kept while the clip
// lives.
// Does not: reverb, pitch, Doppler, streaming music (every clip is a buffer in memory). With no
// output device (or when muted) it runs silent: voices still last their clip's length, so the
// game's "is it playing" questions get the same answers.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/log.h"

struct Mix_Chunk;

namespace engine::audio {

class MixerAudio : public platform::AudioDevice {
 public:
  static constexpr int kChannels = 32;

  // Opens the default output device, unless `mute`. When none can be opened, one line goes to
  // `log` ("audio: no output device: <why>; running silent") and the device runs silent.
  explicit MixerAudio(platform::Log& log, bool mute = false);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  // No sound reaches a speaker: muted, or no device could be opened.
  bool silent() const { return !open_; }

  int Play(const std::shared_ptr<const platform::AudioClip>& clip, platform::VoiceMix mix,
           bool loop) override;
  void SetMix(int voice, platform::VoiceMix mix) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void SetPaused(bool paused) override;
  bool paused() const override { return paused_; }
  void SetSuspended(bool suspended) override;
  bool suspended() const override { return suspended_; }
  void Update(float unscaledDelta) override;

 private:
  struct Converted {
    std::weak_ptr<const platform::AudioClip> clip;
    std::vector<unsigned char> bytes;
    Mix_Chunk* chunk = nullptr;
  };
  // A silent voice: how much of its clip is left.
  struct SilentVoice {
    float remaining;
    bool loop;
  };

  Mix_Chunk* ChunkFor(const std::shared_ptr<const platform::AudioClip>& clip);
  void ForgetDeadClips();
  void Free(Converted& c);
  int ChannelOf(int voice) const;
  void ApplyMix(int channel, platform::VoiceMix mix);
  void ApplyHold();
  bool held() const { return paused_ || suspended_; }

  platform::Log& log_;
  bool open_ = false;
  int frequency_ = 0;
  unsigned short format_ = 0;
  int deviceChannels_ = 0;
  std::map<const platform::AudioClip*, Converted> chunks_;
  // The voice each mixer channel plays (0: none, or finished), and its clip, held while it
  // plays so that its converted samples cannot be freed under the mixer.
  int channelVoice_[kChannels] = {};
  std::shared_ptr<const platform::AudioClip> channelClip_[kChannels];
  int updatesSinceSweep_ = 0;
  std::map<int, SilentVoice> silent_;
  int next_ = 1;
  bool paused_ = false;
  bool suspended_ = false;
};

}  // namespace engine::audio
