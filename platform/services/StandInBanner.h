// The stand-in's banner: loaded a fixed delay after its load call, then drawn by the service.
#pragma once

#include <memory>

#include "platform/services/BannerView.h"
#include "platform/services/StandInAdvertising.h"

namespace fletch {

class StandInBanner : public BannerView {
 public:
  explicit StandInBanner(std::weak_ptr<StandInAdvertising::Link> service)
      : service_(std::move(service)) {}

  void loadAd(const AdRequest& request) override;
  // Loaded, and so on the screen.
  bool loaded() const;

 private:
  std::weak_ptr<StandInAdvertising::Link> service_;
  std::optional<double> loadsAt_;
};

}  // namespace fletch
