#include "engine/audio/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::audio {

namespace {

// CD rate, stereo, and a buffer short enough that a button's click follows the finger.
constexpr int kFrequency = 44100;
constexpr int kBufferFrames = 1024;
// Dead clips are looked for now and then, not every frame.
constexpr int kSweepEvery = 120;

}  // namespace

MixerAudio::MixerAudio(platform::Log& log, bool mute) : log_(log) {
  if (mute) {
    log_.Write("audio: muted; running silent");
    return;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_.Write(std::string("audio: no output device: ") + SDL_GetError() + "; running silent");
    return;
  }
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
    log_.Write(std::string("audio: no output device: ") + Mix_GetError() + "; running silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Uint16 format = 0;
  Mix_QuerySpec(&frequency_, &format, &deviceChannels_);
  format_ = format;
  Mix_AllocateChannels(kChannels);
  // SDL_mixer marks a paused channel with the tick count of the pause, and a count of 0 reads
  // as "not paused": a pause in the first millisecond after SDL started would not hold.
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  open_ = true;
}

MixerAudio::~MixerAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [key, c] : chunks_) Free(c);
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::Free(Converted& c) {
  // Freeing a chunk halts any channel still playing it.
  if (c.chunk) Mix_FreeChunk(c.chunk);
  c.chunk = nullptr;
  c.bytes.clear();
}

Mix_Chunk* MixerAudio::ChunkFor(const std::shared_ptr<const platform::AudioClip>& clip) {
  auto it = chunks_.find(clip.get());
  if (it != chunks_.end()) {
    if (it->second.clip.lock() == clip) return it->second.chunk;
    // A new clip where a dead one used to live.
    Free(it->second);
    chunks_.erase(it);
  }
  if (clip->samples.empty() || clip->sampleRate <= 0) return nullptr;
  SDL_AudioCVT cvt;
  int needed = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip->sampleRate, format_,
                                 static_cast<Uint8>(deviceChannels_), frequency_);
  if (needed < 0) {
    log_.Write("audio: cannot convert clip " + clip->name + ": " + SDL_GetError());
    return nullptr;
  }
  Converted c;
  c.clip = clip;
  const size_t length = clip->samples.size() * sizeof(int16_t);
  c.bytes.resize(length * static_cast<size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(c.bytes.data(), clip->samples.data(), length);
  size_t converted = length;
  if (needed == 1) {
    cvt.buf = c.bytes.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) {
      log_.Write("audio: cannot convert clip " + clip->name + ": " + SDL_GetError());
      return nullptr;
    }
    converted = static_cast<size_t>(cvt.len_cvt);
  }
  c.bytes.resize(converted);  // shrinking keeps the buffer where it is
  c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), static_cast<Uint32>(converted));
  if (!c.chunk) {
    log_.Write("audio: cannot load clip " + clip->name + ": " + Mix_GetError());
    return nullptr;
  }
  Mix_Chunk* chunk = c.chunk;
  chunks_.emplace(clip.get(), std::move(c));
  return chunk;
}

void MixerAudio::ForgetDeadClips() {
  for (int ch = 0; ch < kChannels; ++ch) {
    if (channelClip_[ch] && !Mix_Playing(ch)) {
      channelClip_[ch].reset();
      channelVoice_[ch] = 0;
    }
  }
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    if (it->second.clip.expired()) {
      Free(it->second);
      it = chunks_.erase(it);
    } else {
      ++it;
    }
  }
}

int MixerAudio::Play(const std::shared_ptr<const platform::AudioClip>& clip, platform::VoiceMix mix,
                     bool loop) {
  if (!clip) return 0;
  if (!open_) {
    if (clip->samples.empty()) return 0;
    int id = next_++;
    silent_[id] = {clip->length(), loop};
    return id;
  }
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return 0;
  int channel = -1;
  for (int ch = 0; ch < kChannels && channel < 0; ++ch)
    if (!Mix_Playing(ch)) channel = ch;
  if (channel < 0) return 0;  // every voice is busy: this sound is dropped
  // Silent until it is held and mixed as asked, so no sliver of it escapes a pause.
  Mix_Volume(channel, 0);
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return 0;
  if (held()) Mix_Pause(channel);
  ApplyMix(channel, mix);
  int id = next_++;
  channelVoice_[channel] = id;
  channelClip_[channel] = clip;
  return id;
}

void MixerAudio::ApplyMix(int channel, platform::VoiceMix mix) {
  float volume = std::clamp(mix.volume, 0.0f, 1.0f);
  float pan = std::clamp(mix.pan, -1.0f, 1.0f);
  Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
  // A balance: the far ear fades, the near one stays whole, so a centred sound is as loud as
  // an interface sound. Both at 255 takes the panning off the channel altogether.
  float left = pan > 0.0f ? 1.0f - pan : 1.0f;
  float right = pan < 0.0f ? 1.0f + pan : 1.0f;
  Mix_SetPanning(channel, static_cast<Uint8>(std::lround(left * 255.0f)),
                 static_cast<Uint8>(std::lround(right * 255.0f)));
}

int MixerAudio::ChannelOf(int voice) const {
  if (voice <= 0) return -1;
  for (int ch = 0; ch < kChannels; ++ch)
    if (channelVoice_[ch] == voice) return Mix_Playing(ch) ? ch : -1;
  return -1;
}

void MixerAudio::SetMix(int voice, platform::VoiceMix mix) {
  if (!open_) return;
  int channel = ChannelOf(voice);
  if (channel >= 0) ApplyMix(channel, mix);
}

void MixerAudio::Stop(int voice) {
  if (!open_) {
    silent_.erase(voice);
    return;
  }
  int channel = ChannelOf(voice);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  channelVoice_[channel] = 0;
  channelClip_[channel].reset();
}

bool MixerAudio::IsPlaying(int voice) const {
  if (!open_) return silent_.count(voice) != 0;
  return ChannelOf(voice) >= 0;
}

void MixerAudio::ApplyHold() {
  if (!open_) return;
  if (held())
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

void MixerAudio::SetPaused(bool paused) {
  paused_ = paused;
  ApplyHold();
}

void MixerAudio::SetSuspended(bool suspended) {
  suspended_ = suspended;
  ApplyHold();
}

void MixerAudio::Update(float unscaledDelta) {
  if (!open_) {
    if (held()) return;
    for (auto it = silent_.begin(); it != silent_.end();) {
      if (!it->second.loop) it->second.remaining -= unscaledDelta;
      if (!it->second.loop && it->second.remaining <= 0)
        it = silent_.erase(it);
      else
        ++it;
    }
    return;
  }
  if (++updatesSinceSweep_ >= kSweepEvery) {
    updatesSinceSweep_ = 0;
    ForgetDeadClips();
  }
}

}  // namespace engine::audio
