// The banner advert in the top-right corner. The first BannerAds of the run starts the
// advertising service and asks for the banner; every later one (each scene that carries one)
// reuses that banner, which the service keeps up for the whole run: a new banner per scene
// would stack one more on the screen at every scene change.
#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/services/BannerView.h"

namespace fletch {

class BannerAds : public Behaviour {
  FLETCH_COMPONENT(BannerAds)
 public:
  void start() override;

 private:
  void RequestBanner();

  std::shared_ptr<BannerView> bannerView;
};

}  // namespace fletch
