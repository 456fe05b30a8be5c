#pragma once
#include <string>

namespace platform {

// Interstitial adverts. Requests are fire-and-forget: the game never waits on an advert.
class Adverts {
 public:
  virtual ~Adverts() = default;
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  virtual void ShowInterstitial() = 0;
};

}  // namespace platform
