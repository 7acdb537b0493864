#include "platform/services/StandInInterstitial.h"

namespace fletch {

void StandInInterstitial::loadAd(const AdRequest&) {
  if (auto link = service_.lock()) loadsAt_ = link->service->loadsAt();
}

bool StandInInterstitial::isLoaded() const {
  auto link = service_.lock();
  return link && !shown_ && link->service->hasLoaded(loadsAt_) &&
         link->service->outsideInterstitialGap();
}

void StandInInterstitial::show() {
  if (!isLoaded()) return;
  // Set before presenting, so isLoaded() already answers false while present() runs.
  shown_ = true;
  service_.lock()->service->present(shared_from_this());
}

}  // namespace fletch
