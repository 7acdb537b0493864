// The full-screen advert shown after a match and on pausing. Each one asks the advertising
// service for one advert when it is created; it is shown once, if it has loaded by the time
// the results or the pause screen ask for it.
#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/services/InterstitialAd.h"

namespace fletch {

class InterstitialAdCls : public Behaviour {
  FLETCH_COMPONENT(InterstitialAdCls)
 public:
  void awake() override;
  // Shows the advert if it has loaded; otherwise does nothing and says nothing.
  void ShowInterstitiallyAd();

  // The most recently created one; empty before the first, and once its object is gone.
  static inline Ref<InterstitialAdCls> Instance;

 private:
  void RequestInterstitial();

  std::shared_ptr<InterstitialAd> interstitial;
};

}  // namespace fletch
