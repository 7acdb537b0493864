/*
 * Requests one full-screen advert in awake() and holds it until ShowInterstitiallyAd() is called.
 * Loading is begun early because showing does not wait for it.
 */
#include "game/adverts/InterstitialAdCls.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/services/AdvertisingService.h"

namespace fletch {

FLETCH_REGISTER(InterstitialAdCls);

void InterstitialAdCls::awake() {
  Instance = this;
  RequestInterstitial();
}

void InterstitialAdCls::RequestInterstitial() {
  Engine& e = engine();
  AdvertisingService* service = e.advertising();
  if (!service) return;  // a run without adverts: nothing will ever be shown
  interstitial = service->createInterstitial(e.settings().adverts.interstitialUnitId);
  AdRequest request = AdRequest::Builder().build();
  interstitial->loadAd(request);
}

void InterstitialAdCls::ShowInterstitiallyAd() {
  // The pointer is empty in a run without adverts. An advert still loading is skipped, and nothing
  // here shows it later by itself.
  if (!interstitial || !interstitial->isLoaded()) return;
  interstitial->show();
  engine().log().info("Interstitial");
}

}  // namespace fletch
