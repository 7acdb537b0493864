/*
 * Asks the service when the load will finish, then compares against that time; without a service,
 * nothing loads.
 */
#include "platform/services/StandInBanner.h"

namespace fletch {

void StandInBanner::loadAd(const AdRequest&) {
  if (auto link = service_.lock()) loadsAt_ = link->service->loadsAt();
}

bool StandInBanner::loaded() const {
  auto link = service_.lock();
  return link && link->service->hasLoaded(loadsAt_);
}

}  // namespace fletch
