// The stand-in's interstitial: loaded a fixed delay after its load call, shown once; inside the
// service's gap after another was shown it reports not loaded.
#pragma once

#include <memory>
#include <optional>

#include "platform/services/InterstitialAd.h"
#include "platform/services/StandInAdvertising.h"

namespace fletch {

class StandInInterstitial : public InterstitialAd,
                            public std::enable_shared_from_this<StandInInterstitial> {
 public:
  explicit StandInInterstitial(std::weak_ptr<StandInAdvertising::Link> service)
      : service_(std::move(service)) {}

  void loadAd(const AdRequest& request) override;
  bool isLoaded() const override;
  // Does nothing unless loaded; an advert is shown at most once.
  void show() override;

 private:
  std::weak_ptr<StandInAdvertising::Link> service_;
  std::optional<double> loadsAt_;
  bool shown_ = false;
};

}  // namespace fletch
