// The full-screen advert shown after a match and on pausing. Until the advertising service
// is wired in, no scene carries one, so Instance stays empty and callers skip the request.
#pragma once

#include "platform/core/Behaviour.h"

namespace fletch {

class InterstitialAdCls : public Behaviour {
  FLETCH_COMPONENT(InterstitialAdCls)
 public:
  void awake() override { Instance = this; }
  // Shows the advert if one has loaded; nothing has loaded without the service.
  void ShowInterstitiallyAd() {}

  // The most recently created one; empty once its scene is gone.
  static inline Ref<InterstitialAdCls> Instance;
};

}  // namespace fletch
