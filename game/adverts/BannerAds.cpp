/*
 * Gives the scene the run's one banner. start() first takes up the banner the advertising service
 * already holds; only when there is none does it initialise the service and have RequestBanner()
 * create, register and load one.
 */
#include "game/adverts/BannerAds.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/services/AdvertisingService.h"

namespace fletch {

FLETCH_REGISTER(BannerAds);

void BannerAds::start() {
  Engine& e = engine();
  AdvertisingService* service = e.advertising();
  if (!service) return;  // a run without adverts
  if ((bannerView = service->runBanner())) return;
  service->initialise(e.settings().adverts.advertisingAppId);
  RequestBanner();
}

void BannerAds::RequestBanner() {
  Engine& e = engine();
  AdvertisingService& service = *e.advertising();
  bannerView = service.createBanner(e.settings().adverts.bannerUnitId, AdSize::Banner(),
                                    AdPosition::TopRight);
  // Handed to the service so that runBanner() finds it when a later scene starts.
  service.keepRunBanner(bannerView);
  AdRequest request = AdRequest::Builder().build();
  bannerView->loadAd(request);
  e.log().info("BannerAds");
}

}  // namespace fletch
