// A banner advert bound to one corner of the screen. Once loaded it shows itself there; the
// game never asks it to show, hide or go.
#pragma once

namespace fletch {

class AdRequest;

// The service's standard banner size, points at a 720-point-high screen.
struct AdSize {
  int width = 320;
  int height = 50;
  static constexpr AdSize Banner() { return {320, 50}; }
};

enum class AdPosition { TopRight };

class BannerView {
 public:
  virtual ~BannerView() = default;
  // Starts loading in the background; returns at once.
  virtual void loadAd(const AdRequest& request) = 0;
};

}  // namespace fletch
