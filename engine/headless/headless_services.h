#pragma once
// Headless services: no window, no sound, no network, no operating system. Each one records
// what it was asked, so tests (and the headless app) can read it back.
//
// Supports: every service interface of platform/, in memory.
// Does not: make a sound, show an advert, open an address, vibrate, or persist preferences
// (MemoryPrefStore keeps them for the life of the process; the SQLite store persists).
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/adverts.h"
#include "platform/audio.h"
#include "platform/haptics.h"
#include "platform/prefs.h"
#include "platform/system_services.h"

namespace engine::headless {

// One counter shared by the recording services: each advert and haptic request takes the next
// number, so a test can tell which of two requests came first.
struct RecordOrder {
  static inline long last = 0;
  static long Next() { return ++last; }
};

class HeadlessAdverts : public platform::Adverts {
 public:
  void Initialize(const std::string& gameId, bool testMode) override;
  void ShowInterstitial() override {
    ++interstitials;
    interstitialOrder.push_back(RecordOrder::Next());
  }
  int interstitials = 0;
  std::vector<long> interstitialOrder;
  std::vector<std::pair<std::string, bool>> initializations;
};

class HeadlessHaptics : public platform::Haptics {
 public:
  void Play(platform::HapticType type) override {
    played.push_back(type);
    order.push_back(RecordOrder::Next());
  }
  int Count(platform::HapticType type) const;
  std::vector<platform::HapticType> played;
  std::vector<long> order;  // RecordOrder of each entry of `played`
};

class HeadlessSystem : public platform::SystemServices {
 public:
  void OpenURL(const std::string& url) override { opened.push_back(url); }
  void Share(const std::string& subject, const std::string& text) override {
    shares.emplace_back(subject, text);
  }
  std::vector<std::string> opened;
  std::vector<std::pair<std::string, std::string>> shares;
};

// Voices "play" for their clip's length of real time (or forever when looping). Each keeps the
// mix it was last given, so tests can hear where a sound is without a sound card.
class HeadlessAudio : public platform::AudioDevice {
 public:
  struct Played {
    std::string clip;
    float volume;
    bool loop;
    float pan = 0.0f;
  };
  struct Voice {
    std::string clip;
    float remaining;
    bool loop;
    platform::VoiceMix mix;
  };
  int Play(const std::shared_ptr<const platform::AudioClip>& clip, platform::VoiceMix mix,
           bool loop) override;
  void SetMix(int voice, platform::VoiceMix mix) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void SetPaused(bool p) override { paused_ = p; }
  bool paused() const override { return paused_; }
  void SetSuspended(bool s) override { suspended_ = s; }
  bool suspended() const override { return suspended_; }
  void Update(float unscaledDelta) override;

  std::vector<Played> played;  // every Play, in order
  int PlayCount(const std::string& clipName) const;
  // The newest voice of this clip that still plays, or nullptr.
  const Voice* Playing(const std::string& clipName) const;
  // Whether anything would be heard now: a voice plays and neither pause holds it.
  bool audible() const { return !paused_ && !suspended_ && !voices_.empty(); }

 private:
  std::map<int, Voice> voices_;
  int next_ = 1;
  bool paused_ = false;
  bool suspended_ = false;
};

class MemoryPrefStore : public platform::PrefStore {
 public:
  void SetInt(const std::string& key, int32_t value) override { values_[key] = value; }
  int32_t GetInt(const std::string& key, int32_t fallback = 0) const override;
  void SetFloat(const std::string& key, float value) override { values_[key] = value; }
  float GetFloat(const std::string& key, float fallback = 0.0f) const override;
  bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }
  void DeleteAll() override { values_.clear(); }
  void Save() override { ++saves; }

  size_t size() const { return values_.size(); }
  std::vector<std::string> Keys() const override;
  int saves = 0;

 private:
  std::map<std::string, std::variant<int32_t, float>> values_;
};

}  // namespace engine::headless
