/*
 * Implements the in-memory services that record requests and simulate sound playback by counting
 * time. Audio keeps two records: played is a history that only grows here, while voices_ holds
 * what is sounding now and shrinks through Stop and Update. Time passes for voices only when
 * Update is called.
 */
#include "engine/headless/headless_services.h"

#include <algorithm>

namespace engine::headless {

void HeadlessAdverts::Initialize(const std::string& gameId, bool testMode) {
  initializations.emplace_back(gameId, testMode);
}

int HeadlessHaptics::Count(platform::HapticType type) const {
  return static_cast<int>(std::count(played.begin(), played.end(), type));
}

int HeadlessAudio::Play(const std::shared_ptr<const platform::AudioClip>& clip,
                        platform::VoiceMix mix, bool loop) {
  // Ids start at 1, so 0 never names a voice; a null clip leaves no trace in played either.
  if (!clip) return 0;
  played.push_back({clip->name, mix.volume, loop, mix.pan});
  int id = next_++;
  voices_[id] = {clip->name, clip->length(), loop, mix};
  return id;
}

// An id that has ended or never existed is ignored. The history in played keeps the mix the voice
// started with.
void HeadlessAudio::SetMix(int voice, platform::VoiceMix mix) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.mix = mix;
}

void HeadlessAudio::Stop(int voice) {
  voices_.erase(voice);
}

bool HeadlessAudio::IsPlaying(int voice) const {
  return voices_.count(voice) != 0;
}

void HeadlessAudio::Update(float unscaledDelta) {
  if (paused_ || suspended_) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    // Looping voices do not age and end only through Stop. A one-shot of length 1.0 updated by 0.5
    // twice reaches 0 and is erased on the second call.
    if (!it->second.loop) it->second.remaining -= unscaledDelta;
    if (!it->second.loop && it->second.remaining <= 0)
      it = voices_.erase(it);
    else
      ++it;
  }
}

const HeadlessAudio::Voice* HeadlessAudio::Playing(const std::string& clipName) const {
  // Ids only grow and the map is sorted by id, so walking backwards meets the newest voice first.
  // The returned pointer is valid until that voice is erased.
  for (auto it = voices_.rbegin(); it != voices_.rend(); ++it)
    if (it->second.clip == clipName) return &it->second;
  return nullptr;
}

int HeadlessAudio::PlayCount(const std::string& clipName) const {
  return static_cast<int>(std::count_if(played.begin(), played.end(),
                                        [&](const Played& p) { return p.clip == clipName; }));
}

int32_t MemoryPrefStore::GetInt(const std::string& key, int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const int32_t* v = std::get_if<int32_t>(&it->second);
  // A value stored as a float gives the fallback, not a rounded number.
  return v ? *v : fallback;
}

float MemoryPrefStore::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

std::vector<std::string> MemoryPrefStore::Keys() const {
  std::vector<std::string> out;
  for (auto& [k, v] : values_) out.push_back(k);
  return out;
}

}  // namespace engine::headless
