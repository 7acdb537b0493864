// The advertising service the game talks to: banner and interstitial adverts. Every call
// returns at once; loading runs inside the service. Two kinds: the stand-in of the desktop and
// the tests (StandInAdvertising) and, on Android, the advertising network's own.
#pragma once

#include <memory>
#include <string>

#include "platform/services/AdRequest.h"
#include "platform/services/BannerView.h"
#include "platform/services/InterstitialAd.h"

namespace fletch {

class AdvertisingService {
 public:
  virtual ~AdvertisingService() = default;
  // Starts the service for the app; a banner can be created and loaded right after.
  virtual void initialise(const std::string& appId) = 0;
  // A banner of that unit, size and corner; it stays on screen for the rest of the run.
  virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                                   AdPosition position) = 0;
  // An interstitial of that unit, not loaded yet.
  virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;

  // The banner the game keeps up for the whole run, once it has made one (null before, and
  // once the service itself has let it go). Kept here so that it outlives every scene and
  // goes with the service that made it.
  std::shared_ptr<BannerView> runBanner() const { return runBanner_.lock(); }
  void keepRunBanner(const std::shared_ptr<BannerView>& banner) { runBanner_ = banner; }

 private:
  std::weak_ptr<BannerView> runBanner_;
};

}  // namespace fletch
