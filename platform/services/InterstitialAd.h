// A full-screen advert: created, loaded in the background, then shown once it has loaded.
#pragma once

namespace fletch {

class AdRequest;

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  // Starts loading in the background; returns at once.
  virtual void loadAd(const AdRequest& request) = 0;
  // True once an advert has loaded and can be shown; false before, and after it was shown.
  virtual bool isLoaded() const = 0;
  // Covers the screen with the advert; returns at once (the advert closes by itself or by the
  // player, not by the game).
  virtual void show() = 0;
};

}  // namespace fletch
